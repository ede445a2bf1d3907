#include "engine/ui/Controls.h"

#include <cstring>

#include "engine/input/InputSystem.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace eng {

// --------------------------------------------------------------------------------------------- Button

void Button::SetInteractable(bool on) {
    interactable = on;
    ApplyLook();
}

bool Button::IsInteractable() const { return interactable && node()->IsInteractableInHierarchy(); }

void Button::ApplyLook() {
    if (!greyWhenDisabled) return;
    if (auto* img = GetComponent<UiImage>()) img->grey = !IsInteractable();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!IsInteractable() || pressScale == 1.0f) return;
    restScale_ = node()->localScale;
    node()->localScale = restScale_ * pressScale;
    held_ = true;
}

void Button::OnPointerUp(PointerEventData&) {
    if (held_) node()->localScale = restScale_;
    held_ = false;
}

void Button::OnDisable() {
    if (held_) node()->localScale = restScale_;
    held_ = false;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

// --------------------------------------------------------------------------------------------- Toggle

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    Sync();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    Sync();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!interactable || !node()->IsInteractableInHierarchy()) return;
    SetIsOn(!isOn_);
}

void Toggle::Start() { Sync(); }

void Toggle::Sync() {
    if (Node* g = graphic.Get()) g->SetActive(isOn_);
}

// ----------------------------------------------------------------------------------------- InputField

namespace {
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

void InputField::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    Sync();
    onValueChanged.Invoke(text_);
}

bool InputField::isFocused() const { return engine().input().focus() == this; }

void InputField::Focus() {
    if (interactable) engine().input().SetFocus(this);
}

void InputField::Unfocus() {
    if (!isFocused()) return;
    engine().input().SetFocus(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (interactable && node()->IsInteractableInHierarchy()) Focus();
}

void InputField::OnKey(const char* key) {
    if (!interactable) return;
    const std::string k = key ? key : "";
    if (k == "Backspace") {
        if (text_.empty()) return;
        size_t i = text_.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
        text_.erase(i);
        Sync();
        onValueChanged.Invoke(text_);
        return;
    }
    if (k == "Return" || k == "Enter" || k == "KP_Enter" || k == "Escape") {
        Unfocus();
        return;
    }
    std::string typed = k == "Space" ? std::string(" ") : k;
    // Other key names ("Left", "F1") are not text.
    if (typed.empty() || CodePoints(typed) != 1 || static_cast<unsigned char>(typed[0]) < 0x20) return;
    if (characterLimit > 0 && static_cast<int>(CodePoints(text_)) >= characterLimit) return;
    text_ += typed;
    Sync();
    onValueChanged.Invoke(text_);
}

void InputField::Start() { Sync(); }

void InputField::OnDisable() {
    if (isFocused()) Unfocus();
}

void InputField::Sync() {
    if (Text* t = textComponent.Get()) t->SetText(text_);
    if (Node* p = placeholder.Get()) p->SetActive(text_.empty());
}

}  // namespace eng

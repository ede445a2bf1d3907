#include "engine/ui/Controls.h"

#include <cstring>
#include <string_view>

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
    if (k == "Return" || k == "Enter" || k == "Keypad Enter" || k == "Escape") Unfocus();
}

void InputField::OnText(const char* utf8) {
    if (!interactable || utf8 == nullptr) return;
    // One line: control characters (tab, new line, DEL) are dropped; each character is whole UTF-8 or
    // left out, so a broken sequence cannot cut into the text after it.
    std::string add;
    size_t have = CodePoints(text_);
    const std::string_view in(utf8);
    for (size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        const size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool whole = len > 0 && i + len <= in.size();
        for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            ++i;
            continue;
        }
        if (len == 1 && (c < 0x20 || c == 0x7F)) {
            ++i;
            continue;
        }
        if (characterLimit > 0 && static_cast<int>(have) >= characterLimit) break;
        add.append(in.substr(i, len));
        ++have;
        i += len;
    }
    if (add.empty()) return;
    text_ += add;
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

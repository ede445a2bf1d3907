#pragma once
// Button, Toggle and InputField.
#include <string>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Text;
class UiImage;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    bool interactable = true;
    // Scale while held (1: no feedback).
    float pressScale = 1.0f;
    // Grey the node's image while not interactable.
    bool greyWhenDisabled = false;

    void SetInteractable(bool on);
    // Interactable itself and no ancestor switched off.
    bool IsInteractable() const;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnDisable() override;
    // Same as a tap (for scripts and keyboard shortcuts).
    void Press();

private:
    void ApplyLook();
    Vec2 restScale_{1, 1};
    bool held_ = false;
};

class Toggle : public Component, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    bool interactable = true;
    // Shown while on.
    Handle<Node> graphic;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;
    void Start() override;

private:
    void Sync();
    bool isOn_ = false;
};

// Single-line text entry. Tapping focuses it (and the window turns text entry on); typed text is then
// appended, "Backspace" deletes the last character, "Return" or "Escape" ends editing. Key names alone
// never type: "A" is the key, not what it writes.
class InputField : public Component, public IPointerClickHandler, public IKeyHandler {
public:
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;
    Handle<Text> textComponent;
    Handle<Node> placeholder;
    int characterLimit = 0;  // 0: none
    bool interactable = true;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    bool isFocused() const;
    void Focus();
    void Unfocus();
    void OnPointerClick(PointerEventData& e) override;
    void OnKey(const char* key) override;
    void OnText(const char* utf8) override;
    void Start() override;
    void OnDisable() override;

private:
    void Sync();
    std::string text_;
};

}  // namespace eng

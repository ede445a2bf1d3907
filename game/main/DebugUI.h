#pragma once
// The debug screen, reached from the settings screen's test panel with the debug code of the settings
// (route "DebugUI"). Three number fields (spawn level, coins to add, videos watched) and a Confirm button,
// then one button per shortcut: a level up, the next tank, 180 seconds of each boost, the level spin wheel,
// a golden egg and a rebuild of the city. Opening it hides the settings screen. Template "DebugUI".
#include <cstdint>
#include <string>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class InputField;
class Node;
}  // namespace eng

class DebugUI : public SingletonDialog<DebugUI> {
public:
    static constexpr const char* TypeName = "DebugUI";
    static constexpr const char* kTemplate = TypeName;
    static constexpr int32_t kBoostSeconds = 180;

    eng::Handle<eng::InputField> mKelpLevel;
    eng::Handle<eng::InputField> mMoney;
    eng::Handle<eng::InputField> mWatchVideoCount;

    static void BuildTemplate(eng::Node& root);
    // The template and the route; the main scene's services hook calls it.
    static void Register(eng::Node* dialogLayer);

    void Open();
    void Close();
    // Applies every field that holds a whole number other than 0, empties the fields it used, closes.
    void Confirm();
    void LevelUpClick();
    void GridLevelUpClick();
    void AutoMergeClick();
    void DoubleMoneyClick();
    void CrazyModeClick();
    void SecretBoxClick();
    void TurnTableClick();
    void GoldenEggClick();
    void Reset();

    // A field's whole number; none for an empty field, 0 or anything that is not a whole number.
    static bool ReadNumber(const std::string& text, int64_t& value);
};

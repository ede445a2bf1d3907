#pragma once
// The mystery-box dialog: when a mystery chest or a free gift chest is opened on the board it shows the
// house that came out and offers to raise it by up to two levels (never above the city's mystery
// ceiling) for a reward video. Closing reports the house's level as obtained, once per opening.
//
// Template "MysteryUI" (on the dialog layer): "Mask", "Panel" with "Title", "Name", "Building", "Level",
// "ClaimBtn", "UpgradeBtn" (with "Text") and "CloseBtn".
#include <cstdint>

#include "engine/scene/Handle.h"
#include "game/board/BoardTypes.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Button;
class Node;
class Text;
class UiImage;
}  // namespace eng
struct EventArgs;
class MergeHouse;

class MysteryUI : public SingletonDialog<MysteryUI> {
public:
    static constexpr const char* TypeName = "MysteryUI";
    static constexpr const char* kTemplate = TypeName;

    eng::Handle<MergeHouse> house;  // weak: the house may be merged or sold meanwhile
    ChestType chestType = ChestType::mystery;
    int32_t upgradeLevel = 0;

    eng::Handle<eng::Node> panel;
    eng::Handle<eng::Text> nameText, levelText, upgradeText;
    eng::Handle<eng::UiImage> buildingImg;
    eng::Handle<eng::Button> closeBtn, claimBtn, upgradeBtn;

    void Open(MergeHouse* opened);
    void OnCloseClick();
    void OnUpgradeClick();
    // The mystery dialog is on screen.
    static bool IsShowingNow();

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;
    void OnDialogDestroy() override;

private:
    void OnOpenHouse(void* sender, EventArgs* args);
    void Fill();
    void Close();
    bool reported_ = true;
};

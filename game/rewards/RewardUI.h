#pragma once
// The flop cards' reward dialog: the picked card's picture and text with a video button that pays it.
// A card that would pay nothing (a puzzle piece, a lucky-draw card, a new tank when none is left to open)
// shows a plain OK button instead of a video. The game ends when the dialog is done: on the reward, when
// the video closes or cannot play, or when the player closes the dialog.
//
// Template "RewardUI" (on the dialog layer): "Mask", "Panel" with "Title", "Icon", "Text", "ADBtn",
// "OkBtn" and "CloseBtn".
#include <functional>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"
#include "game/rewards/CardDataLoader.h"

namespace eng {
class Button;
class Node;
class Text;
class UiImage;
}  // namespace eng

class RewardUI : public SingletonDialog<RewardUI> {
public:
    static constexpr const char* TypeName = "RewardUI";
    static constexpr const char* kTemplate = TypeName;
    static constexpr int32_t kCardBoostSeconds = 180;

    eng::Handle<eng::UiImage> icon;
    eng::Handle<eng::Text> text;
    eng::Handle<eng::Button> adButton;
    eng::Handle<eng::Button> okButton;
    eng::Handle<eng::Button> closeButton;
    CardDataLoader cards;
    // Ends the card game (the flop screen sets it).
    std::function<void()> onGameOver;
    CardType shownType = CardType::Puzzle;

    void Show(CardType type);
    void Hide();
    void OnCloseButtonClick();
    void OnADButtonClick(CardType type);
    // Pays a card; false when the card pays nothing.
    static bool Reward(CardType type);
    // Whether the card would pay anything now.
    static bool Pays(CardType type);

    static void BuildTemplate(eng::Node& root);

protected:
    void OnDialogAwake() override;

private:
    void GameOver();
};

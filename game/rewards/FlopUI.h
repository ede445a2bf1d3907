#pragma once
// The flop-card game: six cards show their prizes face up, turn over, gather, line up and spread back;
// the player picks one (or `flopCount`), it turns up with a prize drawn from the types not yet dealt
// (never the puzzle piece while another type is left), the others turn up with the rest, and the picked
// card's prize is offered in the reward dialog for a video. Opened by the "FlopCards" route (a
// notification's target).
//
// Template "FlopUI" (on the dialog layer): "Mask", "Panel" with "Title", "Prompt", "CardRoot" (the six
// "Card0".."Card5", each with "Reward" and "Text") and "LineStart".
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "game/rewards/CardDataLoader.h"

namespace eng {
class Node;
class Text;
class UiImage;
}  // namespace eng

class Card : public eng::Component, public eng::IPointerClickHandler {
public:
    float flopTime = 0.7f;
    eng::Handle<eng::UiImage> image, rewardImg;
    eng::Handle<eng::Text> rewardText;
    const char* backgroudSprite = "Sprites/UI/card_back";
    const char* frontSprite = "Sprites/UI/card_front";
    bool isOpened = false;
    bool openReady = false;
    bool faceUp = false;
    CardType shownType = CardType::Puzzle;
    std::function<void(Card*)> onNotOpenClick;
    const CardDataLoader* faces = nullptr;

    void ResetCard();
    // Shows a face now (up with the type's prize, or the back).
    void ShowFace(bool up, CardType type = CardType::Puzzle);
    // Turns over in flopTime: narrows to nothing, swaps the face, widens back.
    void Turn(bool up, CardType type = CardType::Puzzle);
    void OnPointerClick(eng::PointerEventData& e) override;
    void Click();

private:
    eng::TweenHandle turn_;
};

class FlopUI : public eng::Component {
public:
    static inline FlopUI* instance = nullptr;
    static inline bool isPlaying = false;
    static constexpr const char* kTemplate = "FlopUI";

    float waitDuration = 2;
    float openDuration = 0.7f;
    float shuffleDuration = 0.7f;
    float arrangementDuration = 0.7f;
    float unfoldDuration = 0.7f;
    float textTransDuration = 1;
    float remainWaitInterval = 0.7f;
    float openDialogInterval = 1;
    float cardSpacing = 20;
    int32_t flopCount = 1;
    CardType lastType = CardType::CrazyMode;

    eng::Handle<eng::Node> cardLineStartPoint, cardRoot, chooseText;
    std::vector<eng::Handle<Card>> cards;
    std::vector<CardType> allTypes;
    CardDataLoader faces;

    void StartFlop();
    static void GameOver();
    int32_t picksLeft() const { return picksLeft_; }
    // The next prize for a pick: a type from index 1 on (index 0, the puzzle piece, is not dealt to a
    // pick while it is first), taken out of `types`; the puzzle piece once nothing else is left.
    static CardType TakeForPick(std::vector<CardType>& types);
    // A leftover card's prize: any type left, taken out; the puzzle piece once none is left.
    static CardType TakeLeftover(std::vector<CardType>& types);

    static void BuildTemplate(eng::Node& root);

    void Awake() override;
    void OnDestroy() override;

private:
    void Initalization();
    eng::Routine Game();
    eng::Routine Finish();
    void OnCardClick(Card* card);
    int32_t picksLeft_ = 0;
};

#include "game/rewards/FlopUI.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Routine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rewards/FindPart.h"
#include "game/rewards/RewardUI.h"
#include "game/shell/ShellUi.h"

namespace {
const eng::Color kInk = eng::Color::Hex(0x1F3B57);
}

// ---- one card --------------------------------------------------------------------------------------

void Card::ResetCard() {
    turn_.Kill();
    isOpened = false;
    openReady = true;
    node()->localScale = {1, 1};
    ShowFace(false);
}

void Card::ShowFace(bool up, CardType type) {
    faceUp = up;
    shownType = type;
    if (eng::UiImage* img = image.Get()) img->SetSpritePath(up ? frontSprite : backgroudSprite);
    const CardInfo* info = up && faces ? faces->GetInfoByType(type) : nullptr;
    if (eng::UiImage* r = rewardImg.Get()) {
        r->node()->SetActive(up && info);
        if (info) r->SetSpritePath(info->sprite);
    }
    if (eng::Text* t = rewardText.Get()) {
        t->node()->SetActive(up);
        t->SetText(info ? CardDataLoader::ShownText(*info) : std::string());
    }
}

void Card::Turn(bool up, CardType type) {
    turn_.Kill();
    eng::Node* n = node();
    eng::TweenManager& tw = eng::Tweens();
    const float half = flopTime * 0.5f;
    eng::Handle<Card> self(this);
    turn_ = tw.MakeSequence();
    turn_.Append(tw.Scale(n, eng::Vec2{0, 1}, half).SetEase(eng::Ease::Linear));
    turn_.AppendCallback([self, up, type] {
        if (Card* c = self.Get()) c->ShowFace(up, type);
    });
    turn_.Append(tw.Scale(n, eng::Vec2{1, 1}, half).SetEase(eng::Ease::Linear));
}

void Card::OnPointerClick(eng::PointerEventData&) { Click(); }

void Card::Click() {
    if (!openReady || isOpened) return;
    isOpened = true;
    if (onNotOpenClick) onNotOpenClick(this);
}

// ---- the game --------------------------------------------------------------------------------------

void FlopUI::Awake() {
    if (!instance) instance = this;
}

void FlopUI::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FlopUI::GameOver() { isPlaying = false; }

CardType FlopUI::TakeForPick(std::vector<CardType>& types) {
    if (types.size() <= 1) {
        // Only the puzzle piece (or nothing) is left: that is what the card shows.
        if (!types.empty()) types.erase(types.begin());
        return CardType::Puzzle;
    }
    const int i = eng::Random::Range(1, static_cast<int>(types.size()));
    const CardType t = types[static_cast<size_t>(i)];
    types.erase(types.begin() + i);
    return t;
}

CardType FlopUI::TakeLeftover(std::vector<CardType>& types) {
    if (types.empty()) return CardType::Puzzle;
    const int i = eng::Random::Range(0, static_cast<int>(types.size()));
    const CardType t = types[static_cast<size_t>(i)];
    types.erase(types.begin() + i);
    return t;
}

void FlopUI::Initalization() {
    cards.clear();
    if (eng::Node* root = cardRoot.Get())
        for (const auto& child : root->children())
            if (Card* c = child->GetComponent<Card>()) {
                c->faces = &faces;
                c->ResetCard();
                c->onNotOpenClick = [this](Card* card) { OnCardClick(card); };
                cards.emplace_back(c);
            }
    const int32_t n = static_cast<int32_t>(cards.size());
    flopCount = flopCount < 1 ? 1 : (n > 0 && flopCount > n ? n : flopCount);
    allTypes.clear();
    for (int32_t t = 0; t < kCardTypeCount; ++t) allTypes.push_back(static_cast<CardType>(t));
}

void FlopUI::StartFlop() {
    if (isPlaying) return;
    Initalization();
    node()->SetAsLastSibling();
    node()->SetActive(true);
    StartRoutine(Game());
}

eng::Routine FlopUI::Game() {
    isPlaying = true;
    picksLeft_ = flopCount;
    if (eng::Node* p = chooseText.Get()) p->opacity = 0;
    for (size_t i = 0; i < cards.size(); ++i)
        if (Card* c = cards[i].Get()) {
            c->ShowFace(true, static_cast<CardType>(static_cast<int32_t>(i) % kCardTypeCount));
            c->openReady = false;
        }
    if (RewardUI* r = RewardUI::instance) r->Hide();
    co_await eng::WaitSeconds(waitDuration);

    for (auto& h : cards)
        if (Card* c = h.Get()) {
            c->flopTime = openDuration;
            c->Turn(false);
        }
    co_await eng::WaitSeconds(openDuration);

    eng::TweenManager& tw = eng::Tweens();
    std::vector<eng::Vec2> rest;
    for (auto& h : cards) rest.push_back(h ? h->node()->anchoredPosition : eng::Vec2{});
    for (auto& h : cards)
        if (Card* c = h.Get()) tw.LocalMove(c->node(), {0, 0}, shuffleDuration);
    co_await eng::WaitSeconds(shuffleDuration);

    const eng::Vec2 start = cardLineStartPoint ? cardLineStartPoint->anchoredPosition : eng::Vec2{};
    for (size_t i = 0; i < cards.size(); ++i)
        if (Card* c = cards[i].Get()) tw.LocalMove(c->node(), start + eng::Vec2{cardSpacing * static_cast<float>(i), 0}, arrangementDuration);
    co_await eng::WaitSeconds(arrangementDuration);

    for (size_t i = 0; i < cards.size(); ++i)
        if (Card* c = cards[i].Get()) tw.LocalMove(c->node(), rest[i], unfoldDuration);
    co_await eng::WaitSeconds(unfoldDuration);

    if (eng::Node* p = chooseText.Get()) tw.Fade(p, 1.0f, textTransDuration);
    co_await eng::WaitSeconds(textTransDuration);
    for (auto& h : cards)
        if (Card* c = h.Get()) c->openReady = true;
}

void FlopUI::OnCardClick(Card* card) {
    if (picksLeft_ <= 0) return;
    --picksLeft_;
    const CardType t = TakeForPick(allTypes);
    card->Turn(true, t);
    lastType = t;
    if (picksLeft_ > 0) return;
    for (auto& h : cards)
        if (Card* c = h.Get(); c && !c->isOpened) c->openReady = false;
    StartRoutine(Finish());
}

eng::Routine FlopUI::Finish() {
    co_await eng::WaitSeconds(openDuration + remainWaitInterval);
    for (auto& h : cards)
        if (Card* c = h.Get(); c && !c->isOpened) c->Turn(true, TakeLeftover(allTypes));
    co_await eng::WaitSeconds(openDuration);
    co_await eng::WaitSeconds(openDialogInterval);
    if (RewardUI* r = RewardUI::Instance()) {
        r->onGameOver = [] { FlopUI::GameOver(); };
        r->Show(lastType);
    } else {
        GameOver();
    }
    node()->SetActive(false);
}

// ---- the screen ------------------------------------------------------------------------------------

void FlopUI::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);
    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", {680, 900})->node();
    panel->raycastTarget = true;
    eng::Text* title = ShellUi::Label(panel, "Title", "Lucky Cards", {520, 70}, {0, -380}, 46);
    title->style.bold = true;
    title->color = kInk;
    eng::Text* prompt = ShellUi::Label(panel, "Prompt", "Pick a card!", {520, 60}, {0, -310}, 34);
    prompt->style.bold = true;
    prompt->color = kInk;
    eng::Node* cardRoot = ShellUi::Child(panel, "CardRoot", {0, 0}, {0, 40});
    for (int i = 0; i < kCardTypeCount; ++i) {
        const float x = static_cast<float>(i % 3 - 1) * 200.0f, y = static_cast<float>(i / 3) * 280.0f - 140.0f;
        eng::UiImage* img = ShellUi::Image(cardRoot, "Card" + std::to_string(i), "Sprites/UI/card_back", {180, 240}, {x, y});
        img->node()->raycastTarget = true;
        auto* card = img->node()->AddComponent<Card>();
        card->image = img;
        eng::UiImage* reward = ShellUi::Image(img->node(), "Reward", "", {110, 110}, {0, -30});
        reward->preserveAspect = true;
        reward->node()->blocksInput = false;
        card->rewardImg = reward;
        eng::Text* t = ShellUi::Label(img->node(), "Text", "", {160, 70}, {0, 62}, 22);
        t->style.bold = true;
        t->color = kInk;
        t->node()->blocksInput = false;
        card->rewardText = t;
    }
    eng::Node* start = ShellUi::Child(cardRoot, "LineStart", {0, 0}, {-50, 0});
    start->blocksInput = false;
    auto* flop = root.AddComponent<FlopUI>();
    flop->cardRoot = cardRoot;
    flop->cardLineStartPoint = start;
    flop->chooseText = prompt->node();
    root.SetActive(false);
}

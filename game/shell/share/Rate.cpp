/*
 * Runs the comment dialog as a small panel that grows when the rating is low. A star tap goes
 * through TaskOnClick to StarClicked, which either closes the dialog or opens the comment area,
 * where the submit button records the text and closes. Start and Show both call Reset, which
 * restores the small layout. BuildTemplate creates the node tree, fills the handles and connects
 * the listeners.
 */
#include "game/shell/share/Rate.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/UsageAnalytics.h"
#include "game/services/backend/RemoteConfigManager.h"
#include "game/services/Settings.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellUi.h"
#include "game/shell/TextConst.h"
#include "engine/platform/Device.h"

namespace {
// The large panel has to hold the submit button, which starts 630 below the top and is 90 high, so
// it ends at 720 of 754.
constexpr eng::Vec2 kSmall{640, 400}, kLarge{640, 754};
// The star area starts 170 below the panel's top. At the tall height it ends at 333, inside the
// comment area that starts at 300; the short one ends at 280 and leaves that area free.
constexpr eng::Vec2 kStarsTall{473, 163}, kStarsShort{473, 110};

// Keeps a child at a fixed distance below its parent's top edge, so it stays put when the panel grows.
eng::Node* FromTop(eng::Node* n, float top, float x = 0) {
    n->anchorMin = n->anchorMax = {0.5f, 0};
    n->pivot = {0.5f, 0};
    n->anchoredPosition = {x, top};
    return n;
}
}  // namespace

// Steps through the UTF-8 text by lead byte and counts code points, not bytes, so 500 three-byte
// characters keep all of their 1500 bytes.
std::string Rate::CutReview(const std::string& text) {
    size_t chars = 0, i = 0;
    while (i < text.size() && chars < kMaxReview) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0x41 advances by one byte, 0xC3 by two,
        // 0xE6 by three and 0xF0 by four.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    // A sequence cut short at the end of the text can carry i past the size, hence the limit.
    return text.substr(0, std::min(i, text.size()));
}

void Rate::Start() { Reset(); }

void Rate::Show() {
    node()->SetActive(true);
    // Undoes the large layout and the star choice that the previous visit may have left behind.
    Reset();
    if (eng::Node* d = dialog.Get()) d->SetActive(true);
    for (int i = 0; i < 5; ++i) StarShowAnimation(i);
}

// Hides the star and brings it back after a delay that grows with its index, so the row fills from
// left to right: star 0 after 0.1 s, star 4 after 0.35 s.
void Rate::StarShowAnimation(int index) {
    eng::Toggle* t = starList[static_cast<size_t>(index)].Get();
    if (!t) return;
    t->node()->SetActive(false);
    // The node may be destroyed before the delay ends, so the delayed call holds a handle and
    // checks it.
    eng::Handle<eng::Node> n(t->node());
    eng::Tweens().DelayedCall(static_cast<float>(index) * 0.0625f + 0.1f, [n] {
        if (eng::Node* s = n.Get()) s->SetActive(true);
    });
}

void Rate::TaskOnClick(int s) {
    // A rating of 3 turns on indexes 0 to 2 and turns off 3 and 4. The toggles are set without
    // notifying because their listener calls this method, which would otherwise run again for the
    // stars it changes.
    for (int i = 0; i < 5; ++i)
        if (eng::Toggle* t = starList[static_cast<size_t>(i)].Get()) t->SetIsOnWithoutNotify(i < s);
    StarClicked(s);
}

void Rate::StarClicked(int s) {
    star = s;
    // Recorded before the branch, so each tap is reported, also when a player with the comment
    // area open picks another star.
    UsageAnalytics::Record("Marivane_commentpop_Click", static_cast<int32_t>(s));
    if (s > 3) {
        Close();
        Reset();
        return;
    }
    if (eng::Node* r = review.Get()) r->SetActive(true);
    if (eng::Node* d = dialog.Get()) d->sizeDelta = kLarge;
    if (eng::Node* b = rateButton.Get()) b->SetActive(true);
    if (eng::Node* t = starText.Get()) t->SetActive(false);
    if (eng::Node* a = starArea.Get()) a->sizeDelta = kStarsShort;
}

void Rate::OnClickRateButton() {
    if (star <= 3) {
        // If the input field is gone, the record is still sent, with an empty comment.
        const std::string text = reviewText ? reviewText->text() : std::string();
        UsageAnalytics::Record("Marivane_commentpop_Submit_Click", CutReview(text));
    }
    Close();
}

void Rate::OnClickCloseButton() {
    Close();
    UsageAnalytics::Record("Marivane_commentpop_Back_Click");
}

// Only hides things. The layout and the lit stars stay as they are until Reset runs, either right
// after this in StarClicked or at the next Show.
void Rate::Close() {
    if (eng::Node* d = dialog.Get()) d->SetActive(false);
    for (auto& t : starList)
        if (t) t->node()->SetActive(false);
    node()->SetActive(false);
}

void Rate::Reset() {
    if (eng::Node* r = review.Get()) r->SetActive(false);
    if (eng::Node* b = rateButton.Get()) b->SetActive(false);
    if (eng::Node* d = dialog.Get()) d->sizeDelta = kSmall;
    if (eng::Node* t = starText.Get()) t->SetActive(true);
    if (eng::Node* a = starArea.Get()) a->sizeDelta = kStarsTall;
    // The resting state has all five stars lit. A notifying change here would count as a tap and
    // record a rating nobody gave.
    for (auto& t : starList)
        if (t) t->SetIsOnWithoutNotify(true);
}

bool Rate::JumpToMail() {
    // The address comes from the remote configuration when its manager exists, and otherwise from
    // the local settings.
    const std::string address = RemoteConfigManager::Instance ? RemoteConfigManager::Instance->feedbackMail
                                                              : Settings::Get(SettingsKey::FeedbackAddress);
    return RouterManager::Get().JumpToMail(address, TextConst::GetFeedbackSubject(),
                                           TextConst::GetFeedbackBody(eng::Device().AppVersion()));
}

void Rate::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    ShellUi::Mask(&root);
    eng::Node* panel = ShellUi::Image(&root, "Panel", "Sprites/UI/panel", kSmall)->node();
    eng::Text* title = ShellUi::Label(panel, "Title", "Rate us", {560, 60}, {}, 40, eng::TextAlign::Center,
                                      eng::Color{0.16f, 0.22f, 0.42f, 1});
    title->style.bold = true;
    FromTop(title->node(), 40);
    eng::Text* ask = ShellUi::Label(panel, "StarText", "Do you enjoy the game?", {560, 50}, {}, 30,
                                    eng::TextAlign::Center, eng::Color{0.25f, 0.25f, 0.3f, 1});
    FromTop(ask->node(), 105);
    eng::Node* stars = FromTop(ShellUi::Child(panel, "StarArea", kStarsTall), 170);
    Rate* rate = root.AddComponent<Rate>();
    for (int i = 0; i < 5; ++i) {
        // Subtracting 2 centres the row for indexes from 0, with offsets from -184 to 184 in steps
        // of 92.
        eng::UiImage* bg = ShellUi::Image(stars, "Star" + std::to_string(i + 1), "Sprites/UI/star_empty", {84, 84},
                                          {static_cast<float>(i - 2) * 92.0f, 0});
        bg->node()->raycastTarget = true;
        eng::Node* on = ShellUi::Image(bg->node(), "On", "Sprites/UI/star", {84, 84})->node();
        auto* toggle = bg->node()->AddComponent<eng::Toggle>();
        toggle->graphic = on;
        rate->starList[static_cast<size_t>(i)] = toggle;
        eng::Handle<Rate> self(rate);
        // The new on/off value is ignored. Tapping a lit star turns it off, but it still means a
        // rating of i + 1, and TaskOnClick then sets the whole row again.
        toggle->onValueChanged.AddListener([self, i](bool) {
            if (self) self->TaskOnClick(i + 1);
        });
    }
    eng::Node* reviewNode =
        FromTop(ShellUi::Image(panel, "Review", "", {560, 300}, {}, eng::Color{0.96f, 0.93f, 0.86f, 1})->node(), 300);
    ShellUi::Label(reviewNode, "Hint", "Tell us what we can do better", {520, 40}, {0, -120}, 26,
                   eng::TextAlign::Center, eng::Color{0.3f, 0.3f, 0.35f, 1});
    eng::Node* field = ShellUi::Child(reviewNode, "Field", {520, 180}, {0, 10});
    field->raycastTarget = true;
    auto* in = field->AddComponent<eng::InputField>();
    eng::Node* textNode = ShellUi::Child(field, "Text", {500, 170});
    auto* t = textNode->AddComponent<eng::Text>();
    t->style.size = 26;
    t->color = eng::Color{0.2f, 0.2f, 0.2f, 1};
    in->textComponent = t;
    // Typing is limited by the same constant as the recorded comment, and CutReview still applies
    // its own count when the text is sent.
    in->characterLimit = static_cast<int>(kMaxReview);
    eng::Button* mail = ShellUi::Button(reviewNode, "MailBtn", "Sprites/UI/mail", {64, 64}, {230, 110});
    eng::Button* submit = ShellUi::Button(panel, "RateButton", "Sprites/UI/button_green", {260, 90}, {}, "Submit", 32);
    FromTop(submit->node(), 630);
    eng::Button* close = ShellUi::Button(panel, "CloseBtn", "Sprites/UI/button_close", {72, 72}, {});
    // The panel reaches 320 to the right of its centre. At 270 with a half width of 36 the button
    // ends at 306, 14 units inside the edge.
    FromTop(close->node(), 20, 270);

    rate->dialog = panel;
    rate->starArea = stars;
    rate->starText = ask->node();
    rate->review = reviewNode;
    rate->reviewText = in;
    rate->rateButton = submit->node();
    // The listeners hold a handle, so a click that arrives after the dialog is destroyed does
    // nothing.
    eng::Handle<Rate> self(rate);
    submit->onClick.AddListener([self] {
        if (self) self->OnClickRateButton();
    });
    close->onClick.AddListener([self] {
        if (self) self->OnClickCloseButton();
    });
    mail->onClick.AddListener([self] {
        if (self) self->JumpToMail();
    });
    // The template starts in the small layout, so both parts of the large one are hidden here,
    // before any Reset has run.
    reviewNode->SetActive(false);
    submit->node()->SetActive(false);
}

// Share cards, the share sheet hand-off, the comment dialog and the evaluation popup.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <string>

#include "engine/base/WallClock.h"
#include "engine/platform/Feedback.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PersistenDataHelper.h"
#include "game/data/BuildingSData.h"
#include "game/services/Settings.h"
#include "game/shell/share/EvaluateUI.h"
#include "game/shell/share/Rate.h"
#include "game/services/share/Share.h"
#include "game/shell/share/ShareFeature.h"
#include "game/shell/share/ShareManager.h"
#include "tests/game/services/TestSupport.h"

namespace {

// Runs the share and rating code against recording doubles for the share sheet and the URL opener,
// an in-memory preference store and a clock the tests move by hand. SetUp installs these as
// process-wide services and registers the share templates on a fresh engine. The tests then call
// the UI objects directly, step frames where a result needs time, and read the outcome from nodes,
// recorders, store and usage log. TearDown destroys the engine before it takes the services away,
// so no node outlives what it uses.
class ShareRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        PersistenDataHelper::SetStore(&store);
        eng::WallClock::Set(1714555800000);
        engine = std::make_unique<eng::Engine>();
        engine->CreateNode("DialogCanvas");
        ShareFeature::RegisterTemplates(*engine);
        auto opener = std::make_unique<eng::RecordingUrlOpener>();
        // The raw pointer is taken before the move hands ownership to the global opener, so it may
        // be read only until TearDown replaces that opener. The share sheet below works the same
        // way.
        urls = opener.get();
        eng::SetUrlOpener(std::move(opener));
        auto sheet = std::make_unique<eng::RecordingShareSheet>();
        shared = sheet.get();
        eng::SetShareSheet(std::move(sheet));
    }
    void TearDown() override {
        engine.reset();
        eng::SetUrlOpener(nullptr);
        eng::SetShareSheet(nullptr);
        Settings::ResetToDefaults();
        PersistenDataHelper::SetStore(nullptr);
        eng::WallClock::UseSystemClock();
    }
    // Steps are a fixed 1/60 s, so Frames(30) is half a second of engine time however long the
    // test really takes.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60);
    }
    // Keeps only the "record" calls and flattens each into its path, plus a space and the dumped
    // JSON when there are parameters, so a whole log compares as a list of strings.
    std::vector<std::string> Recorded(const UsageRecorder& r) {
        std::vector<std::string> out;
        for (const auto& c : r.calls)
            if (c.op == "record") out.push_back(c.path + (c.params.is_null() ? "" : " " + c.params.dump()));
        return out;
    }
    eng::MemoryPrefStore store;
    std::unique_ptr<eng::Engine> engine;
    eng::RecordingUrlOpener* urls = nullptr;
    eng::RecordingShareSheet* shared = nullptr;
};

TEST_F(ShareRateTest, CardsAre720By1280JpegsInTheDataFolderAndOneAtATime) {
    ShareManager* m = ShareManager::Ensure(*engine);
    BuildingSData b;
    b.icon = "Shanghai/10003";
    b.level = 3;
    b.title = "Clownfish";
    const std::string card = m->ShareDiscover(b);
    ASSERT_EQ(card, ShareManager::CardPath("sushi_share.jpg"));
    SDL_Surface* s = IMG_Load(card.c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    SDL_FreeSurface(s);
    EXPECT_FALSE(m->shareRoot->activeSelf());  // drawn off screen only
    EXPECT_TRUE(m->Light->activeSelf());
    EXPECT_NE(m->descText->text().find("Clownfish"), std::string::npos);

    // The share sheet has the player away: a second card waits until the focus is back.
    m->OnApplicationFocus(false);
    Frames(1);
    EXPECT_EQ(m->SharePromotion(), "");
    m->OnApplicationFocus(true);
    Frames(1);
    const std::string promo = m->SharePromotion();
    EXPECT_EQ(promo, ShareManager::CardPath("promotion_share.jpg"));
    // One manager draws both cards, so this card must undo what the first one left: Light was on
    // and goes off, and descImg takes the place of descText.
    EXPECT_FALSE(m->Light->activeSelf());
    EXPECT_TRUE(m->descImg->node()->activeSelf());
    EXPECT_FALSE(m->descText->node()->activeSelf());
    EXPECT_TRUE(std::filesystem::is_regular_file(promo));
}

TEST_F(ShareRateTest, SharingHandsTheCardToTheSheetAndOpensItsFolder) {
    // Called for its effect: the static SharePromotionCard takes no engine, so the manager is put
    // in place first.
    ShareManager::Ensure(*engine);
    const std::string path = ShareFeature::SharePromotionCard();
    ASSERT_EQ(path, "share/promotion_share.jpg");
    ASSERT_EQ(shared->shared.size(), 1u);
    EXPECT_EQ(shared->shared[0].fileName, "promotion_share.jpg");
    EXPECT_GT(shared->shared[0].bytes.size(), 1000u);
    EXPECT_EQ(urls->folders, std::vector<std::string>{"share"});
    // A file that is not there gives an empty string instead of a path.
    EXPECT_EQ(Share::NativeShareImg("/no/such/card.jpg"), "");
}

TEST_F(ShareRateTest, ASharedLinkIsTheShareFilesTextAndNamesTheCityPlayed) {
    const std::string link = "https://finmerry.example/share?house=10003&city=" + Share::CityCode("Guangzhou");
    Share::NativeShare(link);
    ASSERT_EQ(shared->shared.size(), 1u);
    EXPECT_EQ(shared->shared[0].fileName, "share.txt");
    // The bytes must equal the link exactly, with no added line end or terminator.
    EXPECT_EQ(std::string(shared->shared[0].bytes.begin(), shared->shared[0].bytes.end()), link);
    EXPECT_EQ(Share::CityCode("Shanghai"), "shanghai");
    EXPECT_EQ(link.substr(link.rfind('=') + 1), "guangzhou");
}

TEST_F(ShareRateTest, CommentDialogStarsDecideBetweenClosingAndTheCommentArea) {
    Settings::Set(SettingsKey::FeedbackAddress, "help@finmerry.example");
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(stars);
        Rate* rate = Rate::Instance();
        ASSERT_NE(rate, nullptr);
        rate->Show();
        Frames(30);
        for (auto& t : rate->starList) EXPECT_TRUE(t->node()->activeSelf());
        UsageRecorder rec;
        rate->TaskOnClick(stars);
        EXPECT_EQ(Recorded(rec),
                  std::vector<std::string>{"Marivane_commentpop_Click {\"record\":\"" + std::to_string(stars) + "\"}"});
        // Two stars light indexes 0 and 1; four light all five, since anything above 3 fills the
        // row.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rate->starList[size_t(i)]->isOn(), stars > 3 || i < stars);
        if (stars > 3) {
            EXPECT_FALSE(rate->node()->activeSelf());
            EXPECT_FALSE(rate->review->activeSelf());
            // Round 4 follows three rounds that left the dialog at 754, so 400 here also proves
            // the height is reset between openings.
            EXPECT_EQ(rate->dialog->sizeDelta.y, 400);
        } else {
            EXPECT_TRUE(rate->review->activeSelf());
            EXPECT_TRUE(rate->rateButton->activeSelf());
            EXPECT_FALSE(rate->starText->activeSelf());
            EXPECT_EQ(rate->dialog->sizeDelta.y, 754);
            // Four or five stars have already hidden the dialog; a low choice leaves it open, so
            // it is closed here before the next round shows it again.
            rate->Close();
        }
    }
    // A long comment reaches the record cut to 500 characters; the mail goes to the feedback address.
    Rate* rate = Rate::Instance();
    rate->Show();
    rate->TaskOnClick(2);
    rate->reviewText->SetText(std::string(480, 'a') + std::string(40, 'b'));
    // Created after the star click, so only the rate button's own call is counted.
    UsageRecorder rec;
    rate->OnClickRateButton();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].params["record"], std::string(480, 'a') + std::string(20, 'b'));
    EXPECT_EQ(Rate::CutReview(std::string(600, 'x')).size(), 500u);
    std::string accents;
    for (int i = 0; i < 600; ++i) accents += "\xC3\xA9";  // "é": cut after 500 letters, not inside one
    // Each letter is two bytes in UTF-8, so 500 letters are 1000 bytes; a cut by bytes would give
    // 500.
    EXPECT_EQ(Rate::CutReview(accents).size(), 1000u);
    EXPECT_TRUE(rate->JumpToMail());
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(urls->opened[0].rfind("mailto:help@finmerry.example?subject=", 0), 0u) << urls->opened[0];
}

TEST_F(ShareRateTest, EvaluationPopupLaterTwiceEndsItAndALowRatingShowsTheTip) {
    EXPECT_TRUE(EvaluateUI::ShouldOffer());
    EvaluateUI* ui = EvaluateUI::Instance();
    ASSERT_NE(ui, nullptr);
    ui->Show();
    Frames(1);
    // No star is chosen yet, so there is nothing to submit.
    EXPECT_FALSE(ui->SubmitButton->interactable);
    ui->OnLaterButton();
    EXPECT_FALSE(ui->node()->activeSelf());
    EXPECT_FALSE(EvaluateUI::ShouldOffer());  // postponed by a day
    // One full day in milliseconds is already enough for the offer to return.
    eng::WallClock::Advance(86400 * 1000);
    EXPECT_TRUE(EvaluateUI::ShouldOffer());
    ui->Show();
    ui->OnLaterButton();
    // The second Later stores 1, and ten more days do not bring the offer back.
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(EvaluateUI::starLevels), 1);
    eng::WallClock::Advance(10 * 86400 * 1000LL);
    EXPECT_FALSE(EvaluateUI::ShouldOffer());

    // Clears the mark so the submit path starts from a popup that has not ended.
    PersistenDataHelper::SetInt(EvaluateUI::starLevels, 0);
    ui->Show();
    ui->ChangeValue(2);
    Frames(1);
    EXPECT_TRUE(ui->SubmitButton->interactable);
    UsageRecorder rec;
    ui->OnSubmitButton();
    EXPECT_EQ(Recorded(rec), std::vector<std::string>{R"(Marivane_Offlinepop_Submit_Click {"record":1,"star":2})"});
    EXPECT_TRUE(ui->TipImage->activeSelf());
    EXPECT_FALSE(ui->plane->activeSelf());
    EXPECT_EQ(PersistenDataHelper::Store().GetInt(EvaluateUI::starLevels), 1);
    // The popup closes itself: still up after 60 frames (1 s), gone after 140 (about 2.3 s).
    Frames(60);
    EXPECT_TRUE(ui->node()->activeSelf());
    Frames(80);
    EXPECT_FALSE(ui->node()->activeSelf());
}

}  // namespace

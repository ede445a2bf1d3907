// The label and picture components on the headless engine, over a small language table.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"
#include "game/shell/DynLocaliztion.h"
#include "game/shell/ImageByLanguage.h"
#include "game/shell/LanguageSelect.h"
#include "game/shell/Localiztion.h"

namespace {

constexpr const char* kTable =
    "en,de,es,fr,id,jp,kr,pt,ru,th,twhk,vi\n"
    "string,string,string,string,string,string,string,string,string,string,string,string\n"
    "English,German,Spanish,French,Indonesian,Japanese,Korean,Portuguese,Russian,Thai,Chinese,Vietnamese\n"
    "Free,Gratis,Gratis,Gratuit,Gratis,無料,무료,Grátis,Бесплатно,ฟรี,免費,Miễn phí\n"
    "Unlock,Freischalten,Desbloquear,Débloquer,Buka,解放,잠금 해제,Desbloquear,Открыть,ปลดล็อก,解鎖,Mở khóa\n";

// Counts the rebuilds a translated label asks of its layout.
class CountingLayout : public eng::Component {
public:
    int rebuilds = 0;
    void OnLayout() override { ++rebuilds; }
};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticDataManager::SetTextLoader([](std::string_view path) -> std::optional<std::string> {
            if (path == "CSV/Launguage") return std::string(kTable);
            return std::nullopt;
        });
        registry_ = std::make_unique<StaticDataManager>();
        registry_->LoadCSV<LanguageSData>("Launguage");
        StaticDataManager::SetMain(registry_.get());
        LanguageSelect::SetForcedLanguage("de");
    }
    void TearDown() override {
        LanguageSelect::SetForcedLanguage("");
        LanguageSData::SetSystemLanguage("English");
        StaticDataManager::SetMain(nullptr);
        StaticDataManager::SetTextLoader({});
    }

    eng::Text* Label(const char* english) {
        eng::Node* node = engine_.CreateNode("Label");
        eng::Text* text = node->AddComponent<eng::Text>();
        text->SetText(english);
        return text;
    }

    eng::Engine engine_;
    std::unique_ptr<StaticDataManager> registry_;
};

}  // namespace

TEST_F(LabelTest, LocaliztionTranslatesOnceAndRebuildsItsLayout) {
    eng::Text* label = Label("Free");
    CountingLayout* layout = engine_.CreateNode("Row")->AddComponent<CountingLayout>();
    label->node()->AddComponent<Localiztion>(layout);
    EXPECT_EQ(label->text(), "Gratis");
    EXPECT_EQ(layout->rebuilds, 1);

    // Later texts are left alone: that is what DynLocaliztion is for.
    label->SetText("Unlock");
    engine_.StepFixed(2);
    EXPECT_EQ(label->text(), "Unlock");

    // A text without a row stays English.
    eng::Text* other = Label("Level up!");
    other->node()->AddComponent<Localiztion>();
    EXPECT_EQ(other->text(), "Level up!");
}

TEST_F(LabelTest, DynLocaliztionFollowsNewEnglishTexts) {
    eng::Text* label = Label("Free");
    DynLocaliztion* dyn = label->node()->AddComponent<DynLocaliztion>();
    EXPECT_EQ(label->text(), "Gratis");

    label->SetText("Unlock");
    engine_.StepFixed();
    EXPECT_EQ(label->text(), "Freischalten");
    EXPECT_EQ(dyn->nowText, "Freischalten");

    // Setting the shown text again is no change; an unknown text is kept as it is.
    label->SetText("Freischalten");
    engine_.StepFixed();
    EXPECT_EQ(label->text(), "Freischalten");
    label->SetText("12/30");
    engine_.StepFixed();
    EXPECT_EQ(label->text(), "12/30");
    EXPECT_EQ(dyn->nowText, "12/30");

    // Between changes it sleeps; a new text, another language and a new label each wake it.
    engine_.StepFixed(3);
    EXPECT_TRUE(dyn->sleeping());
    label->SetText("Free");
    engine_.StepFixed();
    EXPECT_EQ(label->text(), "Gratis");
    engine_.StepFixed(3);
    LanguageSelect::SetForcedLanguage("fr");
    engine_.StepFixed();
    EXPECT_EQ(label->text(), "Gratuit");
    engine_.StepFixed(3);
    engine_.Destroy(label);
    engine_.StepFixed();
    eng::Text* again = dyn->node()->AddComponent<eng::Text>();
    again->SetText("Unlock");
    engine_.StepFixed();
    EXPECT_EQ(again->text(), "Débloquer");
}

TEST_F(LabelTest, ChineseDeviceShowsEnglish) {
    LanguageSelect::SetForcedLanguage("zh_CN");
    eng::Text* label = Label("Unlock");
    label->node()->AddComponent<DynLocaliztion>();
    EXPECT_EQ(label->text(), "Unlock");
}

TEST_F(LabelTest, ImageByLanguagePicksTheFirstPictureForTheLanguage) {
    auto sprite = [](const char* name) {
        auto s = std::make_shared<eng::Sprite>();
        s->name = name;
        return eng::SpritePtr(s);
    };
    const eng::SpritePtr fallback = sprite("title_en");
    const std::vector<MutiLangSpriteData> sprites = {
        {SystemLanguage::Japanese, sprite("title_jp")},
        {SystemLanguage::German, sprite("title_de")},
        {SystemLanguage::German, sprite("title_de_old")},
    };
    auto show = [&](const char* code) {
        LanguageSelect::SetForcedLanguage(code);
        eng::Node* node = engine_.CreateNode("Title");
        eng::UiImage* image = node->AddComponent<eng::UiImage>();
        node->AddComponent<ImageByLanguage>(fallback, sprites);
        return image->sprite ? image->sprite->name : std::string("(none)");
    };
    EXPECT_EQ(show("de"), "title_de");
    EXPECT_EQ(show("jp"), "title_jp");
    EXPECT_EQ(show("fr"), "title_en");
}

// Every shell screen builds at the smallest and the largest supported window, every node the code looks
// up exists, every text on it has a row in the language table, and a screenshot is written for a person
// to look at.
#include <filesystem>
#include <set>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Text.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/SettingsUI.h"
#include "game/shell/TextConst.h"
#include "../game/shell/ShellFixture.h"

namespace {

void CollectTexts(eng::Node* n, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
    if (auto* t = n->GetComponent<eng::Text>()) out.emplace_back(path, t->text());
    for (auto& c : n->children()) CollectTexts(c.get(), path.empty() ? c->name : path + "/" + c->name, out);
}

class ScreenLintTest : public ShellFixture, public ::testing::WithParamInterface<eng::Vec2> {
protected:
    void SetUp() override {
        registry_ = std::make_unique<StaticDataManager>();
        registry_->LoadCSV<LanguageSData>("Launguage");
        StaticDataManager::SetMain(registry_.get());
        for (const LanguageSData* row : registry_->getDict<LanguageSData>()->Rows()) rows_.insert(row->en);
        ShellFixture::SetUp();
        StartEngine(GetParam());
    }
    void TearDown() override {
        ShellFixture::TearDown();
        StaticDataManager::SetMain(nullptr);
    }
    void Screenshot(const std::string& name) {
        engine().BuildDrawList();
        eng::Image image;
        eng::SoftwareRenderer().Render(engine().drawList(), image);
        std::filesystem::create_directories(FINMERRY_TEST_OUTPUT);
        const std::string size = std::to_string(static_cast<int>(GetParam().x)) + "x" +
                                 std::to_string(static_cast<int>(GetParam().y));
        EXPECT_TRUE(eng::WritePng(image, std::string(FINMERRY_TEST_OUTPUT) + "/shell_" + name + "_" + size + ".png"));
    }
    std::unique_ptr<StaticDataManager> registry_;
    std::set<std::string> rows_;
};

TEST_P(ScreenLintTest, EveryShellTemplateBuildsWithItsNodesAndTranslatableTexts) {
    for (const ShellTemplate& t : ShellScreens::Templates()) {
        SCOPED_TRACE(t.name);
        eng::Node* root = engine().Instantiate(t.name, engine().Find("/DialogCanvas"));
        ASSERT_NE(root, nullptr);
        for (const std::string& path : t.lookedUp) EXPECT_NE(root->Find(path), nullptr) << path;

        std::set<std::string> formatted;
        for (const auto& [path, entry] : t.formattedLabels) {
            formatted.insert(path);
            EXPECT_TRUE(rows_.count(entry)) << entry;
        }
        std::vector<std::pair<std::string, std::string>> texts;
        CollectTexts(root, "", texts);
        for (const auto& [path, text] : texts) {
            if (text.empty() || formatted.count(path)) continue;
            EXPECT_TRUE(rows_.count(text)) << path << ": \"" << text << "\" has no row in the language table";
        }
        // Nothing of the screen lies outside the window.
        root->SetActive(true);
        engine().RunLayout();
        const eng::Rect screen{0, 0, GetParam().x, GetParam().y};
        for (const char* panel : {"Box", "Panel"})
            if (eng::Node* p = root->Find(panel)) {
                const eng::Rect r = p->ScreenRect();
                EXPECT_GE(r.x, screen.x - 0.5f) << panel;
                EXPECT_GE(r.y, screen.y - 0.5f) << panel;
                EXPECT_LE(r.x + r.w, screen.w + 0.5f) << panel;
                EXPECT_LE(r.y + r.h, screen.h + 0.5f) << panel;
            }
        engine().Destroy(root);
        Frames(1);
    }
    // The texts the shell hands to its screens from code.
    for (std::string_view s : {TextConst::VIDEO_NOT_READY, TextConst::VIDEO_NOT_READY_TITLE,
                               std::string_view("There aren't enough fishtank."), std::string_view("I'm sorry, master.")})
        EXPECT_TRUE(rows_.count(std::string(s))) << s;
}

TEST_P(ScreenLintTest, ScreenshotsOfTheShellDialogs) {
    SettingsUI::instance->OnOpen();
    Seconds(1);
    Screenshot("settings");
    SettingsUI::instance->OnClose();
    NoticeUI::instance->OpenConfirm(TextConst::VIDEO_NOT_READY, TextConst::VIDEO_NOT_READY_TITLE, {}, {}, false);
    Seconds(1);
    Screenshot("notice");
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLintTest, ::testing::Values(eng::Vec2{360, 640}, eng::Vec2{1440, 2560}));

}  // namespace

// Every screen builds at the smallest and the largest supported window, every node the code looks up
// exists, every text on it has a row in the language table, and a screenshot is written for a person to
// look at. The shell's templates are checked on their own; the whole main scene with its dialogs and the
// sushi scene on top are checked against the lookups read from the game's source.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StringFormat.h"
#include "game/data/LanguageSData.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/TutorialNewManager.h"
#include "game/rewards/RewardsFeature.h"
#include "game/economy/cashout/CashOutFeature.h"
#include "game/shell/share/ShareFeature.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/LanguageSelect.h"
#include "game/shell/SettingsUI.h"
#include "game/shell/TextConst.h"
#include "game/sushi/GuardSushiScene.h"
#include "../game/shell/ShellFixture.h"
#include "SceneFixture.h"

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
        previousMain_ = StaticDataManager::Main();
        StaticDataManager::SetMain(registry_.get());
        for (const LanguageSData* row : registry_->getDict<LanguageSData>()->Rows()) rows_.insert(row->en);
        // The rows are looked up by their English text: the screens must read English, whatever language a
        // test before this one left in effect.
        LanguageSelect::SetForcedLanguage("en");
        ShellFixture::SetUp();
        StartEngine(GetParam());
    }
    void TearDown() override {
        ShellFixture::TearDown();
        LanguageSelect::SetForcedLanguage("");
        StaticDataManager::SetMain(previousMain_);  // later tests in this process keep the game's tables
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
    const StaticDataManager* previousMain_ = nullptr;
    std::set<std::string> rows_;
};

TEST_P(ScreenLintTest, EveryShellTemplateBuildsWithItsNodesAndTranslatableTexts) {
    RewardsFeature::RegisterTemplates(engine());
    ShareFeature::RegisterTemplates(engine());
    CashOutFeature::RegisterTemplates(engine());
    std::vector<ShellTemplate> templates = ShellScreens::Templates();
    for (const ShellTemplate& t : RewardsFeature::Templates()) templates.push_back(t);
    for (const ShellTemplate& t : ShareFeature::Templates()) templates.push_back(t);
    for (const ShellTemplate& t : CashOutFeature::Templates()) templates.push_back(t);
    for (const ShellTemplate& t : templates) {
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

// The window in a test's name: "360x640".
std::string WindowName(const ::testing::TestParamInfo<eng::Vec2>& info) {
    return std::to_string(static_cast<int>(info.param.x)) + "x" + std::to_string(static_cast<int>(info.param.y));
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLintTest, ::testing::Values(eng::Vec2{360, 640}, eng::Vec2{1440, 2560}),
                         WindowName);

}  // namespace

// ------------------------------------------------------------------------------ the whole main scene

namespace {

// A lookup by name that the game's code makes: the literal path handed to Find (or to the settings
// screen's button binder) in one source file.
struct CodeLookup {
    std::string file;
    int line = 0;
    std::string path;
};

std::string StripComments(std::string s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"' || s[i] == '\'') {
            const char q = s[i];
            for (++i; i < s.size() && s[i] != q; ++i)
                if (s[i] == '\\') ++i;
        } else if (s.compare(i, 2, "//") == 0) {
            for (; i < s.size() && s[i] != '\n'; ++i) s[i] = ' ';
        } else if (s.compare(i, 2, "/*") == 0) {
            for (; i + 1 < s.size() && s.compare(i, 2, "*/") != 0; ++i)
                if (s[i] != '\n') s[i] = ' ';
            if (i + 1 < s.size()) s[i] = s[i + 1] = ' ';
        }
    }
    return s;
}

bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Every argument of a Find(...) or bind(...) call that is one plain string literal.
void ScanLookups(const std::string& source, const std::string& file, std::vector<CodeLookup>& out) {
    const std::string s = StripComments(source);
    for (const std::string call : {"Find", "bind"}) {
        for (size_t at = s.find(call); at != std::string::npos; at = s.find(call, at + 1)) {
            if (at > 0 && IsIdent(s[at - 1])) continue;
            size_t i = at + call.size();
            if (i < s.size() && s[i] == '<') i = s.find('>', i) + 1;  // Find<T>(root, "path")
            if (i == 0 || i >= s.size() || s[i] != '(') continue;
            // Split the arguments at depth one.
            int depth = 0;
            std::string arg;
            std::vector<std::string> args;
            for (++i; i < s.size(); ++i) {
                const char c = s[i];
                if (c == '"') {
                    const size_t end = s.find('"', i + 1);
                    arg += s.substr(i, end - i + 1);
                    i = end;
                    continue;
                }
                if (c == '(' || c == '[' || c == '{') ++depth;
                if ((c == ')' || c == ']' || c == '}') && depth-- == 0) break;
                if (c == ',' && depth == 0) {
                    args.push_back(arg);
                    arg.clear();
                    continue;
                }
                arg += c;
            }
            args.push_back(arg);
            for (std::string a : args) {
                const size_t b = a.find_first_not_of(" \t\n"), e = a.find_last_not_of(" \t\n");
                if (b == std::string::npos) continue;
                a = a.substr(b, e - b + 1);
                if (a.size() < 2 || a.front() != '"' || a.back() != '"' || a.find('"', 1) != a.size() - 1) continue;
                const int line = 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<long>(at), '\n'));
                out.push_back({file, line, a.substr(1, a.size() - 2)});
            }
        }
    }
}

// Where each source file's lookups start: an absolute node path ("/" = by the engine's own lookup).
// A file that looks nodes up by name must be listed here, so a new lookup cannot escape the check.
const std::map<std::string, std::string> kLookupRoots = {
    {"game/main/MainScene.cpp", "/Canvas"},
    {"game/board/BoardFeature.cpp", "/Canvas"},
    {"game/economy/CoinsBar.cpp", "/Canvas"},
    {"game/main/ServicesEntry.cpp", "/"},
    {"game/shell/MessageHandler.cpp", "/Canvas"},
    {"game/economy/EconomyFeature.cpp", "/Canvas"},
    {"game/shell/web/PhoneEntrance.cpp", "/Canvas"},
    {"game/economy/cashout/CashOutFeature.cpp", "/Canvas"},
    {"game/shell/notifications/NotificationCenter.cpp", "/DialogCanvas/NotificationBanner"},
    {"game/shell/ShellScreens.cpp", "/Canvas"},
    {"game/main/BoardStateDump.cpp", "/"},
    {"game/main/InstallGoalsLinks.cpp", "/Canvas"},
    {"game/core/SingletonDialog.h", "/"},
    {"game/shell/NoticeUI.cpp", "/DialogCanvas/NoticeUI"},
    {"game/shell/SettingsUI.cpp", "/DialogCanvas/SettingsUI"},
    {"game/sushi/SushiFeature.cpp", "/"},
    {"game/sushi/UnlockGuardAniDialog.cpp", "/"},
    {"game/rewards/RewardsFeature.cpp", "/Canvas"},
    {"game/rewards/CommonRewardDialog.cpp", "/DialogCanvas/CommonRewardDialog"},
    {"game/rewards/RewardUI.cpp", "/DialogCanvas/RewardUI"},
    {"game/goals/GoalsFeature.cpp", "/Canvas"},
    {"game/goals/TaskUI.cpp", "/DialogCanvas/TaskUI"},
    {"game/rewards/TurntableManager.cpp", "/DialogCanvas/Turntable"},
    {"game/rewards/SpinWheelDialog.cpp", "/DialogCanvas/SpinWheelDialog"},
    {"game/goals/AchievementUI.cpp", "/DialogCanvas/AchievementUI"},
    {"game/goals/DiscoverUI.cpp", "/DialogCanvas/DiscoverUI"},
    {"game/goals/RebuildDialog.cpp", "/DialogCanvas/RebuildDialog"},
    {"game/goals/CityChangeUI.cpp", "/Canvas"},
    {"game/rewards/MysteryUI.cpp", "/DialogCanvas/MysteryUI"},
    {"game/goals/GoalsStateDump.cpp", "/"},
    {"game/goals/QuestUI.cpp", "/DialogCanvas/QuestUI"},
    {"game/goals/CollectionGetUI.cpp", "/DialogCanvas/CollectionGetUI"},
    {"game/goals/CollectionUI.cpp", "/DialogCanvas/CollectionUI"},
    {"game/rewards/EggAndHammer.cpp", "/DialogCanvas/EggAndHammer"},
    {"game/goals/TutorialNewManager.cpp", "/TutorialCanvas/TouchTip"},
    {"game/goals/TutorialFeature.cpp", "/"},
    {"game/goals/FeatureGuideManager.cpp", "/"},
    {"game/economy/OfflineEarning.cpp", "/"},
    {"game/goals/DailyCheckGuide.cpp", "/DialogCanvas/DailyCheckGuide"},
};
// Lookups below whatever node the widget is put on; its own tests place it.
const std::set<std::string> kRelativeToTheirNode = {"game/shell/ShellWidgets.cpp",
                                                     // a page frame is built per open page; its tests open one
                                                     "game/shell/web/WebViewController.cpp",
                                                     // template builders: their lookups are in Templates()
                                                     "game/economy/cashout/CashOutScreens.cpp"};

std::vector<CodeLookup> LookupsInTheCode() {
    namespace fs = std::filesystem;
    const fs::path repo = fs::path(FINMERRY_ASSET_DIR).parent_path();
    std::vector<CodeLookup> out;
    for (const char* dir : {"game", "app"})
        for (const auto& entry : fs::recursive_directory_iterator(repo / dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            std::ifstream in(entry.path());
            std::stringstream buf;
            buf << in.rdbuf();
            ScanLookups(buf.str(), fs::relative(entry.path(), repo).generic_string(), out);
        }
    return out;
}

// A text that code writes from numbers ("630", "2/s", "Lv.1", "0:30") rather than from the language table.
bool IsNumberText(const std::string& text) {
    int letters = 0;
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0x80) ++letters;
    return letters <= 2 && std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

class MainSceneLintTest : public scenetest::SceneFixture, public ::testing::WithParamInterface<eng::Vec2> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        language_.LoadCSV<LanguageSData>("Launguage");
        for (const LanguageSData* row : language_.getDict<LanguageSData>()->Rows()) rows_.insert(row->en);
        LanguageSelect::SetForcedLanguage("en");  // as the shell screens' lint: rows are found by their English
        eng::Time::Reset();
        eng::EngineConfig cfg;
        cfg.seed = 7;
        cfg.screenSize = GetParam();
        cfg.safeArea = {0, 0, GetParam().x, GetParam().y};
        engine = std::make_unique<eng::Engine>(cfg);
        MainScene::Register(*engine);
        ASSERT_TRUE(engine->LoadScene(MainScene::kSceneName));
        Frames(3);
        for (int i = 0; i < 60 * 8 && Find("/Canvas/LaunchPage/Panel")->activeSelf(); ++i) Frames(1);
        // The sushi scene is loaded on top, as the router does.
        auto op = engine->LoadSceneAdditive(GuardSushiScene::kSceneName);
        for (int i = 0; i < 120 && !op->isDone && !op->failed; ++i) Frames(1);
        ASSERT_TRUE(op->isDone);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        LanguageSelect::SetForcedLanguage("");
    }
    StaticDataManager language_;
    std::set<std::string> rows_;
};

TEST_P(MainSceneLintTest, EveryNodeTheCodeLooksUpExists) {
    const std::vector<CodeLookup> lookups = LookupsInTheCode();
    EXPECT_GT(lookups.size(), 30u) << "the scan found the code's lookups";
    std::set<std::string> filesSeen;
    for (const CodeLookup& l : lookups) {
        if (kRelativeToTheirNode.count(l.file)) continue;
        auto root = kLookupRoots.find(l.file);
        if (root == kLookupRoots.end()) {
            ADD_FAILURE() << l.file << ":" << l.line << " looks up \"" << l.path
                          << "\"; say in kLookupRoots which node its lookups start from";
            continue;
        }
        filesSeen.insert(l.file);
        eng::Node* found = nullptr;
        if (root->second == "/" || l.path.front() == '/') {
            found = engine->Find(l.path);
        } else if (eng::Node* base = engine->Find(root->second)) {
            found = base->Find(l.path);
        }
        EXPECT_NE(found, nullptr) << l.file << ":" << l.line << " looks up \"" << l.path << "\" below "
                                  << root->second;
    }
    // The scan reads the code: each listed file still makes its lookups.
    for (const auto& [file, root] : kLookupRoots) EXPECT_TRUE(filesSeen.count(file)) << file << " has no lookups";
}

TEST_P(MainSceneLintTest, EveryTextOfTheMainSceneAndItsDialogsHasALanguageRow) {
    // Texts that code fills by formatting a language entry, and the entry they come from.
    const std::map<std::string, std::string> formatted = {
        {"/DialogCanvas/SettingsUI/Panel/Version", "Version:{0}"},
        {"/Canvas/RightBar/Rebuild/Bubble/Text", "Tap to rebuild {0}"},
        {"/DialogCanvas/RebuildDialog/Panel/Title", "Rebuild {0}"},
        {"/DialogCanvas/RebuildDialog/Panel/Tip", "Rebuild {0} now?"},
    };
    for (const auto& [path, entry] : formatted) EXPECT_TRUE(rows_.count(entry)) << entry;
    // The game's own name reads the same in every language.
    const std::set<std::string> names = {"Finmerry"};
    for (const char* rootPath : {"/Canvas", "/DialogCanvas", "/SushiCanvas"}) {
        eng::Node* root = Find(rootPath);
        ASSERT_NE(root, nullptr) << rootPath;
        std::vector<std::pair<std::string, std::string>> texts;
        CollectTexts(root, rootPath, texts);
        EXPECT_FALSE(texts.empty()) << rootPath;
        for (const auto& [path, text] : texts) {
            if (text.empty() || formatted.count(path) || names.count(text) || IsNumberText(text)) continue;
            EXPECT_TRUE(rows_.count(text)) << path << ": \"" << text << "\" has no row in the language table";
        }
    }
}

// The coins, the income, the level with its bar and the settings gear each keep to their own part of
// the top bar.
TEST_P(MainSceneLintTest, TheTopBarPartsDoNotOverlap) {
    const char* parts[] = {"/Canvas/TopBar/Coins/Value", "/Canvas/TopBar/Income/Value", "/Canvas/TopBar/LevelBar",
                           "/Canvas/TopBar/SettingsButton"};
    for (const char* a : parts)
        for (const char* b : parts) {
            if (std::string_view(a) >= std::string_view(b)) continue;
            const eng::Rect ra = Find(a)->ScreenRect(), rb = Find(b)->ScreenRect();
            const bool apart = ra.x + ra.w <= rb.x + 0.5f || rb.x + rb.w <= ra.x + 0.5f || ra.y + ra.h <= rb.y + 0.5f ||
                               rb.y + rb.h <= ra.y + 0.5f;
            EXPECT_TRUE(apart) << a << " overlaps " << b;
        }
}

TEST_P(MainSceneLintTest, EveryDialogPanelFitsTheWindow) {
    const eng::Rect screen{0, 0, GetParam().x, GetParam().y};
    for (const char* name : {"NoticeUI", "SettingsUI", "ADUpgradeSlotDialog", "LoadingDialog", "TaskUI",
                             // rewards
                             "CommonRewardDialog", "RewardUI", "Turntable", "SpinWheelDialog", "MysteryUI", "EggAndHammer", "FlopUI",
                             // goals
                             "AchievementUI", "DiscoverUI", "RebuildDialog", "QuestUI", "CollectionGetUI", "CollectionUI"}) {
        SCOPED_TRACE(name);
        eng::Node* dialog = Find(std::string("/DialogCanvas/") + name);
        ASSERT_NE(dialog, nullptr);
        dialog->SetActive(true);
        Seconds(1);
        for (const char* panel : {"Box", "Panel"})
            if (eng::Node* p = dialog->Find(panel)) {
                const eng::Rect r = p->ScreenRect();
                EXPECT_GE(r.x, screen.x - 0.5f) << panel;
                EXPECT_GE(r.y, screen.y - 0.5f) << panel;
                EXPECT_LE(r.x + r.w, screen.w + 0.5f) << panel;
                EXPECT_LE(r.y + r.h, screen.h + 0.5f) << panel;
            }
        dialog->SetActive(false);
    }
    for (const char* bar : {"/Canvas/TopBar", "/Canvas/BottomBar"}) {
        const eng::Rect r = Find(bar)->ScreenRect();
        EXPECT_GE(r.y, screen.y - 0.5f) << bar;
        EXPECT_LE(r.y + r.h, screen.h + 0.5f) << bar;
    }
}

// The economy's dialogs.
TEST_P(MainSceneLintTest, EveryEconomyDialogPanelFitsTheWindow) {
    const eng::Rect screen{0, 0, GetParam().x, GetParam().y};
    for (const char* name : {"DoubleIncome", "BetterBox", "FasterBox", "AutoMergeDialog", "OfflineEarning", "MonoShop",
                             "CurrencyShop"}) {
        SCOPED_TRACE(name);
        eng::Node* dialog = Find(std::string("/DialogCanvas/") + name);
        ASSERT_NE(dialog, nullptr);
        dialog->SetActive(true);
        Seconds(1);
        const eng::Rect r = dialog->Find("Panel")->ScreenRect();
        EXPECT_GE(r.x, screen.x - 0.5f);
        EXPECT_GE(r.y, screen.y - 0.5f);
        EXPECT_LE(r.x + r.w, screen.w + 0.5f);
        EXPECT_LE(r.y + r.h, screen.h + 0.5f);
        dialog->SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, MainSceneLintTest, ::testing::Values(eng::Vec2{360, 640}, eng::Vec2{1440, 2560}),
                         WindowName);

}  // namespace

// The launch page in another language than English: the consent question and its buttons read the
// language's own rows (only the game's name stays as it is).
class LaunchPageLintTest : public scenetest::SceneFixture {
protected:
    // The forced language is the process's: the tests after this one read their own.
    void TearDown() override {
        LanguageSelect::SetForcedLanguage("");
        scenetest::SceneFixture::TearDown();
    }
};

TEST_F(LaunchPageLintTest, TheLaunchPageReadsThePlayersLanguage) {
    StaticDataManager language;
    language.LoadCSV<LanguageSData>("Launguage");
    std::map<std::string, std::string> french;
    for (const LanguageSData* row : language.getDict<LanguageSData>()->Rows()) french[row->en] = row->fr;
    PersistenDataHelper::DeleteKey("GDPR_ACCEPTED");
    ASSERT_TRUE(LanguageSelect::SetForcedLanguage("fr"));
    eng::Time::Reset();
    engine = std::make_unique<eng::Engine>();
    MainScene::Register(*engine);
    ASSERT_TRUE(engine->LoadScene(MainScene::kSceneName));
    Frames(3);
    std::vector<std::pair<std::string, std::string>> texts;
    CollectTexts(Find("/Canvas/LaunchPage"), "/Canvas/LaunchPage", texts);
    int translated = 0;
    for (const auto& [path, text] : texts) {
        if (text.empty() || text == "Finmerry") continue;
        auto english = french.find(text);
        EXPECT_TRUE(english == french.end() || english->second == text) << path << " still reads \"" << text << "\"";
        ++translated;
    }
    EXPECT_GE(translated, 3) << "the question and both buttons";
    EXPECT_EQ(engine->Find("/Canvas/LaunchPage/Panel/Buttons/Accept/Label")->GetComponent<eng::Text>()->text(),
              "Accepter");
    LanguageSelect::SetForcedLanguage("");
}

// ------------------------------------------------------------------------------ texts in every language

namespace {

// Every shown label of the main scene, of each of its dialogs and of the sushi scene fits its box in
// every language the game ships, with whole words: fitted down to the best-fit floor at the most.
class TextFitLintTest : public scenetest::SceneFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ASSERT_TRUE(LanguageSelect::SetForcedLanguage(GetParam()));
        eng::Time::Reset();
        eng::EngineConfig cfg;
        cfg.seed = 7;
        cfg.screenSize = {360, 640};
        cfg.safeArea = {0, 0, 360, 640};
        engine = std::make_unique<eng::Engine>(cfg);
        MainScene::Register(*engine);
        ASSERT_TRUE(engine->LoadScene(MainScene::kSceneName));
        Frames(3);
        for (int i = 0; i < 60 * 8 && Find("/Canvas/LaunchPage/Panel")->activeSelf(); ++i) Frames(1);
        auto op = engine->LoadSceneAdditive(GuardSushiScene::kSceneName);
        for (int i = 0; i < 120 && !op->isDone && !op->failed; ++i) Frames(1);
        ASSERT_TRUE(op->isDone);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        LanguageSelect::SetForcedLanguage("");
    }

    // The labels below `root` that were drawn and do not fit, as "path: text" lines: a label that
    // overflows its own rect, or whose drawn text leaves the box the player sees it on (the last picture
    // drawn under the middle of the text: the sprite's inked pixels within the image's rect).
    static void Overflows(eng::Node* n, const std::string& path, std::vector<std::string>& out) {
        std::vector<const eng::Node*> pictures;
        Overflows(n, path, out, pictures);
    }
    static void Overflows(eng::Node* n, const std::string& path, std::vector<std::string>& out,
                          std::vector<const eng::Node*>& pictures) {
        if (!n->activeInHierarchy() || n->opacity <= 0) return;
        if (auto* t = n->GetComponent<eng::Text>(); t && t->enabled() && !t->text().empty()) {
            const eng::Rect r = n->Frame().rect;
            const eng::Rect drawn = DrawnBox(*n, *t);
            const eng::Vec2 mid{drawn.x + drawn.w / 2, drawn.y + drawn.h / 2};
            const eng::Node* under = nullptr;
            // An icon or a bar's fill, narrower or lower than the text or much smaller than the label's own
            // rect, is not what the text sits on.
            const eng::Rect own = n->ScreenRect();
            for (auto it = pictures.rbegin(); it != pictures.rend() && !under; ++it) {
                const eng::Rect box = VisibleBox(**it);
                const float area = box.w * box.h;
                if (box.Contains(mid) && box.w >= drawn.w && box.h >= drawn.h && area >= own.w * own.h * 0.5f) under = *it;
            }
            if (!t->fits()) {
                out.push_back(path + ": \"" + t->text() + "\" in " + std::to_string(int(r.w)) + " x " +
                              std::to_string(int(r.h)) + " at size " + std::to_string(int(t->style.size)) +
                              " (shown at " + std::to_string(t->shownSize()) + ")");
            } else if (under && !Inside(drawn, Room(*under))) {
                out.push_back(path + ": \"" + t->text() + "\" runs out of the picture of " + under->name);
            }
            // A picture beside the text, drawn after it (a button, the wheel's pointer), must not cover it;
            // a faint glow may.
            if (const eng::Node* parent = n->parent()) {
                bool after = false;
                for (const auto& sibling : parent->children()) {
                    if (sibling.get() == n) after = true;
                    const auto* picture = sibling->GetComponent<eng::UiImage>();
                    if (!after || sibling.get() == n || !sibling->activeInHierarchy() || !picture || !picture->sprite ||
                        picture->color.a < 0.9f)
                        continue;
                    const eng::Rect b = VisibleBox(*sibling);
                    if (drawn.x + drawn.w > b.x + 1.5f && b.x + b.w > drawn.x + 1.5f && drawn.y + drawn.h > b.y + 1.5f &&
                        b.y + b.h > drawn.y + 1.5f)
                        out.push_back(path + ": \"" + t->text() + "\" runs under " + sibling->name);
                }
            }
        }
        if (auto* img = n->GetComponent<eng::UiImage>(); img && img->enabled() && img->sprite && img->color.a > 0)
            pictures.push_back(n);
        for (auto& c : n->children()) Overflows(c.get(), path + "/" + c->name, out, pictures);
    }
    // Where the label's text is drawn on screen, placed in its rect as the label places it.
    static eng::Rect DrawnBox(const eng::Node& n, const eng::Text& t) {
        const eng::Rect r = n.ScreenRect();
        const float w = t.image().width, h = t.image().height;
        float x = r.x, y = r.y;
        if (t.style.align == eng::TextAlign::Center) x = r.x + (r.w - w) * 0.5f;
        if (t.style.align == eng::TextAlign::Right) x = r.x + r.w - w;
        if (t.verticalAlign == eng::Text::VAlign::Middle) y = r.y + (r.h - h) * 0.5f;
        if (t.verticalAlign == eng::Text::VAlign::Bottom) y = r.y + r.h - h;
        return {x, y, w, h};
    }
    // The part of a picture the player sees: its sprite's inked pixels, scaled into the image's rect.
    static eng::Rect VisibleBox(const eng::Node& n) {
        const eng::Rect r = n.ScreenRect();
        const auto* img = n.GetComponent<eng::UiImage>();
        const eng::Image* pixels = img->sprite->Pixels();
        const eng::Rect region = img->sprite->region;
        if (!pixels || img->preserveAspect || region.w <= 0 || region.h <= 0) return r;
        const eng::Image::Box ink = pixels->Ink();
        const float x0 = std::clamp((ink.x0 - region.x) / region.w, 0.f, 1.f);
        const float x1 = std::clamp((ink.x1 - region.x) / region.w, 0.f, 1.f);
        const float y0 = std::clamp((ink.y0 - region.y) / region.h, 0.f, 1.f);
        const float y1 = std::clamp((ink.y1 - region.y) / region.h, 0.f, 1.f);
        if (x1 <= x0 || y1 <= y0) return r;
        return {r.x + r.w * x0, r.y + r.h * y0, r.w * (x1 - x0), r.h * (y1 - y0)};
    }
    // The room for text on a picture: a button's rounded ends and a ribbon's folded ends are not.
    static eng::Rect Room(const eng::Node& picture) {
        const eng::Rect r = VisibleBox(picture);
        const std::string& sprite = picture.GetComponent<eng::UiImage>()->sprite->name;
        const bool ends = picture.GetComponent<eng::Button>() || sprite.find("header") != std::string::npos ||
                          sprite.find("ribbon") != std::string::npos;
        if (!ends) return r;
        const float side = std::min(r.w * 0.07f, r.h * 0.35f);
        return {r.x + side, r.y, r.w - 2 * side, r.h};
    }
    // Inside, give or take a pixel of anti-aliasing.
    static bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
        constexpr float kSlack = 1.5f;
        return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
               inner.x + inner.w <= outer.x + outer.w + kSlack && inner.y + inner.h <= outer.y + outer.h + kSlack;
    }
    void ExpectAllFit(const std::string& path) {
        engine->BuildDrawList();
        std::vector<std::string> bad;
        Overflows(Find(path), path, bad);
        for (const std::string& line : bad) ADD_FAILURE() << GetParam() << " " << line;
    }
};

TEST_P(TextFitLintTest, EveryShownTextFitsItsBox) {
    // The longest texts of the top bar: a two-digit level and seven characters of coins (with room
    // for the board's payouts while the counter rolls).
    BoardLinks::AddCoins(990000 - BoardLinks::Coins());
    Seconds(3);
    ASSERT_EQ(Find("/Canvas/TopBar/Coins/Value")->GetComponent<eng::Text>()->text().size(), 7u);
    Find("/Canvas/TopBar/LevelBar/Level")->GetComponent<eng::Text>()->SetText(
        StringFormat(StaticDataManager::TranslateTitle("Lv.{0}"), 99));
    ExpectAllFit("/Canvas");
    ExpectAllFit("/SushiCanvas");
    eng::Node* dialogs = Find("/DialogCanvas");
    ASSERT_NE(dialogs, nullptr);
    std::vector<eng::Node*> screens;
    for (auto& c : dialogs->children()) screens.push_back(c.get());
    for (eng::Node* screen : screens) {
        if (screen->activeSelf()) continue;
        SCOPED_TRACE(screen->name);
        screen->SetActive(true);
        Seconds(1);
        ExpectAllFit("/DialogCanvas/" + screen->name);
        screen->SetActive(false);
        Frames(1);
    }
    // The screens that fill their lists when they are opened, opened as a player opens them.
    for (const char* route : {"TaskUI", "AchievementUI", "QuestUI", "CollectionUI", "Turntable"}) {
        SCOPED_TRACE(route);
        ASSERT_TRUE(RouterManager::Open(route));
        Seconds(1);
        ExpectAllFit(std::string("/DialogCanvas/") + route);
        Find(std::string("/DialogCanvas/") + route)->SetActive(false);
        Frames(1);
    }
}

// The names under the buttons above the board (the lucky draw, the goals) stay off the tanks and the city
// buttons beside them: neither their plates nor their texts reach a tank's or a city button's picture.
TEST_P(TextFitLintTest, ButtonNamesAboveTheBoardStayOffTheTanksAndTheCityButtons) {
    engine->BuildDrawList();
    std::vector<std::pair<std::string, eng::Rect>> names;
    auto add = [&](const std::string& path) {
        eng::Node* n = Find(path);
        ASSERT_NE(n, nullptr) << path;
        if (!n->activeInHierarchy()) return;
        names.emplace_back(path, VisibleBox(*n));
        for (auto& c : n->children())
            if (auto* t = c->GetComponent<eng::Text>()) names.emplace_back(path + "/" + c->name, DrawnBox(*c, *t));
    };
    add("/Canvas/TurntableEntry/Plate");
    for (const char* button : {"Task", "Achievement", "Handbook"}) {
        add(std::string("/Canvas/RightBar/") + button + "/LabelBg");
        eng::Node* label = Find(std::string("/Canvas/RightBar/") + button + "/Label");
        ASSERT_NE(label, nullptr);
        names.emplace_back(std::string("/Canvas/RightBar/") + button + "/Label",
                           DrawnBox(*label, *label->GetComponent<eng::Text>()));
    }
    auto expectClear = [&](const std::string& what, const eng::Rect& r) {
        for (const auto& [path, box] : names) {
            const bool overlap = box.x + box.w > r.x + 1 && r.x + r.w > box.x + 1 && box.y + box.h > r.y + 1 &&
                                 r.y + r.h > box.y + 1;
            EXPECT_FALSE(overlap) << GetParam() << " " << path << " reaches " << what << " (" << box.x << ".."
                                  << box.x + box.w << " x " << box.y << ".." << box.y + box.h << " against " << r.x
                                  << ".." << r.x + r.w << " x " << r.y << ".." << r.y + r.h << ")";
        }
    };
    eng::Node* board = Find("/Canvas/Board");
    ASSERT_NE(board, nullptr);
    int tanks = 0;
    for (auto& slot : board->children()) {
        if (!slot->activeInHierarchy()) continue;
        const auto* img = slot->GetComponentInChildren<eng::UiImage>();
        if (!img || !img->sprite) continue;
        ++tanks;
        expectClear(slot->name, VisibleBox(*img->node()));
    }
    EXPECT_GT(tanks, 0);
    // A city button shows one of its pictures: plain, picked, or locked.
    int cityPictures = 0;
    for (const char* city : {"ShanghaiBtn", "GuangzhouBtn"})
        for (const char* picture : {"Img", "SelectedImg", "Lock"}) {
            eng::Node* n = Find(std::string("/Canvas/RightBar/CitySelector/") + city + "/" + picture);
            if (!n || !n->activeInHierarchy()) continue;
            ++cityPictures;
            expectClear(std::string(city) + "/" + picture, VisibleBox(*n));
        }
    EXPECT_EQ(cityPictures, 2);
}

// Every tutorial tip in its bubble and in the tip over a target, with the bubble's own line.
TEST_P(TextFitLintTest, EveryTutorialTipFitsItsBubble) {
    TutorialNewManager* m = TutorialNewManager::instance;
    ASSERT_NE(m, nullptr);
    Find("/TutorialCanvas/Bubble")->SetActive(true);
    Find("/TutorialCanvas/TouchTip")->SetActive(true);
    for (const TutorialData& step : m->tutorialDatas) {
        if (step.tips.empty()) continue;
        SCOPED_TRACE(step.tips);
        const std::string text = StaticDataManager::TranslateTitle(step.tips);
        m->bubbleTipsText->SetText(text);
        m->TouchTipsText->SetText(text);
        Frames(1);
        ExpectAllFit("/TutorialCanvas/Bubble");
        ExpectAllFit("/TutorialCanvas/TouchTip");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitLintTest,
                         ::testing::Values("en", "de", "es", "fr", "id", "jp", "kr", "pt", "ru", "th", "twhk", "vi"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace

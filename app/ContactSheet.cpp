#include "app/ContactSheet.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StringFormat.h"
#include "game/data/BuildingSData.h"
#include "game/data/GameRecords.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/shell/LanguageSelect.h"

namespace {

constexpr const char* kTag = "ContactSheet";

constexpr float kWidth = 1500;
constexpr float kMargin = 24;
constexpr float kCellW = 160;
constexpr float kIcon = 120;
constexpr float kHeading = 64;
const eng::Color kBackground = eng::Color::Hex(0x1d2b3a);
const eng::Color kCellColor = eng::Color::Hex(0x2f4458);
const eng::Color kMissingColor = eng::Color::Hex(0xb03030);

struct Cell {
    std::string sprite;               // resource path
    std::vector<std::string> lines;   // caption lines under the icon
};

struct Section {
    std::string title;
    std::vector<Cell> cells;
    float cellH = 190;
};

// Picture folders other than the buildings, in sheet order, with their headings.
const std::vector<std::pair<std::string, std::string>>& FolderOrder() {
    static const std::vector<std::pair<std::string, std::string>> order = {
        {"Box", "Chests"},        {"Items", "Items"},       {"Buff", "Boosts"},
        {"Reward", "Rewards"},    {"UI", "UI icons"},       {"Task", "Goal icons"},
        {"Collections", "Postcards"}, {"GameScreen", "Board and cities"},
    };
    return order;
}

std::string Translate(const std::string& english) { return StaticDataManager::TranslateTitle(english); }

// "Items/item_3" -> the item's name in the current language, with a sample count.
std::string ItemCaption(const KelpStaticDataManager& data, const std::string& file) {
    constexpr std::string_view prefix = "item_";
    if (file.rfind(prefix, 0) != 0) return file;
    int id = 0;
    const char* first = file.data() + prefix.size();
    const char* last = file.data() + file.size();
    if (auto [p, ec] = std::from_chars(first, last, id); ec != std::errc() || p != last) return file;
    const auto* dict = data.getDict<ItemSData>();
    const ItemSData* row = dict ? dict->Find(id) : nullptr;
    if (row == nullptr) return file;
    return StringFormat(Translate(row->name), 5);
}

std::vector<Section> CollectSections() {
    std::vector<Section> sections;
    const KelpStaticDataManager& data = KelpStaticDataManager::Instance();

    // Buildings, one section per city in table order.
    if (const auto* buildings = data.getDict<BuildingSData>()) {
        std::vector<std::string> cities;
        std::map<std::string, std::vector<const BuildingSData*>> byCity;
        for (const BuildingSData* row : *buildings) {
            if (!byCity.count(row->group)) cities.push_back(row->group);
            byCity[row->group].push_back(row);
        }
        for (const std::string& city : cities) {
            Section s;
            const std::string local = Translate(city);
            s.title = local == city ? city : city + " - " + local;
            s.cellH = 240;
            for (const BuildingSData* row : byCity[city])
                s.cells.push_back({"Sprites/Buildings/" + row->icon,
                                   {"Lv " + std::to_string(row->level), Translate(row->title),
                                    std::to_string(row->id)}});
            sections.push_back(std::move(s));
        }
    }

    // Everything else the manifest lists, by folder.
    std::map<std::string, std::vector<std::string>> byFolder;
    std::vector<std::string> otherFolders;
    if (std::optional<std::string> manifest = eng::Resources::LoadText("Sprites/MANIFEST")) {
        std::istringstream in(*manifest);
        std::string line;
        while (std::getline(in, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            constexpr std::string_view root = "Sprites/";
            if (line.rfind(root, 0) != 0) continue;
            const std::string rest = line.substr(root.size());
            const size_t slash = rest.find('/');
            if (slash == std::string::npos) continue;
            const std::string folder = rest.substr(0, slash);
            if (folder == "Buildings") continue;
            if (!byFolder.count(folder)) otherFolders.push_back(folder);
            byFolder[folder].push_back(line);
        }
    } else {
        eng::Log::Warn(kTag, "Sprites/MANIFEST.txt is missing; the sheet shows the buildings only");
    }
    auto addFolder = [&](const std::string& folder, const std::string& title) {
        auto it = byFolder.find(folder);
        if (it == byFolder.end()) return;
        Section s;
        s.title = title;
        for (const std::string& path : it->second) {
            const std::string file = path.substr(path.rfind('/') + 1);
            s.cells.push_back({path, {folder == "Items" ? ItemCaption(data, file) : file}});
        }
        sections.push_back(std::move(s));
        byFolder.erase(it);
    };
    for (const auto& [folder, title] : FolderOrder()) addFolder(folder, title);
    for (const std::string& folder : otherFolders) addFolder(folder, folder);
    return sections;
}

eng::Node* Box(eng::Node* parent, const char* name, eng::Rect r) {
    eng::Node* n = parent->CreateChild(name);
    n->anchorMin = n->anchorMax = {0, 0};
    n->pivot = {0, 0};
    n->anchoredPosition = {r.x, r.y};
    n->sizeDelta = {r.w, r.h};
    return n;
}

void Label(eng::Node* parent, const std::string& text, eng::Rect r, float size, bool bold, eng::TextAlign align,
           eng::Color color = eng::Color::White()) {
    eng::Node* n = Box(parent, "Label", r);
    auto* t = n->AddComponent<eng::Text>();
    t->style.size = size;
    t->style.bold = bold;
    t->style.align = align;
    t->style.wrap = true;
    t->verticalAlign = eng::Text::VAlign::Top;
    t->color = color;
    t->SetText(text);
}

}  // namespace

namespace ContactSheet {

int Write(const std::string& path) {
    const std::vector<Section> sections = CollectSections();
    const int columns = std::max(1, static_cast<int>((kWidth - 2 * kMargin) / kCellW));
    const float left = (kWidth - static_cast<float>(columns) * kCellW) / 2;

    float height = kMargin + kHeading;
    for (const Section& s : sections) {
        const int rows = (static_cast<int>(s.cells.size()) + columns - 1) / columns;
        height += kHeading + static_cast<float>(rows) * s.cellH;
    }
    height += kMargin;

    eng::EngineConfig config;
    config.screenSize = {kWidth, height};
    config.safeArea = {0, 0, kWidth, height};
    eng::Engine engine(config);
    engine.clearColor = kBackground;
    eng::Node* root = engine.CreateRoot("ContactSheet", engine.mainScene());
    root->anchorMin = {0, 0};
    root->anchorMax = {1, 1};
    root->pivot = {0, 0};
    root->sizeDelta = {0, 0};

    const SystemLanguage language = LanguageSelect::Current();
    Label(root,
          "Finmerry - " + std::string(LanguageSelect::NameOf(language)) + " (" +
              std::string(LanguageSelect::ColumnOf(language)) + ")",
          {left + 4, kMargin, kWidth - 2 * kMargin, kHeading}, 40, true, eng::TextAlign::Left);

    int missing = 0;
    size_t total = 0;
    float y = kMargin + kHeading;
    for (const Section& s : sections) {
        Label(root, s.title + "  (" + std::to_string(s.cells.size()) + ")",
              {left + 4, y + 14, kWidth - 2 * kMargin, kHeading - 14}, 30, true, eng::TextAlign::Left,
              eng::Color::Hex(0xffd770));
        y += kHeading;
        for (size_t i = 0; i < s.cells.size(); ++i) {
            const Cell& c = s.cells[i];
            const float x = left + static_cast<float>(static_cast<int>(i) % columns) * kCellW;
            const float cy = y + static_cast<float>(static_cast<int>(i) / columns) * s.cellH;
            eng::Node* cell = Box(root, "Cell", {x + 4, cy + 4, kCellW - 8, s.cellH - 8});
            auto* bg = cell->AddComponent<eng::UiImage>();
            bg->color = kCellColor;

            eng::Node* icon = Box(cell, "Icon", {(kCellW - 8 - kIcon) / 2, 8, kIcon, kIcon});
            auto* img = icon->AddComponent<eng::UiImage>();
            img->preserveAspect = true;
            if (!img->SetSpritePath(c.sprite)) {
                img->color = kMissingColor;
                ++missing;
            }
            // Building cells: level, name (up to two lines), id; the others: one caption of up to two lines.
            float ty = 8 + kIcon + 4;
            const bool building = c.lines.size() == 3;
            for (size_t l = 0; l < c.lines.size(); ++l) {
                const bool name = building ? l == 1 : true;
                const float size = name ? 18.0f : (l == 0 ? 20.0f : 15.0f);
                const float h = name ? 52.0f : 24.0f;
                const eng::Color color = !building || name ? eng::Color::White()
                                         : l == 0          ? eng::Color::Hex(0x9fe0ff)
                                                           : eng::Color::Hex(0x8898a8);
                Label(cell, c.lines[l], {4, ty, kCellW - 16, h}, size, building && l == 0, eng::TextAlign::Center,
                      color);
                ty += h;
            }
            ++total;
        }
        const int rows = (static_cast<int>(s.cells.size()) + columns - 1) / columns;
        y += static_cast<float>(rows) * s.cellH;
    }

    engine.StepFixed(1);
    eng::Image image;
    eng::SoftwareRenderer().Render(engine.drawList(), image);
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!eng::WritePng(image, path)) {
        std::fprintf(stderr, "finmerry: cannot write the contact sheet %s\n", path.c_str());
        return 1;
    }
    if (missing > 0) eng::Log::Warn(kTag, std::to_string(missing) + " pictures are missing (drawn as red squares)");
    eng::Log::Info(kTag, "wrote " + path + ": " + std::to_string(total) + " pictures in " +
                             std::to_string(sections.size()) + " sections, " + std::to_string(image.width) + "x" +
                             std::to_string(image.height));
    return 0;
}

}  // namespace ContactSheet

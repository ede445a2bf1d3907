#include "game/data/DataChecker.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "engine/resources/Resources.h"
#include "game/data/DataEnums.h"
#include "game/data/ItemManager.h"
#include "game/data/KelpStaticDataManager.h"
#include "game/data/StaticDataExtensions.h"

namespace {

struct CityInfo {
    const char* name;
    int32_t prefix;
};
constexpr CityInfo kCities[] = {{"Shanghai", 10000}, {"Guangzhou", 20000}};

// Whether UTF-8 text holds a Chinese character or Japanese kana.
bool HasHanOrKana(std::string_view s) {
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if ((b0 & 0xF0) != 0xE0) continue;
        const uint32_t cp = (uint32_t(b0 & 0x0F) << 12) | (uint32_t(static_cast<unsigned char>(s[i + 1]) & 0x3F) << 6) |
                            (uint32_t(static_cast<unsigned char>(s[i + 2]) & 0x3F));
        if ((cp >= 0x3040 && cp <= 0x30FF) || (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF))
            return true;
    }
    return false;
}

bool IsInteger(std::string_view s) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

std::string Id(int32_t id) { return std::to_string(id); }

class Checker {
public:
    Checker(const KelpStaticDataManager& d, const DataCheckOptions& o, DataCheckResult& r) : data(d), opt(o), res(r) {}

    void Run() {
        Buildings();
        Mystery();
        SushiLevels();
        Postcards();
        Achievements();
        Quests();
        Tasks();
        Buffs();
        ABTests();
        Items();
        Wheels();
        Translations();
        Sprites();
    }

private:
    void Error(std::string s) { res.errors.push_back(std::move(s)); }
    void Warn(std::string s) { res.warnings.push_back(std::move(s)); }

    template <class T>
    const DataDict<T>& Dict() {
        static const DataDict<T> kEmpty;
        const DataDict<T>* d = data.getDict<T>();
        return d != nullptr ? *d : kEmpty;
    }

    void Buildings() {
        const auto& b = Dict<BuildingSData>();
        for (const CityInfo& city : kCities) {
            int count = 0;
            for (const BuildingSData* row : b) count += row->group == city.name ? 1 : 0;
            if (count != DataChecker::kLevelsPerCity) {
                Error("building: " + std::string(city.name) + " has " + Id(count) + " rows, expected " +
                      Id(DataChecker::kLevelsPerCity));
            }
            for (int32_t level = 1; level <= DataChecker::kLevelsPerCity; ++level) {
                const int32_t id = city.prefix + level;
                const BuildingSData* row = b.Find(id);
                if (row == nullptr) {
                    Error("building: missing row " + Id(id));
                    continue;
                }
                const std::string where = "building " + Id(id) + ": ";
                if (row->group != city.name) Error(where + "group is \"" + row->group + "\", expected " + city.name);
                if (row->level != level) Error(where + "level is " + Id(row->level) + ", expected " + Id(level));
                const int32_t next = level < DataChecker::kLevelsPerCity ? id + 1 : 0;
                if (row->upgrade != next) Error(where + "upgrade is " + Id(row->upgrade) + ", expected " + Id(next));
                if (row->icon != Id(id)) Error(where + "icon is \"" + row->icon + "\", expected \"" + Id(id) + "\"");
                std::string coldIcon(1, 'c');
                coldIcon += Id(id);
                if (row->coldIcon != coldIcon) Error(where + "coldIcon is \"" + row->coldIcon + "\"");
                if (row->title.empty()) Error(where + "empty title");
                if (row->blood <= 0) Error(where + "blood must be positive");
            }
        }
        for (const BuildingSData* row : b) {
            if (row->upgrade != 0 && !b.Contains(row->upgrade)) {
                Error("building " + Id(row->id) + ": upgrade " + Id(row->upgrade) + " has no row");
            }
        }
    }

    void Mystery() {
        for (const MysteryRewardSData* row : Dict<MysteryRewardSData>()) {
            if (row->weights <= 0) Error("mystery " + Id(row->id) + ": weights must be positive");
            if (row->level_min >= row->level_max) Error("mystery " + Id(row->id) + ": empty level band");
        }
        // The spawner takes the last band whose first row holds the city's best level.
        for (int32_t d = 0; d <= DataChecker::kLevelsPerCity; ++d) {
            const WrapMysteryRewards* found = nullptr;
            for (const auto& [key, g] : data.MysteryRewardDatasDic) {
                if (!g.mysteryRewardSDatas.empty() && g.mysteryRewardSDatas.front()->level_min <= d &&
                    d < g.mysteryRewardSDatas.front()->level_max) {
                    found = &g;
                }
            }
            if (found == nullptr || found->allWeights <= 0) Error("mystery: no weighted band covers level " + Id(d));
        }
    }

    void SushiLevels() {
        const auto& b = Dict<BuildingSData>();
        for (const GuardSData* row : Dict<GuardSData>()) {
            if (row->weights <= 0) Error("guardshusi_sushilevel " + Id(row->id) + ": weights must be positive");
            for (const CityInfo& city : kCities) {
                if (!b.Contains(city.prefix + row->level)) {
                    Error("guardshusi_sushilevel " + Id(row->id) + ": level " + Id(row->level) + " has no building row in " +
                          city.name);
                }
            }
        }
        for (int32_t level = 6; level <= 998; ++level) {
            const WrapGuardSushiData* found = nullptr;
            for (const auto& [key, g] : data.GuardDatasDic) {
                if (!g.sDatas.empty() && g.sDatas.front()->max_sushi_level_min <= level &&
                    level < g.sDatas.front()->max_sushi_level_max) {
                    found = &g;
                    break;
                }
            }
            if (found == nullptr || found->allWeights <= 0) {
                Error("guardshusi_sushilevel: no weighted group covers sushi level " + Id(level));
                return;  // one line is enough for a gap
            }
        }
    }

    void Postcards() {
        const auto& groups = Dict<PostcardGroupSData>();
        const auto& buffs = Dict<BuffSData>();
        std::map<int32_t, int> cards;
        std::map<int32_t, std::set<std::string>> cities;
        for (const PostcardSData* row : Dict<PostcardSData>()) {
            ++cards[row->group];
            cities[row->group].insert(row->city);
            if (!groups.Contains(row->group)) Error("postcard " + Id(row->id) + ": group " + Id(row->group) + " has no row");
            if (row->city != "Shanghai" && row->city != "Guangzhou") Error("postcard " + Id(row->id) + ": unknown city " + row->city);
        }
        for (const PostcardGroupSData* g : groups) {
            if (cards[g->id] != DataChecker::kPostcardCells) {
                Error("postcardGroup " + Id(g->id) + ": " + Id(cards[g->id]) + " cards, the handbook row has " +
                      Id(DataChecker::kPostcardCells) + " cells");
            }
            if (cities[g->id].size() > 1) Error("postcardGroup " + Id(g->id) + ": cards of more than one city");
            if (!buffs.Contains(g->buff)) Error("postcardGroup " + Id(g->id) + ": buff " + Id(g->buff) + " has no row");
        }
        for (const CityInfo& city : kCities) {
            bool any = false;
            for (const PostcardSData* row : Dict<PostcardSData>()) any = any || row->city == city.name;
            if (!any) Error("postcard: " + std::string(city.name) + " has no cards");
        }
    }

    void Achievements() {
        const auto& a = Dict<AchievementSData>();
        const auto& rows = a.Rows();
        for (size_t i = 0; i < rows.size(); ++i) {
            const AchievementSData* row = rows[i];
            const std::string where = "achievement " + Id(row->id) + ": ";
            if (!DataEnums::ParseAchievementType(row->type)) Error(where + "unknown type " + row->type);
            if (row->rewardType != 1 && row->rewardType != 2) Error(where + "rewardType must be 1 or 2");
            if (row->target <= 0) Error(where + "target must be positive");
            if (row->next != 0) {
                // A chain's rows stand next to each other, in step order.
                if (i + 1 >= rows.size() || rows[i + 1]->id != row->next) {
                    Error(where + "next " + Id(row->next) + " is not the following row");
                } else if (rows[i + 1]->type != row->type || rows[i + 1]->level != row->level + 1 ||
                           rows[i + 1]->target <= row->target) {
                    Error(where + "the next step does not continue the chain");
                }
            }
        }
    }

    void Quests() {
        const auto& q = Dict<QuestSData>();
        if (!q.Contains(1)) Error("quest: quest 1 is missing");
        for (const QuestSData* row : q) {
            const std::string where = "quest " + Id(row->id) + ": ";
            if (!DataEnums::ParseQuestType(row->type)) Error(where + "unknown type " + row->type);
            if (row->next != 0 && !q.Contains(row->next)) Error(where + "next " + Id(row->next) + " has no row");
            if (row->target <= 0) Error(where + "target must be positive");
            if (row->reward <= 0) Error(where + "reward must be positive");
        }
    }

    void Tasks() {
        std::set<std::string> seen;
        for (const TaskSData* row : Dict<TaskSData>()) {
            if (!DataEnums::ParseTaskType(row->type)) Error("task " + Id(row->id) + ": unknown type " + row->type);
            if (!seen.insert(row->type).second) Error("task " + Id(row->id) + ": a second row of type " + row->type);
            if (row->target <= 0) Error("task " + Id(row->id) + ": target must be positive");
        }
    }

    void Buffs() {
        for (const BuffSData* row : Dict<BuffSData>()) {
            if (!DataEnums::ParseBuffType(row->buffType)) Error("buff " + Id(row->id) + ": unknown buffType " + row->buffType);
            if (!(row->effect > 0)) Error("buff " + Id(row->id) + ": effect must be positive");
        }
    }

    void ABTests() {
        std::set<std::string> divs;
        for (const ABTestSData* row : Dict<ABTestSData>()) {
            const std::string where = "abtest " + row->div + ": ";
            if (!divs.insert(row->div).second) Error(where + "a second row for this diversion");
            if (row->group_count < 1 || row->group_count > 5) Error(where + "group_count must be 1 to 5");
            const std::string* groups[] = {&row->group1, &row->group2, &row->group3, &row->group4, &row->group5};
            for (int i = 0; i < std::min(row->group_count, 5); ++i) {
                const std::string& g = *groups[i];
                const size_t dash = g.find('-');
                if (dash == std::string::npos || !IsInteger(std::string_view(g).substr(0, dash))) {
                    Error(where + "group" + Id(i + 1) + " \"" + g + "\" is not <value>-<label>");
                }
            }
            if (row->key.empty()) Error(where + "empty key");
        }
    }

    void Items() {
        const auto& items = Dict<ItemSData>();
        for (int32_t id = 1; id <= GameStaticResource::kItemCount; ++id) {
            const ItemSData* row = items.Find(id);
            if (row == nullptr) Error("item: missing item " + Id(id));
            else if (row->name.find("{0}") == std::string::npos) Error("item " + Id(id) + ": name has no {0}");
        }
    }

    void Wheels() {
        for (const SpinWheelSData* row : Dict<SpinWheelSData>()) {
            if (row->reward_type < 1 || row->reward_type > GameStaticResource::kItemCount) Error("level_turntable " + Id(row->id) + ": unknown reward_type");
            if (!IsInteger(row->reward_count)) Error("level_turntable " + Id(row->id) + ": reward_count is not a number");
            if (row->weights <= 0) Error("level_turntable " + Id(row->id) + ": weights must be positive");
        }
        for (const char* type : {"1", "2"}) {
            const WrapSpinWheelDatas* g = data.SpinWheelDatasDic.Find(type);
            if (g == nullptr || g->allWeights <= 0) Error(std::string("level_turntable: wheel ") + type + " has no weight");
        }
        for (const GuardSushiSpinWheelSData* row : Dict<GuardSushiSpinWheelSData>()) {
            if (row->reward_type < 1 || row->reward_type > GameStaticResource::kItemCount) Error("guardshusi_turntable " + Id(row->id) + ": unknown reward_type");
            if (!IsInteger(row->reward_count)) Error("guardshusi_turntable " + Id(row->id) + ": reward_count is not a number");
        }
        if (data.WrapGuardSushiSpinWheelData.allWeights <= 0) Error("guardshusi_turntable: the weights sum to 0");
        const auto& rewards = Dict<GuardGameOverRewardData>();
        if (rewards.Count() < 4) Error("guardshusi_reward: needs the four result rows");
        for (const GuardGameOverRewardData* row : rewards) {
            if (!IsInteger(row->reward_count)) Error("guardshusi_reward: reward_count \"" + row->reward_count + "\" is not a number");
        }
    }

    void Translations() {
        const auto* lang = data.getDict<LanguageSData>();
        std::set<std::string> known;
        if (lang != nullptr) {
            for (const LanguageSData* row : *lang) known.insert(row->en);
        }
        std::set<std::string> shown;
        for (const BuildingSData* r : Dict<BuildingSData>()) shown.insert(r->title);
        for (const TaskSData* r : Dict<TaskSData>()) shown.insert(r->title);
        for (const AchievementSData* r : Dict<AchievementSData>()) shown.insert(r->title);
        for (const ItemSData* r : Dict<ItemSData>()) shown.insert(r->name);
        for (const BuffSData* r : Dict<BuffSData>()) shown.insert(r->title);
        for (const SpinWheelSData* r : Dict<SpinWheelSData>()) shown.insert(r->reward_text);
        for (const GuardSushiSpinWheelSData* r : Dict<GuardSushiSpinWheelSData>()) shown.insert(r->reward_text);
        for (const std::string& text : shown) {
            if (known.count(text) != 0) continue;
            if (missingLanguageTable) Warn("Launguage: no row for \"" + text + "\"");
            else Error("Launguage: no row for \"" + text + "\"");
        }
        // The English column is what an English game shows, so it must not be Chinese or Japanese; a
        // language's own name (the same in every column) is the one exception.
        if (lang != nullptr) {
            for (const LanguageSData* row : *lang) {
                if (!HasHanOrKana(row->en)) continue;
                bool same = true;
                for (const std::string* cell : {&row->de, &row->es, &row->fr, &row->id, &row->jp, &row->kr, &row->pt,
                                                &row->ru, &row->th, &row->vi})
                    same = same && *cell == row->en;
                if (!same) Error("Launguage: the English text \"" + row->en + "\" is not in English");
            }
        }
        for (const CodeReference& ref : opt.code.texts) {
            if (known.count(ref.text) != 0) continue;
            const std::string line = "Launguage: no row for \"" + ref.text + "\", shown by " + ref.where;
            if (missingLanguageTable) Warn(line);
            else Error(line);
        }
    }

    void Sprites() {
        int missing = 0;
        for (const std::string& path : DataChecker::SpritePaths(data)) {
            if (eng::Resources::Exists(path)) continue;
            ++missing;
            if (opt.requireArt) Error("missing picture " + path);
            else Warn("missing picture " + path);
        }
        (void)missing;
        std::set<std::string> seen;
        for (const CodeReference& ref : opt.code.paths) {
            if (!seen.insert(ref.text).second) continue;
            const bool sound = ref.text.rfind("Audio/", 0) == 0;
            const bool found = sound ? eng::Resources::FindAudio(ref.text).has_value() : eng::Resources::Exists(ref.text);
            if (found) continue;
            const std::string line = std::string(sound ? "missing sound " : "missing picture ") + ref.text + ", named by " + ref.where;
            if (opt.requireArt) Error(line);
            else Warn(line);
        }
    }

public:
    bool missingLanguageTable = false;

private:
    const KelpStaticDataManager& data;
    const DataCheckOptions& opt;
    DataCheckResult& res;
};

thread_local bool t_languageStubbed = false;

}  // namespace

std::vector<std::string> DataChecker::SpritePaths(const KelpStaticDataManager& data) {
    std::set<std::string> paths;
    if (const auto* b = data.getDict<BuildingSData>()) {
        for (const BuildingSData* r : *b) paths.insert(StaticDataExtensions::IconPath(*r));
    }
    if (const auto* t = data.getDict<TaskSData>()) {
        for (const TaskSData* r : *t) paths.insert(StaticDataExtensions::IconPath(*r));
    }
    if (const auto* p = data.getDict<PostcardSData>()) {
        for (const PostcardSData* r : *p) paths.insert(StaticDataExtensions::IconPath(*r));
    }
    // Achievement and quest icons sit with the task icons; wheel icons with the item pictures.
    if (const auto* a = data.getDict<AchievementSData>()) {
        for (const AchievementSData* r : *a) paths.insert("Sprites/Task/" + r->icon);
    }
    if (const auto* q = data.getDict<QuestSData>()) {
        for (const QuestSData* r : *q) paths.insert("Sprites/Task/" + r->icon);
    }
    if (const auto* w = data.getDict<SpinWheelSData>()) {
        for (const SpinWheelSData* r : *w) paths.insert("Sprites/Items/" + r->icon);
    }
    for (int32_t id = 1; id <= GameStaticResource::kItemCount; ++id) paths.insert(GameStaticResource::ItemSpritePath(id));
    for (const CityInfo& city : kCities) {
        paths.insert(StaticDataExtensions::BackgroundPath(city.name));
        paths.insert(StaticDataExtensions::BackgroundPath(std::string(city.name) + "Rebuild"));
        paths.insert(StaticDataExtensions::WelcomePath(city.name));
    }
    return {paths.begin(), paths.end()};
}

void DataChecker::Check(const KelpStaticDataManager& data, const DataCheckOptions& options, DataCheckResult& result) {
    Checker c(data, options, result);
    c.missingLanguageTable = t_languageStubbed;
    c.Run();
}

DataCheckResult DataChecker::Run(const DataCheckOptions& options) {
    DataCheckResult result;
    // Until the translation table ships, stand in an empty one so that the other tables are still checked.
    bool stubbed = false;
    if (!StaticDataManager::LoadText("CSV/Launguage")) {
        stubbed = true;
        result.warnings.push_back("Launguage: the translation table is missing; translations are not checked");
    }
    std::unique_ptr<KelpStaticDataManager> data;
    {
        struct Restore {
            ~Restore() { StaticDataManager::SetTextLoader(nullptr); }
        };
        std::optional<Restore> restore;
        if (stubbed) {
            restore.emplace();
            StaticDataManager::SetTextLoader([](std::string_view path) -> std::optional<std::string> {
                if (path == "CSV/Launguage") {
                    return std::string("en,de,es,fr,id,jp,kr,pt,ru,th,twhk,vi\n") +
                           "string,string,string,string,string,string,string,string,string,string,string,string\n-\n,\n";
                }
                return eng::Resources::LoadText(path);
            });
        }
        try {
            data = std::make_unique<KelpStaticDataManager>();
        } catch (const CSV::TableLoadError& e) {
            result.errors.push_back(e.what());
            return result;
        }
    }
    t_languageStubbed = stubbed;
    Check(*data, options, result);
    t_languageStubbed = false;
    return result;
}

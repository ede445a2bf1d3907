#include "game/goals/CollectionManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Random.h"
#include "game/board/CityManager.h"
#include "game/core/EventArgs.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/StringFormat.h"
#include "game/data/GameRecords.h"
#include "game/data/StaticDataManager.h"
#include "game/goals/GoalStore.h"
#include "game/goals/GoalsLinks.h"
#include "game/services/UsageAnalytics.h"

namespace {
constexpr const char* kTag = "Collection";

template <class T>
const T* Find(int32_t id) {
    const StaticDataManager* tables = StaticDataManager::Main();
    const DataDict<T>* dict = tables ? tables->getDict<T>() : nullptr;
    return dict ? dict->Find(id) : nullptr;
}
}  // namespace

CollectionManager::CollectionManager() { Subscribe(); }

void CollectionManager::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    EventManager::Instance().AddEventListener(EventDefine::GetCollection, this, &CollectionManager::OnCollectionGet);
    EventManager::Instance().AddEventListener(EventDefine::CityChange, this, &CollectionManager::OnCityChange);
}

void CollectionManager::Dispose() {
    if (!subscribed_) return;
    subscribed_ = false;
    EventManager::Instance().RemoveEventListener(EventDefine::GetCollection, this, &CollectionManager::OnCollectionGet);
    EventManager::Instance().RemoveEventListener(EventDefine::CityChange, this, &CollectionManager::OnCityChange);
}

const PostcardGroupSData* CollectionManager::GroupRow(int32_t id) { return Find<PostcardGroupSData>(id); }
const BuffSData* CollectionManager::BuffRow(int32_t id) { return Find<BuffSData>(id); }

std::string CollectionManager::OwnedKey(int32_t id) {
    return StringFormat("{0}_collection_{1}", CityManager::Instance().currentCityName(), id);
}
std::string CollectionManager::NewKey(int32_t id) {
    return StringFormat("{0}_col_new_{1}", CityManager::Instance().currentCityName(), id);
}

void CollectionManager::Init() {
    Subscribe();
    InitCollections();
    if (!inited_) UsageAnalytics::Record("Marivane_PostCard_Count", PostCardCount());
    inited_ = true;
}

void CollectionManager::InitCollections() {
    collections.clear();
    buffEnable.clear();
    const StaticDataManager* tables = StaticDataManager::Main();
    const DataDict<PostcardSData>* dict = tables ? tables->getDict<PostcardSData>() : nullptr;
    if (!dict) return;
    const std::string& city = CityManager::Instance().currentCityName();
    for (const PostcardSData* card : dict->Rows()) {
        if (card->city != city) continue;
        auto it = std::find_if(collections.begin(), collections.end(), [&](const auto& g) { return g.first == card->group; });
        if (it == collections.end()) {
            collections.emplace_back(card->group, std::vector<const PostcardSData*>{});
            buffEnable[card->group] = false;
            it = collections.end() - 1;
        }
        it->second.push_back(card);
        if (!hasNew && IsPostcartGot(card->id) && IsPostcartNew(card->id)) hasNew = true;
    }
    CheckBuff();
}

bool CollectionManager::IsFullCollect(int32_t groupId) const {
    const auto* cards = GetGroup(groupId);
    if (!cards || cards->empty()) return false;
    for (const PostcardSData* c : *cards)
        if (!IsPostcartGot(c->id)) return false;
    return true;
}

const std::vector<const PostcardSData*>* CollectionManager::GetGroup(int32_t groupId) const {
    for (const auto& [id, cards] : collections)
        if (id == groupId) return &cards;
    return nullptr;
}

void CollectionManager::CheckBuff() {
    for (const auto& [groupId, cards] : collections) {
        const bool full = IsFullCollect(groupId);
        if (full && !buffEnable[groupId]) {
            // A group or buff without a row grants nothing.
            const PostcardGroupSData* group = GroupRow(groupId);
            const BuffSData* buff = group ? BuffRow(group->buff) : nullptr;
            if (!buff) {
                eng::Log::Error(kTag, "group " + std::to_string(groupId) + " has no group or buff row; nothing granted");
            } else {
                granted[buff->id] = buff;
                GoalsLinks::Current().AddBuff(*buff);
            }
        }
        buffEnable[groupId] = full;
    }
}

const PostcardSData* CollectionManager::GetRandomCollection() const {
    if (collections.empty()) return nullptr;
    const auto& group = collections[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(collections.size())))];
    if (group.second.empty()) return nullptr;
    return group.second[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(group.second.size())))];
}

bool CollectionManager::IsPostcartGot(int32_t id) const { return GoalStore::Flag(OwnedKey(id)); }
bool CollectionManager::IsPostcartNew(int32_t id) const { return GoalStore::Int(NewKey(id), 0, 1, 1) == 1; }
void CollectionManager::SetPostcartOld(int32_t id) { PersistenDataHelper::SetInt(NewKey(id), 0); }

bool CollectionManager::IsPostcardFull() const {
    if (buffEnable.empty()) return true;
    return buffEnable.begin()->second;
}

int32_t CollectionManager::PostCardCount() const {
    if (IsPostcardFull()) return 10;
    int32_t n = 0;
    for (const auto& [groupId, cards] : collections)
        if (IsPostcartGot(groupId)) ++n;
    return n;
}

int32_t CollectionManager::OwnedCount() const {
    int32_t n = 0;
    for (const auto& [groupId, cards] : collections)
        for (const PostcardSData* c : cards) n += IsPostcartGot(c->id) ? 1 : 0;
    return n;
}

float CollectionManager::IncomeBuff() const {
    float sum = 0;
    for (const auto& [id, buff] : granted)
        if (buff->buffType == "Increace") sum += buff->effect;
    return sum;
}

void CollectionManager::OnCollectionGet(void*, EventArgs* args) {
    auto* a = dynamic_cast<GetCollectionArgs*>(args);
    if (!a || !a->data || IsPostcartGot(a->data->id)) return;
    hasNew = true;
    PersistenDataHelper::SetInt(OwnedKey(a->data->id), 1);
    CheckBuff();
}

void CollectionManager::OnCityChange(void*, EventArgs*) {
    // The buff manager clears its buffs on the same event; grant the new city's groups after it, at the
    // end of the frame, so they survive the switch (and a rebuild).
    collections.clear();
    buffEnable.clear();
    granted.clear();
    if (eng::Engine* e = eng::Engine::Current()) e->AtEndOfFrame([] {
        if (CollectionManager::HasInstance()) CollectionManager::Instance().InitCollections();
    });
    else InitCollections();
}

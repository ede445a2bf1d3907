#pragma once
// Puts new houses on the board. The chest button below the board fills on a timer; when it is full a
// chest lands in the first free tank. The spawner decides ahead what the next chest is (a normal chest of
// the spawn level, or a mystery chest) and shows it on the button, turns time spent away into chests,
// drains the houses won while the board was full, and is the one way other features place houses.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/board/BoardTypes.h"

namespace eng {
class Node;
class Text;
class UiImage;
}  // namespace eng
struct BuildingSData;
struct EventArgs;
class HouseSpawnerBoard;

class HouseSpawner : public eng::Component {
public:
    static HouseSpawner* instance;

    static constexpr float kDefaultChestInterval = 10.f;
    static constexpr float kFasterBoxInterval = 5.f;
    static constexpr float kSpawnAt = 0.5f;  // the chest lands when this many seconds are left
    static constexpr int32_t kMysteryFromDiscover = 5;
    static constexpr int32_t kMinMysteryLevel = 3;
    static constexpr int32_t kMaxBoardSlots = 24;  // more open tanks than this: the board cannot grow
    static constexpr const char* kFirstMysteryKey = "is_first_mystery_box";

    float timeToSpawnNewChest = kDefaultChestInterval;
    float timer = kDefaultChestInterval;
    // How long the running wait for the next chest is: the chest fill shows the part of it gone.
    float waitLength = kDefaultChestInterval;
    int32_t level = 1;
    bool isNextMystery = false;
    bool isNextGoldenEgg = false;
    bool isGridFull = false;

    eng::Handle<eng::Text> timerText;
    eng::Handle<eng::Node> chest;
    eng::Handle<eng::UiImage> chestBG;
    eng::Handle<eng::UiImage> chestFill;
    eng::Handle<eng::Node> fullText;
    eng::Handle<eng::Node> countDownText;

    // The board it places on (the main scene installs MergeManager's; tests a fake).
    std::shared_ptr<HouseSpawnerBoard> board;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // Places one chest. buildingId 0 asks for a house of the current level. False when nothing was placed.
    bool SpawnNewHouseDirect(int32_t buildingId, ChestType chestType, StatisticSource statisticSource,
                             SpawnSource source);
    void SpawnFreeNewHouse();
    // One mystery chest of the mystery level.
    void BuffSpawnNewHouse();
    // One chest as the timer would place it, mystery by chance.
    void SpawnNewHouse();
    void SpawnHouse(int count);
    bool HasFreeSlot() const;
    bool GetGridFull() const { return isGridFull; }
    void CheckGridState();
    void OnClickChest();

    int32_t GetMysterySpawnLevel();
    static int32_t GetBuildingIdByLevel(int32_t level);
    // The current city's row at a level; a stand-alone placeholder row when the table has none.
    static const BuildingSData& GetBuildingByLevel(int32_t level);

    // Decides the next timed chest and its level.
    void CheckNextNewHouse();
    void UpdateChestLevel();
    void UpdateBottomChest();
    // Time away turned into chests (after a second's wait).
    eng::Routine CheckShouldSpawnHouse(int64_t seconds);
    // Chests that `seconds` away are worth on a board with `freeSlots` free tanks.
    int32_t CatchUpCount(int64_t seconds, int32_t freeSlots) const;
    float ChestInterval() const;

private:
    void OnReOpenGame(void* sender, EventArgs* args);
    void OnCityChange(void* sender, EventArgs* args);
    void OnBoardChanged(void* sender, EventArgs* args);
    bool DrawMysteryChance() const;
    int32_t NextLevelFor(int32_t base) const;
    void SetCountdownText(const std::string& text);
    void RefreshMoreSlotHint();
    eng::Routine AfterCityChange();
    eng::Routine Pulse();

    eng::RoutineId pulse_ = 0;
};

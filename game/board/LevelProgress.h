#pragma once
// Experience, player levels and which tanks are open. Merges and chest openings add experience; each
// level-up to 20 opens one more tank. The tanks whose levelToUnlock is at most the grid level are open,
// those one level above are the locked AD tanks a video can open early, the rest are hidden. The board
// is zoomed so that the rows in use fill the screen.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Text;
class UiImage;
}  // namespace eng
struct EventArgs;
class HouseSpawnerBoard;

class LevelProgress : public eng::Component {
public:
    static LevelProgress* instance;

    static constexpr int MAX_ROW = 6;
    static constexpr const char* levelString = "Lv.{0}";
    static constexpr int32_t kLastSlotLevel = 20;
    static constexpr const char* kADGridKey = "LEVLE_AD_GRID";
    static constexpr const char* kOldADGridKey = "CityLEVLE_AD_GRID";

    int32_t currentLevel = 1;
    int64_t currentXP = 0;
    int64_t allXP = 0;
    int32_t _ADLevel = -1;
    int32_t gridCount = 0;

    eng::Handle<eng::Text> levelText;
    eng::Handle<eng::UiImage> fillImage;
    eng::Handle<eng::UiImage> fillBar2;
    float x0 = 0, y0 = 0;

    static constexpr std::array<float, 6> slotViewSize{1.6666666f, 1.4285715f, 1.25f, 1.25f, 1.f, 1.f};
    static constexpr std::array<float, 6> slotOffsetX{0, 45, 0, 0, 0, 0};
    static constexpr std::array<int32_t, 6> levelRange{1, 2, 5, 8, 12, 16};
    static constexpr std::array<int32_t, 6> bottomGridHidden{3, 2, 2, 1, 1, 0};

    std::shared_ptr<HouseSpawnerBoard> board;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void Init();
    void AddXP(int32_t exp);
    void LevelUp();
    void SetUpBoard();
    static int64_t CalculateXpToNextLevel(int32_t level);
    static int64_t getTotalExpByLevel(int32_t level);
    int32_t GetGridLevel();
    int32_t GetGridCount();
    // Opens the AD tank (a video or a reward paid for it).
    void SetGridLevelUp();
    void ResetADLevelWhenRebuild();
    // The zoom row for G = grid level + 1.
    static int ZoomIndex(int32_t g);

    int32_t GetADLevel();
    void SetADLevel(int32_t level);
    static std::string ADGridKey(const std::string& cityName) { return cityName + kADGridKey; }

private:
    void OnCityChange(void* sender, EventArgs* args);
    void ShowBars();
    // "Lv.{0}" in the player's language, again whenever the language changes.
    void ShowLevel();
    bool positionRemembered_ = false;
    unsigned language_ = 0;
};

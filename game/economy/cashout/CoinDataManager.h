#pragma once
// The cash value of players who came from a paid campaign: raised by merges along a curve per play day,
// held below a ceiling between 9.3 and 9.9 drawn once per player. Nothing to do with the game's coins.
// The component's node is named "CoinDataManager"; the web bridge finds the ledger through it.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {
class Text;
}
struct EventArgs;
class GainGoldUI;

class CoinDataManager : public eng::Component {
public:
    static constexpr const char* kNodeName = "CoinDataManager";
    static constexpr const char* kPlayerUserCoinData = "kPlayerUserCoinData";
    static constexpr const char* kUserPlayDayIndex = "kUserPlayDayIndex";
    static constexpr const char* kUserLTMAXValue = "kUserLTMAXValue";
    static constexpr const char* klastOpenAppDate = "klastOpenAppDate";
    static constexpr float kMaxStored = 1000000.0f;

    // The ledger of the scene (the web pages read and credit it through game/main).
    static inline CoinDataManager* instance = nullptr;
    float currentCoinCount = 0;
    float currentMaxCoinValue = 0;
    int32_t currentDayIndex = 0;
    eng::Handle<eng::Text> coinText;
    eng::Handle<GainGoldUI> gainGoldUI;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    void addCoinCount(float value, bool openWindow);
    static bool hit100PercentRate(int percentRate);
    static bool maxOrEqual(float a, float b);
    static bool Approximately(float a, float b);
    // The amount a merge of a house of `level` earns now ("isNew": a level first reached since the rebuild).
    float MergeAmount(int32_t level, bool isNew);
    void OnMerge(int32_t level, bool isNew);

    void updateMaxCoinValue();
    void updateDayIndex();
    // The stored value: a value that is not finite or below 0 reads as 0.
    static float StoredValue();
    static std::string Format(float v);

private:
    void OnMergeHouse(void* sender, EventArgs* args);
    void ShowValue();
};

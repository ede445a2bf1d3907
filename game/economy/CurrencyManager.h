#pragma once
// The coin balance of the current city. Every credit goes through AddCoins, which applies the income
// multiplier (1 + 0.1 per rebuild + the permanent income buff); every spend through SubCoins, after the
// caller checked the balance. The balance is stored as decimal text under city name + "COINS" on every
// change; the store is flushed at most every 5 s (with the autosave), when the app pauses and when it
// quits, and each flush writes a changed city record in the same transaction.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

struct EventArgs;

class CurrencyManager : public eng::Component {
public:
    static CurrencyManager* instance;

    static constexpr const char* kFirstStartCoins = "600";
    static constexpr const char* kNewCityCoins = "500";

    int64_t coins = 0;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Credits n raw coins times the income multiplier, saturating at the int64 limit.
    void AddCoins(int64_t n);
    // coins - n; callers check that the player can afford it.
    void SubCoins(int64_t n);
    void ResetCoins();

    // The multiplier AddCoins applies in this city now.
    static float IncomeFactor();
    // The credited amount for n raw coins (float32 product truncated toward zero).
    static int64_t ApplyIncomeFactor(int64_t n);
    // Short number text: 999, 1.00K, 12.3K, 123K, 1.23M ... 9.22Qi; below 1000 (negatives too) plain.
    static std::string GetSuffix(int64_t num);

    static std::string CoinsKey(const std::string& cityName);
    // Reads a city's stored balance, 0..int64 max; text that is not a whole number gives the default and
    // is kept under CoinsKey + "_UNREADABLE", a negative balance reads 0 (both logged).
    static int64_t ReadCoins(const std::string& cityName, const char* defaultText);
    // The rebuild step: the current city's balance back to 0, with or without a manager in the scene.
    static void ResetCurrentCityCoins();

private:
    void OnCityChange(void* sender, EventArgs* args);
    void Store();
    void Flush();

    bool dirty_ = false;
    float sinceFlush_ = 0;
};

#pragma once
// The state of one sushi-defence round, one per load of the "GuardSushi" scene: the sushi level and city
// it is played with, the chopstick pictures, and the counters the round reports into. The counters change
// only through the Update operations, and not at all once the round is over.
#include <cstdint>
#include <string>

#include "engine/render/Image.h"
#include "engine/scene/Component.h"

class GSDataManager : public eng::Component {
public:
    static inline GSDataManager* instance = nullptr;

    int32_t sushiLevel = 1;
    std::string sushiCity = "Shanghai";
    eng::SpritePtr projectileL, projectileR, projectileAdvL, projectileAdvR;

    int32_t killCount() const { return killCount_; }
    int32_t slipCount() const { return slipCount_; }
    int32_t gainBuffCount() const { return gainBuffCount_; }
    int32_t duration() const { return duration_; }
    bool isGameOver() const { return isGameOver_; }

    // `second` off the clock, which stops at 0.
    void UpdateDuration(int32_t second);
    void UpdateKillCount();
    void UpdateSlipCount();
    void UpdateGainBuffCount();
    // Freezes the counters.
    void SetGameOver() { isGameOver_ = true; }

    // The icon of the city's building of that level, or of its level-1 building when there is none.
    eng::SpritePtr GetSushiSprite(int32_t level) const;
    std::string GetSushiSpritePath(int32_t level) const;

    // Chopstick picture paths.
    static constexpr const char* kStickL = "Sprites/Sushi/chopstick_l";
    static constexpr const char* kStickR = "Sprites/Sushi/chopstick_r";
    static constexpr const char* kStickAdvL = "Sprites/Sushi/chopstick_adv_l";
    static constexpr const char* kStickAdvR = "Sprites/Sushi/chopstick_adv_r";

    void Awake() override;
    void OnDestroy() override;

private:
    int32_t killCount_ = 0;
    int32_t slipCount_ = 0;
    int32_t gainBuffCount_ = 0;
    int32_t duration_ = 30;
    bool isGameOver_ = false;
};

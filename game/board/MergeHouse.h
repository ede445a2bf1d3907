#pragma once
// The view of one Building on the board: the chest or the house with its level badge. It opens chests,
// produces coins every 2.5 seconds once open, lights up as a merge target while a house of its level is
// dragged, and follows spawn-level changes. The Building is shared with the city record.
#include <array>
#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/Building.h"

struct EventArgs;
class ItemSlot;

// What the event bus carries as "the house" (OpenHouseArgs, BeginDragArgs, MergeHouseArg).
class House : public eng::Component {};

class MergeHouse final : public House, public eng::IPointerClickHandler {
public:
    static constexpr float kProductionInterval = 2.5f;
    static constexpr float kLabelSeconds = 0.6f;
    static constexpr float kLabelRise = -24.f;  // the payout label floats up this far

    BuildingPtr building;
    bool isUnpacked = false;
    float productionTimer = 0;
    float timeToProduceCoins = kProductionInterval;

    // View parts, filled by the template.
    eng::Handle<eng::Node> unpackedObject, chestObject, eggObject, chestOpenEffect, wireframeImage, productionAnimation;
    eng::Handle<eng::UiImage> houseImage, chestImage, lvlImage;
    eng::Handle<eng::Text> lvlText, productionText;
    eng::Handle<eng::Animator> buildingAnimator;
    std::array<std::string, 2> spritesWireframe{"Sprites/GameScreen/tank_highlight", "Sprites/GameScreen/tank_highlight"};

    int32_t id() const { return building ? building->id : -1; }
    int32_t buildingLevel() const;
    int32_t exp() const { return buildingLevel() - 1; }
    ChestType chestType() const { return building ? building->type : ChestType::normal; }
    const BuildingSData* staticData() const { return building ? building->staticData() : nullptr; }
    // The slot holding this view (null while it is on the drag layer).
    ItemSlot* slot() const;
    int32_t slotIndex() const;

    void Init(BuildingPtr b);
    void SetHouse();
    void OpenBoxAtInit(bool fromInit);
    void OnClick();
    bool LevelUp();
    bool LevelUpByOne();
    bool LevelUpUp();
    bool IsMaxMysteryLevel() const;
    int64_t GetProduction() const;

    // The amount of the last production tick (shown on the floating label).
    int64_t lastProduction() const { return lastProduction_; }
    bool highlighted() const;

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    void OnPointerClick(eng::PointerEventData& e) override;

private:
    void Produce();
    void MoveLabel(float dt);
    void OpenNow();
    void OnSpawnLevelChange(void* sender, EventArgs* args);
    void OnBeginDrag(void* sender, EventArgs* args);
    void OnEndDrag(void* sender, EventArgs* args);
    void DestroyGoldenGift(void* sender, EventArgs* args);
    void SetSprite(eng::UiImage* img, const std::string& path);

    bool subscribed_ = false;
    bool clickPending_ = false;
    int64_t lastProduction_ = 0;
    float labelTime_ = 0;
    bool labelShowing_ = false;
    eng::TweenHandle effectHide_;
    eng::TweenHandle wireframePulse_;
    std::string shownIcon_;
    std::string productionTextBuf_;
    eng::Vec2 labelRest_;
    bool labelRestSet_ = false;
};

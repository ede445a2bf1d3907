#pragma once
// One tank of the board: its index into the city's buildings, the level from which it is usable, and
// whether it is the locked tank that a reward video can open early (the AD slot). It builds its house
// view from the city data and takes the drops of dragged houses (move, swap, merge).
#include <array>
#include <cstdint>
#include <string>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

class MergeHouse;
struct EventArgs;

class ItemSlot : public eng::Component,
                 public eng::IDropHandler,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler,
                 public eng::IPointerClickHandler {
public:
    static constexpr const char* kMovingTag = "Moving";

    int32_t index = 0;
    int32_t levelToUnlock = 1;
    bool isADGrid = false;
    std::array<std::string, 2> gridSprite{"Sprites/GameScreen/tank_normal", "Sprites/GameScreen/tank_ad"};
    std::string lockedSprite = "Sprites/GameScreen/tank_locked";
    std::string MoreSlotTipsSprite = "Sprites/GameScreen/ic_grid_ad_unlock_tips";
    // The tank picture (scaled while a house hovers; the house view is a sibling of it).
    eng::Handle<eng::UiImage> picture;
    // The "more tanks" hint picture, shown by the hint animation.
    eng::Handle<eng::UiImage> tipsImage;

    // The house view in this slot: its first child carrying a MergeHouse.
    MergeHouse* item() const;
    bool IsMoving() const;
    void SetMoving(bool moving);

    void Init();
    bool IsEnable() const;
    void SetADGridState(bool adGrid);
    void SetGridSprite();
    void StartMoreSlotTipsAnim();
    void StopMoreSlotTipsAnim();
    bool moreSlotTipsRunning() const { return tipsRoutine_ != 0; }
    // Scales the tank picture (the hover and drag feedback).
    void ScalePicture(float to, float duration, eng::Ease ease = eng::Ease::OutQuad);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnDrop(eng::PointerEventData& e) override;
    void OnPointerEnter(eng::PointerEventData& e) override;
    void OnPointerExit(eng::PointerEventData& e) override;
    void OnPointerClick(eng::PointerEventData& e) override;

private:
    void OnCityChange(void* sender, EventArgs* args);
    void Move(MergeHouse& dragged, ItemSlot& origin);
    void Swap(MergeHouse& dragged, MergeHouse& target, ItemSlot& origin);
    void Merge(MergeHouse& dragged, MergeHouse& target, ItemSlot& origin);
    eng::Routine MoreSlotTips();

    bool subscribed_ = false;
    bool tipsLoaded_ = false;
    eng::RoutineId tipsRoutine_ = 0;
    eng::TweenHandle tipsFade_;
};

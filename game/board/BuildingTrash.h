#pragma once
// The trash: a house dropped on it is sold for its level's base price. It grows while a house is held
// and shows the sale amount for a moment.
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Text.h"

struct EventArgs;

class BuildingTrash : public eng::Component, public eng::IDropHandler {
public:
    static constexpr float kLabelSeconds = 0.6f;

    eng::Handle<eng::Node> earnings;
    eng::Handle<eng::Text> earningsText;
    // The picture that grows while a house is held (the node itself when unset).
    eng::Handle<eng::Node> picture;

    int64_t lastSale() const { return lastSale_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnDrop(eng::PointerEventData& e) override;

private:
    void OnBeginDrag(void* sender, EventArgs* args);
    void OnEndDrag(void* sender, EventArgs* args);
    eng::Node* pic() const;
    eng::Routine ShowEarnings();

    bool subscribed_ = false;
    eng::RoutineId labelRoutine_ = 0;
    int64_t lastSale_ = 0;
};

// Slides the trash button out a little while a house is held.
class TrashMove : public eng::Component {
public:
    eng::Vec2 restPosition{0, 0};
    eng::Vec2 dragPosition{27, 0};
    static constexpr float kSeconds = 0.1f;

    void Start() override;
    void OnDestroy() override;

private:
    void OnBeginDrag(void* sender, EventArgs* args);
    void OnEndDrag(void* sender, EventArgs* args);
    bool subscribed_ = false;
};

#pragma once
// A behaviour attached to a node. The engine calls the hooks:
//   Awake        when the component is added (all Awakes of a built template or scene run before any
//                OnEnable of it)
//   OnEnable     each time it becomes enabled and its node active in the hierarchy
//   Start        once, just before its first Update (only once the node is active: a hidden dialog
//                starts when first shown)
//   Update(dt)   every frame while active and enabled; dt is the scaled frame time
//   OnDisable    when it stops being active and enabled (also before OnDestroy)
//   OnDestroy    when it or its node is destroyed
//   OnApplicationPause/Focus/Quit reach every awake component, shown or hidden.
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace eng {

class Node;
class Engine;
struct DrawContext;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    Node* node() const { return node_; }
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // Whether Update was found to do nothing (the component has none of its own).
    bool skipsUpdates() const { return noUpdate_; }

    // A component whose Update has nothing to do until something it watches changes may sleep: the
    // engine passes it over (it keeps its place in the update order) until Wake(), or until
    // WakeSleepers() wakes every sleeping component of the process for one more look.
    void Wake() { sleepEpoch_ = 0; }
    bool sleeping() const { return sleepEpoch_ == wakeEpoch_.load(std::memory_order_relaxed); }
    static void WakeSleepers();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component that does not override Update is taken off the engine's update list after its first one.
    virtual void Update(float /*dt*/) { noUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Called before the draw list is built, parents before children (layout groups, scalers).
    virtual void OnLayout() {}
    // Adds this component's draw commands (only for components that set drawsGraphics_).
    virtual void OnDraw(DrawContext& /*ctx*/) {}

    // Routines owned by this component; they end when it is destroyed or its node deactivated.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

protected:
    // Only from the component's own Update, once nothing is left to do there; whatever would give it work
    // again must call Wake().
    void Sleep() { sleepEpoch_ = wakeEpoch_.load(std::memory_order_relaxed); }

    bool drawsGraphics_ = false;
    bool wantsLayout_ = false;

private:
    friend class Node;
    friend class Engine;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledState_ = false;  // OnEnable called and not yet matched by OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;
    uint32_t sleepEpoch_ = 0;  // asleep while it equals wakeEpoch_
    static inline std::atomic<uint32_t> wakeEpoch_{1};
};

}  // namespace eng

#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

namespace eng {

Engine& Component::engine() const { return node_->engine(); }

void Component::WakeSleepers() {
    uint32_t next = wakeEpoch_.load(std::memory_order_relaxed) + 1;
    if (next == 0) next = 1;  // 0 is every awake component's mark
    wakeEpoch_.store(next, std::memory_order_relaxed);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (node_) node_->engine().TreeChanged();
    if (node_ && awoken_) node_->engine().RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled() && !(node_ && node_->activeInHierarchy())) {
        Log::Warn("Routine", "cannot start a routine on the inactive node \"" + (node_ ? node_->name : "") + "\"");
        return 0;
    }
    return node_->engine().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (node_) node_->engine().routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (node_) node_->engine().routines().StopOwner(this);
}

}  // namespace eng

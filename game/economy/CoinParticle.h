#pragma once
// The coin fly effect: a burst of coins from the emitter that, after half a second, is pulled into the
// coin icon. Each coin that arrives taps the haptics lightly and pulses the icon.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace eng {
class Node;
class ParticleEmitter;
}  // namespace eng

class CoinParticle : public eng::Component {
public:
    static CoinParticle* instance;

    static constexpr int kBurstCount = 20;
    static constexpr float kForceDelay = 0.5f;
    // Pull of the attractor once the coins have burst out (root units per second squared).
    static constexpr float kAttractorStrength = 3000.f;

    eng::Handle<eng::ParticleEmitter> particle;
    eng::Handle<eng::Node> coinIcon;
    int burstCount = kBurstCount;

    void Awake() override;
    void OnDestroy() override;

    void Play();
    // The burst from a point (root space): the button that paid, say.
    void PlayFrom(eng::Vec2 rootPosition);
    eng::Routine EnableForce();
    // A coin reached the counter.
    void OnParticleCollision();
    int arrivedCount() const { return arrived_; }

private:
    void Pulse();
    int arrived_ = 0;
};

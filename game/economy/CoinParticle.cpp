#include "game/economy/CoinParticle.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "game/economy/EconomyHooks.h"

CoinParticle* CoinParticle::instance = nullptr;

void CoinParticle::Awake() {
    instance = this;
    if (!particle) particle = node()->GetComponent<eng::ParticleEmitter>();
    if (!particle) {
        eng::ParticleEmitter* e = node()->AddComponent<eng::ParticleEmitter>();
        e->settings.sprite = eng::Resources::LoadSprite("Sprites/UI/coin");
        e->settings.size = 36;
        e->settings.speedMin = 300;
        e->settings.speedMax = 600;
        e->settings.lifetimeMin = 4;
        e->settings.lifetimeMax = 4;
        particle = e;
    }
    particle->Clear();
    particle->ClearAttractor();
    particle->attractorDelay = 0;  // the pull waits in EnableForce
    particle->onParticleArrived = [this](int) { OnParticleCollision(); };
}

void CoinParticle::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CoinParticle::Play() {
    eng::ParticleEmitter* e = particle.Get();
    if (!e) return;
    e->ClearAttractor();
    e->Burst(burstCount);
    StartRoutine(EnableForce());
}

void CoinParticle::PlayFrom(eng::Vec2 rootPosition) {
    node()->SetPosition(rootPosition);
    Play();
}

eng::Routine CoinParticle::EnableForce() {
    co_await eng::WaitSeconds(kForceDelay);
    eng::ParticleEmitter* e = particle.Get();
    if (!e) co_return;
    if (eng::Node* icon = coinIcon.Get()) e->SetAttractor(icon, kAttractorStrength);
    else e->SetAttractor(node()->position(), kAttractorStrength);
}

void CoinParticle::OnParticleCollision() {
    ++arrived_;
    EconomyHooks::LightHaptic();
    Pulse();
}

void CoinParticle::Pulse() {
    eng::Node* icon = coinIcon.Get();
    if (!icon) return;
    // Restart the pulse from rest: 1 -> 1.1 -> 1, twice.
    eng::Tweens().Kill(icon);
    icon->localScale = {1, 1};
    eng::Tweens().Scale(icon, 1.1f, 0.1f).SetLoops(2, eng::LoopType::Yoyo);
}

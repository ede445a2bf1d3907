#include "engine/anim/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/DrawContext.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"

namespace eng {

void ParticleEmitter::SetAttractor(Vec2 rootPosition, float strength) {
    attractorPoint_ = rootPosition;
    attractorNode_.Reset();
    attractorStrength = strength;
    hasAttractor_ = true;
}

void ParticleEmitter::SetAttractor(Node* target, float strength) {
    attractorNode_ = target;
    attractorStrength = strength;
    hasAttractor_ = target != nullptr;
}

void ParticleEmitter::ClearAttractor() {
    hasAttractor_ = false;
    attractorNode_.Reset();
}

bool ParticleEmitter::AttractorPosition(Vec2& out) const {
    if (!hasAttractor_ || attractorStrength <= 0) return false;
    if (attractorNode_.Expired()) return false;
    out = attractorNode_ ? attractorNode_->position() : attractorPoint_;
    return true;
}

void ParticleEmitter::Burst(int count) {
    if (count > 0) Wake();
    const Vec2 origin = node()->position();
    const float pi = 3.14159265358979f;
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float deg = settings.directionDeg + Random::Range(-0.5f, 0.5f) * settings.spreadDeg;
        const float speed = Random::Range(settings.speedMin, settings.speedMax);
        p.pos = origin;
        p.vel = {std::cos(deg * pi / 180) * speed, std::sin(deg * pi / 180) * speed};
        p.life = std::max(0.01f, Random::Range(settings.lifetimeMin, settings.lifetimeMax));
        p.index = nextIndex_++;
        p.alive = true;
        auto slot = std::find_if(particles_.begin(), particles_.end(), [](const Particle& q) { return !q.alive; });
        if (slot != particles_.end())
            *slot = p;
        else
            particles_.push_back(p);
    }
}

void ParticleEmitter::Clear() {
    for (auto& p : particles_) p.alive = false;
}

size_t ParticleEmitter::aliveCount() const {
    size_t n = 0;
    for (auto& p : particles_) n += p.alive ? 1 : 0;
    return n;
}

void ParticleEmitter::Update(float dt) {
    if (dt <= 0) return;
    Vec2 target;
    const bool attract = AttractorPosition(target);
    bool anyAlive = false;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        if (!p.alive) continue;
        p.age += dt;
        if (attract && p.age >= attractorDelay) {
            const Vec2 d = target - p.pos;
            const float dist = d.Length();
            if (dist <= arriveRadius) {
                p.alive = false;
                const int index = p.index;
                const Handle<ParticleEmitter> self(this);
                if (onParticleArrived) onParticleArrived(index);
                if (!self || !isActiveAndEnabled()) return;  // the callback may end us
                continue;
            }
            // Steer toward the attractor with a speed that grows with the time spent pulling.
            const float pull = attractorStrength * (p.age - attractorDelay + 0.1f);
            const Vec2 desired = d * (pull / dist);
            const float k = std::min(1.0f, 6.0f * dt);
            p.vel = p.vel + (desired - p.vel) * k;
            // Never step past the target.
            Vec2 step = p.vel * dt;
            if (step.Length() > dist) step = d;
            p.pos = p.pos + step;
            anyAlive = true;
            continue;
        }
        if (!attract && p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.vel.y += settings.gravity * dt;
        p.vel = p.vel * std::max(0.0f, 1.0f - settings.damping * dt);
        p.pos = p.pos + p.vel * dt;
        anyAlive = true;
    }
    if (!anyAlive) Sleep();  // until the next burst
}

void ParticleEmitter::OnDraw(DrawContext& ctx) {
    if (particles_.empty()) return;
    Node* root = node();
    while (root->parent()) root = root->parent();
    const Affine toScreen = engine().RootToScreen(root);
    const Vec2 s = toScreen.ScaleXY();
    const Image* pixels = settings.sprite ? settings.sprite->Pixels() : nullptr;
    if (!pixels && settings.sprite && settings.sprite->HasPicture()) return;  // picture not ready yet
    const bool hasImage = pixels != nullptr;
    Vec2 target;
    const bool attract = AttractorPosition(target);
    for (const Particle& p : particles_) {
        if (!p.alive) continue;
        float a = settings.color.a * ctx.alpha;
        if (settings.fadeOut && !attract) a *= std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f);
        if (a <= 0) continue;
        const Vec2 c = toScreen.Apply(p.pos);
        DrawCmd& cmd = ctx.list->cmds.emplace_back();
        cmd.rect = {c.x - settings.size * s.x * 0.5f, c.y - settings.size * s.y * 0.5f, settings.size * s.x, settings.size * s.y};
        cmd.pivot = c;
        cmd.color = {settings.color.r, settings.color.g, settings.color.b, a};
        cmd.clip = ctx.clip;
        cmd.clipRect = ctx.clipRect;
        if (hasImage) {
            cmd.kind = DrawCmd::Kind::Image;
            cmd.image = pixels;
            cmd.src = settings.sprite->region;
        }
    }
}

}  // namespace eng

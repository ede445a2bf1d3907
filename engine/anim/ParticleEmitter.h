#pragma once
// A small burst emitter. Particles fly out from the node's pivot in root space; with an attractor
// they home in on it (harder the longer they fly, so every particle arrives) and onParticleArrived is
// called once per particle that reaches it. Without one they fade and die at the end of their life.
#include <functional>
#include <vector>

#include "engine/render/Image.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {

class ParticleEmitter : public Component {
public:
    ParticleEmitter() { drawsGraphics_ = true; }

    struct Settings {
        float speedMin = 200, speedMax = 400;  // root units per second
        float lifetimeMin = 0.8f, lifetimeMax = 1.2f;
        float directionDeg = -90;  // -90: up the screen
        float spreadDeg = 360;     // full cone width
        float size = 24;
        Color color = Color::White();
        SpritePtr sprite;
        float gravity = 0;         // root units per second squared, downwards
        float damping = 2;         // velocity lost per second (fraction)
        bool fadeOut = true;
    };
    Settings settings;

    float attractorStrength = 0;  // root units per second squared; 0: no attractor
    float attractorDelay = 0.25f; // seconds of free flight before the pull
    float arriveRadius = 16;
    std::function<void(int index)> onParticleArrived;

    void SetAttractor(Vec2 rootPosition, float strength);
    // Follows the node while it lives.
    void SetAttractor(Node* target, float strength);
    void ClearAttractor();
    // Emits count particles at once.
    void Burst(int count);
    void Clear();
    size_t aliveCount() const;

    void Update(float dt) override;
    void OnDraw(DrawContext& ctx) override;

private:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1;
        int index = 0;
        bool alive = false;
    };
    bool AttractorPosition(Vec2& out) const;
    std::vector<Particle> particles_;
    Vec2 attractorPoint_;
    Handle<Node> attractorNode_;
    bool hasAttractor_ = false;
    int nextIndex_ = 0;
};

}  // namespace eng

#pragma once
// The red packet: while the red-packet style is 2 and "CanSpawnRedPacket" is 1, a packet drifts down the
// screen like the floating gifts, the first 30 seconds after the start and then 60 seconds after the last
// one left the screen. Tapping it puts it back and asks for the lucky-money dialog. Winning a lucky draw
// (the common reward's lottery item) brings the next packet at once.
//
// LuckyMoneyTips shows its tip for 3 seconds when "LuckyMoneyTips" is published and its type is 1.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/rewards/FloatingPath.h"

struct EventArgs;
namespace eng {
class Node;
}

class RedPacketManager : public eng::Component {
public:
    static inline RedPacketManager* Instance = nullptr;
    static constexpr const char* kCanSpawnKey = "CanSpawnRedPacket";
    static constexpr float kInterval = 60.0f;
    static constexpr float kFirstInterval = 30.0f;

    eng::Handle<eng::Node> giftRedPacket;
    FloatingPath::Points path{};
    float RED_PACKET_INTERVALS = kInterval;
    float pastTime = 0;
    bool isFirst = true;

    // "CanSpawnRedPacket" equals 1 (another stored value reads as off, is logged and rewritten as 0).
    static bool CanSpawnRedPacket();
    bool Floating() const { return floating_.Running(); }
    void OnPacketClick();

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void StartPacket();
    FloatingPath floating_;
};

class LuckyMoneyTips : public eng::Component {
public:
    static constexpr float kShowSeconds = 3.0f;
    int32_t Type = 1;
    eng::Handle<eng::Node> Tips;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

private:
    void OnTips(void* sender, EventArgs* args);
    float left_ = 0;
};

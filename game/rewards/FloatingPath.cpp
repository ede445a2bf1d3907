#include "game/rewards/FloatingPath.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"

void FloatingPath::Start(eng::Node* node, const Points& points, std::function<void()> onEnd) {
    Stop();
    if (!node) return;
    node_ = node;
    points_ = points;
    running_ = true;
    onEnd_ = std::move(onEnd);
    eng::TweenManager& tw = eng::Tweens();
    node->anchoredPosition = points.start;
    node->rotation = 0;
    node->SetActive(true);
    enter_ = tw.LocalMove(node, points.middleR, kEnterSeconds).SetEase(eng::Ease::Linear);
    sway_ = tw.To([node] { return node->anchoredPosition.x; }, [node](const float& x) { node->anchoredPosition.x = x; },
                  points.middleL.x, 2.0f)
                .SetTarget(node)
                .SetDelay(kEnterSeconds)
                .SetEase(eng::Ease::InOutQuad)
                .SetLoops(-1, eng::LoopType::Yoyo);
    tilt_ = tw.Rotate(node, -10.0f, 0.5f).SetDelay(kEnterSeconds);
    rock_ = tw.Rotate(node, 10.0f, 1.0f).SetDelay(2.0f).SetLoops(-1, eng::LoopType::Yoyo);
    sink_ = tw.To([node] { return node->anchoredPosition.y; }, [node](const float& y) { node->anchoredPosition.y = y; },
                  points.bottom.y, kSinkSeconds)
                .SetTarget(node)
                .SetDelay(kEnterSeconds)
                .SetEase(eng::Ease::Linear)
                .OnComplete([this] {
                    std::function<void()> then = std::move(onEnd_);  // a new Start from it sets its own
                    Stop();
                    if (then) then();
                });
}

void FloatingPath::Stop() {
    for (eng::TweenHandle* t : {&enter_, &sway_, &tilt_, &rock_, &sink_}) {
        t->Kill();
        *t = {};
    }
    if (node_ && running_) {
        node_->anchoredPosition = points_.start;
        node_->rotation = 0;
    }
    running_ = false;
    onEnd_ = nullptr;
}

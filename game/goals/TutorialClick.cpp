#include "game/goals/TutorialClick.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "game/goals/TutorialNewManager.h"

void TutorialClick::Awake() {
    eng::Button* b = node()->GetComponent<eng::Button>();
    if (!b) return;
    button_ = b;
    eng::Handle<TutorialClick> self(this);
    listener_ = b->onClick.AddListener([self] {
        if (TutorialClick* c = self.Get()) c->OnClick();
    });
}

void TutorialClick::AddClick(std::function<void()> action) {
    if (eng::Button* b = button_.Get()) extra_.push_back(b->onClick.AddListener(std::move(action)));
}

void TutorialClick::OnClick() {
    if (fired_) return;
    fired_ = true;
    engine().Destroy(this);
    if (TutorialNewManager* m = TutorialNewManager::instance) m->Next();
}

void TutorialClick::OnDestroy() {
    if (eng::Button* b = button_.Get()) {
        b->onClick.RemoveListener(listener_);
        for (int id : extra_) b->onClick.RemoveListener(id);
    }
    button_.Reset();
}

#pragma once
// Small helpers shared by the engine core tests.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"

namespace coretest {

using Journal = std::vector<std::string>;

// Writes every hook it receives into a journal as "<id>:<Hook>".
class Recorder : public eng::Component {
public:
    Recorder(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update(float) override {
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }
    bool logUpdates = false;

private:
    void Note(const char* hook) { j_->push_back(id_ + ":" + hook); }
    Journal* j_;
    std::string id_;
};

// A 720 x 1280 canvas root named "Canvas".
inline eng::Node* MakeCanvas(eng::Engine& e, const char* name = "Canvas") {
    eng::Node* c = e.CreateNode(name);
    c->AddComponent<eng::Canvas>();
    return c;
}

// A node of the given rect (top-left corner and size, reference units) under a canvas-spanning parent.
inline eng::Node* MakeBox(eng::Node* parent, const char* name, eng::Rect r) {
    eng::Node* n = parent->CreateChild(name);
    n->anchorMin = n->anchorMax = {0, 0};
    n->pivot = {0, 0};
    n->anchoredPosition = {r.x, r.y};
    n->sizeDelta = {r.w, r.h};
    return n;
}

}  // namespace coretest

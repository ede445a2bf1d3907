#pragma once
// Lifts a scene object onto the tutorial layer so it alone stays bright and usable above the mask, and
// puts it back exactly where it was: parent, place among its siblings, anchors, pivot, position, size and
// scale. While it is away an empty stand-in with the same name and layout keeps its place at home, so
// layouts around it do not move and its home path still leads to the spot where it is drawn.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace eng {
class Node;
}

class TutorialLift {
public:
    struct Entry {
        eng::Handle<eng::Node> node;
        eng::Handle<eng::Node> homeParent;
        eng::Handle<eng::Node> standIn;
        int siblingIndex = 0;
        eng::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, localScale;
        std::string homePath;
    };

    // Moves the node under `layer`, keeping its place on screen; lifting a node twice does nothing.
    // False when the node or the layer is missing.
    bool Lift(eng::Node* node, eng::Node* layer);
    // Every lifted node goes home (one whose home is gone is destroyed with it).
    void PutAllHome();
    bool IsLifted(const eng::Node* node) const;
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

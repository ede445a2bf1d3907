#include "game/goals/TutorialLift.h"

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"

bool TutorialLift::Lift(eng::Node* node, eng::Node* layer) {
    if (!node || !layer || node->destroyed() || layer->destroyed()) return false;
    if (IsLifted(node)) return true;
    eng::Node* parent = node->parent();
    // A root node has no home to return to, so it is refused.
    if (!parent) return false;
    // Recorded before SetParent, which changes the layout values to keep the node in place on
    // screen.
    Entry e;
    e.node = node;
    e.homeParent = parent;
    e.siblingIndex = node->GetSiblingIndex();
    e.anchorMin = node->anchorMin;
    e.anchorMax = node->anchorMax;
    e.pivot = node->pivot;
    e.anchoredPosition = node->anchoredPosition;
    e.sizeDelta = node->sizeDelta;
    e.localScale = node->localScale;
    e.homePath = node->Path();

    eng::Node* stand = parent->CreateChild(node->name);
    stand->anchorMin = node->anchorMin;
    stand->anchorMax = node->anchorMax;
    stand->pivot = node->pivot;
    stand->anchoredPosition = node->anchoredPosition;
    stand->sizeDelta = node->sizeDelta;
    stand->localScale = node->localScale;
    stand->rotation = node->rotation;
    stand->SetSiblingIndex(e.siblingIndex);
    e.standIn = stand;

    node->SetParent(layer, true);
    entries_.push_back(std::move(e));
    return true;
}

void TutorialLift::PutAllHome() {
    // Last lifted first, so nodes lifted from one parent get their own places back.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Entry& e = *it;
        eng::Node* n = e.node.Get();
        eng::Node* home = e.homeParent.Get();
        if (eng::Node* stand = e.standIn.Get()) stand->engine().Destroy(stand);
        if (!n || n->destroyed()) continue;
        if (!home || home->destroyed()) {
            // A screen that rebuilds its rows (the shop after its tutorial buy) takes the row away.
            eng::Log::Info("Tutorial", "the home of " + e.homePath + " is gone; the lifted object goes with it");
            n->engine().Destroy(n);
            continue;
        }
        // The parent comes first, since the sibling index and the anchors relate to it. Restoring
        // the layout also drops any shift made while lifted.
        n->SetParent(home, false);
        n->SetSiblingIndex(e.siblingIndex);
        n->anchorMin = e.anchorMin;
        n->anchorMax = e.anchorMax;
        n->pivot = e.pivot;
        n->anchoredPosition = e.anchoredPosition;
        n->sizeDelta = e.sizeDelta;
        n->localScale = e.localScale;
    }
    entries_.clear();
}

bool TutorialLift::IsLifted(const eng::Node* node) const {
    for (const Entry& e : entries_)
        if (e.node.Get() == node) return true;
    return false;
}

#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace eng {

Node::~Node() = default;

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_ || n->destroyed_) return false;
    return !destroyed_ && scene_ != nullptr;
}

void Node::SetActive(bool active) {
    if (active_ == active || destroyed_) return;
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    active_ = active;
    engine_->ShownChanged();
    // Under a hidden parent (or out of every scene) the subtree is in no list either way.
    if (parentActive && scene_ && engine_->RefreshSubtree(this, !active)) engine_->ListsChanged();
}

Node* Node::CreateChild(std::string childName) { return engine_->CreateNode(std::move(childName), this); }

int Node::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    if (!scene_) return;
    auto& list = parent_ ? parent_->children_ : scene_->roots;
    const int from = GetSiblingIndex();
    if (from < 0) return;
    const int last = static_cast<int>(list.size()) - 1;
    const int to = std::clamp(index, 0, last);
    if (to == from) return;
    engine_->TreeChanged();
    if (to > from)
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    else
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = parent_; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

void Node::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (destroyed_ || newParent == parent_) return;
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        Log::Error("Node", "cannot move \"" + name + "\" under itself");
        return;
    }
    if (newParent && newParent->destroyed_) return;
    const bool wasActive = activeInHierarchy();
    const Vec2 pos = position();
    const float rot = worldRotation();
    const Vec2 scl = lossyScale();

    // Detach from the current place.
    std::unique_ptr<Node> self;
    auto& from = parent_ ? parent_->children_ : scene_->roots;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    if (!self) return;
    engine_->TreeChanged();
    Scene* targetScene = newParent ? newParent->scene_ : (scene_ ? scene_ : &engine_->mainScene());
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        targetScene->roots.push_back(std::move(self));
    SetSceneRecursive(targetScene);

    if (worldPositionStays) {
        const float parentRot = parent_ ? parent_->worldRotation() : 0.0f;
        const Vec2 parentScale = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        rotation = rot - parentRot;
        localScale = {parentScale.x != 0 ? scl.x / parentScale.x : scl.x,
                      parentScale.y != 0 ? scl.y / parentScale.y : scl.y};
        SetPosition(pos);
    }
    if (wasActive != activeInHierarchy()) engine_->RefreshSubtree(this, wasActive);
}

Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty() && cur) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (auto& c : cur->children_)
            if (!c->destroyed_ && c->name == part) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindDeep(std::string_view nodeName) {
    if (name == nodeName) return this;
    for (auto& c : children_)
        if (Node* n = c->FindDeep(nodeName)) return n;
    return nullptr;
}

std::string Node::Path() const {
    std::string p = parent_ ? parent_->Path() : std::string();
    return p + "/" + name;
}

void Node::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    engine_->TreeChanged();
    if (destroyed_) return;
    raw->awoken_ = true;
    raw->Awake();
    if (!raw->destroyed_) engine_->RefreshComponent(raw);
}

NodeFrame Node::ChildFrame(const NodeFrame& pf, const Node& n) {
    const float x0 = pf.rect.x + pf.rect.w * n.anchorMin.x, x1 = pf.rect.x + pf.rect.w * n.anchorMax.x;
    const float y0 = pf.rect.y + pf.rect.h * n.anchorMin.y, y1 = pf.rect.y + pf.rect.h * n.anchorMax.y;
    const float w = (x1 - x0) + n.sizeDelta.x, h = (y1 - y0) + n.sizeDelta.y;
    const Vec2 pivotPos{x0 + (x1 - x0) * n.pivot.x + n.anchoredPosition.x,
                        y0 + (y1 - y0) * n.pivot.y + n.anchoredPosition.y};
    NodeFrame f;
    f.toRoot = pf.toRoot * Affine::Trs(pivotPos, n.rotation, n.localScale);
    f.rect = {-n.pivot.x * w, -n.pivot.y * h, w, h};
    return f;
}

NodeFrame Node::RootFrame() const {
    if (scaler_) {
        // A canvas spans the screen; its frame is in reference units with the origin top-left.
        const Vec2 screen = engine_->screenSize();
        const float s = scaler_->ScaleFor(screen);
        NodeFrame f;
        f.rect = {0, 0, screen.x / s, screen.y / s};
        return f;
    }
    NodeFrame screenFrame;
    screenFrame.rect = {0, 0, engine_->screenSize().x, engine_->screenSize().y};
    return ChildFrame(screenFrame, *this);
}

NodeFrame Node::Frame() const {
    if (!parent_) return RootFrame();
    return ChildFrame(parent_->Frame(), *this);
}

Vec2 Node::size() const { return {Frame().rect.w, Frame().rect.h}; }

void Node::SetSize(Vec2 s) {
    const Vec2 cur = size();
    sizeDelta = sizeDelta + (s - cur);
}

Vec2 Node::position() const { return Frame().toRoot.Apply({0, 0}); }

void Node::SetPosition(Vec2 rootPos) {
    if (!parent_) {
        // A root's frame is relative to the screen.
        const Vec2 cur = position();
        anchoredPosition = anchoredPosition + (rootPos - cur);
        return;
    }
    const NodeFrame pf = parent_->Frame();
    const Vec2 local = pf.toRoot.Inverse().Apply(rootPos);
    const float x0 = pf.rect.x + pf.rect.w * anchorMin.x, x1 = pf.rect.x + pf.rect.w * anchorMax.x;
    const float y0 = pf.rect.y + pf.rect.h * anchorMin.y, y1 = pf.rect.y + pf.rect.h * anchorMax.y;
    anchoredPosition = {local.x - (x0 + (x1 - x0) * pivot.x), local.y - (y0 + (y1 - y0) * pivot.y)};
}

Vec2 Node::localPosition() const {
    if (!parent_) return position();
    const NodeFrame f = Frame();
    return parent_->Frame().toRoot.Inverse().Apply(f.toRoot.Apply({0, 0}));
}

float Node::worldRotation() const {
    float r = 0;
    for (const Node* n = this; n; n = n->parent_) r += n->rotation;
    return r;
}

Vec2 Node::lossyScale() const {
    Vec2 s{1, 1};
    for (const Node* n = this; n; n = n->parent_) s = {s.x * n->localScale.x, s.y * n->localScale.y};
    return s;
}

static Rect BoundsOf(const Affine& m, const Rect& r) {
    const Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                       m.Apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Node::WorldRect() const {
    const NodeFrame f = Frame();
    return BoundsOf(f.toRoot, f.rect);
}

Affine Node::ToScreen() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    return engine_->RootToScreen(root) * Frame().toRoot;
}

Rect Node::ScreenRect() const { return BoundsOf(ToScreen(), Frame().rect); }

float Node::GroupOpacity() const {
    float a = 1;
    for (const Node* n = this; n; n = n->parent_) a *= n->opacity;
    return a;
}

bool Node::IsInteractableInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->interactable) return false;
    return true;
}

void CanvasScalerBase::Awake() {
    if (node()->scaler_ && node()->scaler_ != this)
        Log::Warn("Canvas", "node \"" + node()->name + "\" already has a canvas");
    else
        node()->scaler_ = this;
}

void CanvasScalerBase::SetSortOrder(int order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    if (node()) node()->engine().TreeChanged();  // the roots' drawing order is sorted again
}

void CanvasScalerBase::OnDestroy() {
    if (node()->scaler_ == this) node()->scaler_ = nullptr;
}

}  // namespace eng

#pragma once
// A node of the scene tree: name, tag, active flag, ordered children, rect layout and components.
//
// Layout works in the parent's rect, y downwards: the anchors (0..1 of the parent's rect, (0,0) is the
// top-left corner) give an anchor box; the node's size is the box size plus sizeDelta; its pivot sits at
// the pivot-weighted point of the box plus anchoredPosition. Scale and rotation (degrees, clockwise)
// turn around the pivot and carry over to the children.
//
// "World" positions are in root space: for nodes under a canvas that is the canvas' reference units
// (720 x 1280 portrait), for other roots screen pixels. The canvas maps root space to screen pixels.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Affine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {

class Engine;
class Scene;
class CanvasScalerBase;

// Where a node sits: the transform from its local frame (origin at its pivot) to root space, and its
// rect in that local frame.
struct NodeFrame {
    Affine toRoot;
    Rect rect;
};

class Node : public Object {
public:
    ~Node() override;

    std::string name;
    std::string tag;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float rotation = 0;      // degrees, clockwise
    float opacity = 1;       // group alpha, multiplies into everything below
    bool raycastTarget = false;  // this node catches pointer hits inside its rect
    bool blocksInput = true;     // false: this node and its subtree are invisible to pointer hits
    bool interactable = true;    // false: buttons and other controls below do not react
    bool clipChildren = false;   // children draw and hit only inside this node's rect

    Engine& engine() const { return *engine_; }
    Scene* scene() const { return scene_; }
    Node* parent() const { return parent_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    // Children.
    size_t childCount() const { return children_.size(); }
    Node* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* CreateChild(std::string childName);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves the node under another parent (null: a root of the parent's scene, or of the main scene).
    // With worldPositionStays it keeps its place, scale and turn on screen.
    void SetParent(Node* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Node* ancestor) const;

    // Relative path "Board/Slot3" below this node; "" is the node itself.
    Node* Find(std::string_view path) const;
    // First node in this subtree (depth first, this node included) with the given name.
    Node* FindDeep(std::string_view nodeName);
    // "/Canvas/Board/Slot3".
    std::string Path() const;

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (c->destroyed_) continue;
            if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
                // Nothing derives from T: only a component of exactly that type is one.
                if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (includeInactive || ch->active_)
                if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Geometry. size() is the rect size in local units.
    Vec2 size() const;
    void SetSize(Vec2 size);  // keeps the anchors, changes sizeDelta
    NodeFrame Frame() const;
    // Pivot in root space (the "world position").
    Vec2 position() const;
    void SetPosition(Vec2 rootPos);
    // Pivot in the parent's local frame.
    Vec2 localPosition() const;
    float worldRotation() const;
    Vec2 lossyScale() const;
    // Rect as an axis-aligned box in root space / screen pixels.
    Rect WorldRect() const;
    Rect ScreenRect() const;
    Affine ToScreen() const;
    float GroupOpacity() const;
    // Every ancestor (and this node) interactable.
    bool IsInteractableInHierarchy() const;

    // Child frame from a parent frame: the one formula of the layout.
    static NodeFrame ChildFrame(const NodeFrame& parentFrame, const Node& child);

    CanvasScalerBase* scaler() const { return scaler_; }

private:
    friend class Engine;
    friend class CanvasScalerBase;
    Node(Engine* engine, std::string n) : name(std::move(n)), engine_(engine) {}
    void AttachComponent(std::unique_ptr<Component> c);
    void SetSceneRecursive(Scene* s);
    NodeFrame RootFrame() const;

    Engine* engine_;
    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    bool active_ = true;
    bool destroyed_ = false;
    bool dontDestroyOnLoad_ = false;
    CanvasScalerBase* scaler_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}

// A root node with a scaler maps its reference units to screen pixels (the UI canvas).
class CanvasScalerBase : public Component {
public:
    // Screen pixels per reference unit for a screen of the given size.
    virtual float ScaleFor(Vec2 screenSize) const = 0;
    // Roots draw in ascending sort order (ties keep the scenes' order).
    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order);
    void Awake() override;
    void OnDestroy() override;

private:
    int sortOrder_ = 0;
};

}  // namespace eng

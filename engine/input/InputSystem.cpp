#include "engine/input/InputSystem.h"

#include "engine/scene/Engine.h"

namespace eng {
namespace {

template <class I>
Node* FindHandlerNode(Node* n) {
    for (; n; n = n->parent())
        for (auto& c : n->components())
            if (c->IsAlive() && c->enabled() && dynamic_cast<I*>(c.get())) return n;
    return nullptr;
}

// Calls the handler of type I on the node (every enabled component of the node that implements it).
template <class I, class Fn>
void Send(Node* n, Fn&& fn) {
    if (!n || !n->activeInHierarchy()) return;
    // Handlers may add or destroy components: walk by index and re-check.
    for (size_t i = 0; i < n->components().size(); ++i) {
        Component* c = n->components()[i].get();
        if (!c->IsAlive() || !c->enabled()) continue;
        if (I* h = dynamic_cast<I*>(c)) {
            fn(*h);
            if (!n->IsAlive()) return;
        }
    }
}

}  // namespace

Node* InputSystem::RaycastNode(Node* n, const NodeFrame& f, const Affine& rootToScreen, Vec2 p) {
    if (!n->activeSelf() || !n->blocksInput) return nullptr;
    const Affine toScreen = rootToScreen * f.toRoot;
    const Vec2 local = toScreen.Inverse().Apply(p);
    const bool inside = f.rect.Contains(local);
    if (!n->clipChildren || inside) {
        for (size_t i = n->childCount(); i-- > 0;) {
            Node* c = n->child(i);
            if (Node* hit = RaycastNode(c, Node::ChildFrame(f, *c), rootToScreen, p)) return hit;
        }
    }
    return n->raycastTarget && inside ? n : nullptr;
}

Node* InputSystem::Raycast(Vec2 screen) {
    const auto& roots = engine_.DrawOrderRoots();
    for (size_t i = roots.size(); i-- > 0;) {
        Node* r = roots[i];
        if (!r->activeSelf()) continue;
        NodeFrame f = r->Frame();
        if (Node* hit = RaycastNode(r, f, engine_.RootToScreen(r), screen)) return hit;
    }
    return nullptr;
}

void InputSystem::Reset() {
    down_ = dragging_ = false;
    press_.Reset();
    click_.Reset();
    drag_.Reset();
    enter_.Reset();
    hit_.Reset();
}

void InputSystem::Fill(Vec2 p) {
    data_.delta = p - last_;
    last_ = p;
    data_.position = p;
    data_.referencePosition = engine_.ScreenToReference(p);
    hit_ = Raycast(p);
    data_.raycast = {hit_.Get(), p};
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
    data_.pointerEnter = enter_.Get();
    data_.dragging = dragging_;
    data_.used = false;
}

void InputSystem::UpdateHover(Vec2) {
    Node* now = nullptr;
    for (Node* n = hit_.Get(); n && !now; n = n->parent())
        for (auto& c : n->components())
            if (c->IsAlive() && c->enabled() &&
                (dynamic_cast<IPointerEnterHandler*>(c.get()) || dynamic_cast<IPointerExitHandler*>(c.get()))) {
                now = n;
                break;
            }
    Node* before = enter_.Get();
    if (now == before) return;
    if (before) {
        data_.pointerEnter = before;
        Send<IPointerExitHandler>(before, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    }
    enter_ = now;
    data_.pointerEnter = now;
    if (now) Send<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
}

void InputSystem::HandleEvent(const PlatformEvent& e) {
    if (!enabled) return;
    using T = PlatformEvent::Type;
    switch (e.type) {
        case T::PointerDown: Down(e.position); break;
        case T::PointerMove: Move(e.position); break;
        case T::PointerUp: Up(e.position, false); break;
        case T::PointerCancel: Up(e.position, true); break;
        case T::Key:
            if (Component* c = focus_.Get())
                if (auto* k = dynamic_cast<IKeyHandler*>(c)) k->OnKey(e.key.c_str());
            break;
        case T::Text:
            if (Component* c = focus_.Get())
                if (auto* k = dynamic_cast<IKeyHandler*>(c)) k->OnText(e.text.c_str());
            break;
        default: break;
    }
}

void InputSystem::Down(Vec2 p) {
    if (down_) return;  // one pointer at a time
    down_ = true;
    dragging_ = false;
    last_ = p;
    data_ = {};
    data_.pressPosition = p;
    Fill(p);
    UpdateHover(p);
    Node* hit = hit_.Get();
    Node* downNode = FindHandlerNode<IPointerDownHandler>(hit);
    Node* upNode = FindHandlerNode<IPointerUpHandler>(hit);
    press_ = downNode ? downNode : upNode;
    click_ = FindHandlerNode<IPointerClickHandler>(hit);
    drag_ = FindHandlerNode<IDragHandler>(hit);
    if (!drag_) drag_ = FindHandlerNode<IBeginDragHandler>(hit);
    if (!press_) press_ = click_.Get();
    // A press elsewhere takes the key focus away.
    if (Component* f = focus_.Get())
        if (!hit || (f->node() != hit && !hit->IsChildOf(f->node()))) focus_.Reset();
    data_.pointerPress = press_.Get();
    data_.pointerDrag = drag_.Get();
    if (downNode) Send<IPointerDownHandler>(downNode, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void InputSystem::Move(Vec2 p) {
    Fill(p);
    UpdateHover(p);
    if (!down_) return;
    if (!dragging_ && drag_) {
        const Vec2 moved = p - data_.pressPosition;
        const float threshold = dragThreshold * engine_.referenceScale();
        if (moved.Length() >= threshold) {
            dragging_ = true;
            data_.dragging = true;
            Send<IBeginDragHandler>(drag_.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        }
    }
    if (dragging_ && drag_) Send<IDragHandler>(drag_.Get(), [&](IDragHandler& h) { h.OnDrag(data_); });
}

void InputSystem::Up(Vec2 p, bool cancelled) {
    if (!down_) return;
    Fill(p);
    data_.cancelled = cancelled;
    Node* pressNode = press_.Get();
    const bool wasDragging = dragging_;
    Node* dragNode = drag_.Get();
    Send<IPointerUpHandler>(pressNode, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (!cancelled && !wasDragging && click_) {
        Node* releasedOn = FindHandlerNode<IPointerClickHandler>(Raycast(p));
        if (releasedOn == click_.Get())
            Send<IPointerClickHandler>(releasedOn, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (!cancelled && wasDragging) {
        // The up handler may have moved things: look again.
        hit_ = Raycast(p);
        data_.raycast = {hit_.Get(), p};
        if (Node* dropNode = FindHandlerNode<IDropHandler>(hit_.Get()))
            Send<IDropHandler>(dropNode, [&](IDropHandler& h) { h.OnDrop(data_); });
    }
    if (wasDragging && drag_) Send<IEndDragHandler>(dragNode, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    down_ = dragging_ = false;
    data_.dragging = false;
    press_.Reset();
    click_.Reset();
    drag_.Reset();
    UpdateHover(p);
}

}  // namespace eng

#include "engine/scene/Engine.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <chrono>

#include "engine/audio/Audio.h"
#include "engine/base/Timings.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpriteCache.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/DrawContext.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"
#include "engine/tween/TweenManager.h"

namespace eng {
namespace {
// Engines alive now, oldest first; the newest is the current one. A test may build a second engine before
// the first one goes, so each engine takes itself out wherever it stands.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      main_(std::make_unique<Scene>("Main")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      tweens_(std::make_unique<TweenManager>()),
      input_(std::make_unique<InputSystem>(*this)),
      screen_(config.screenSize),
      safeArea_(config.safeArea) {
    LiveEngines().push_back(this);
    Time::Reset();
    Random::InitState(config.seed);
}

Engine::~Engine() {
    shuttingDown_ = true;
    routines_.StopAll();
    tweens_->KillAll();
    for (auto& s : additive_) DestroyScene(*s, false);
    DestroyScene(*main_, false);
    DestroyScene(*persistent_, false);
    pendingStarts_.clear();
    routines_.StopAll();  // anything the destroy hooks started
    graveyard_.clear();
    componentGraveyard_.clear();
    std::erase(LiveEngines(), this);
}

Engine* Engine::Current() { return LiveEngines().empty() ? nullptr : LiveEngines().back(); }

// ---------------------------------------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    for (auto& [n, b] : sceneBuilders_)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    sceneBuilders_.emplace_back(std::move(name), std::move(builder));
}

bool Engine::BuildScene(Scene& scene, const std::string& name) {
    for (auto& [n, b] : sceneBuilders_)
        if (n == name) {
            SceneBuilder builder = b;
            BeginBuild();
            builder(*this, scene);
            EndBuild();
            return true;
        }
    Log::Error("Scene", "no scene named \"" + name + "\"");
    return false;
}

bool Engine::LoadScene(const std::string& name) {
    bool known = false;
    for (auto& [n, b] : sceneBuilders_) known |= n == name;
    if (!known) {
        Log::Error("Scene", "no scene named \"" + name + "\"");
        return false;
    }
    sceneOps_.push_back({SceneOp::Kind::Load, name, nullptr});
    if (!inFrame_) ApplySceneOps();
    return true;
}

std::shared_ptr<SceneLoadOp> Engine::LoadSceneAdditive(const std::string& name) {
    auto op = std::make_shared<SceneLoadOp>();
    op->scene = name;
    sceneOps_.push_back({SceneOp::Kind::LoadAdditive, name, op});
    if (!inFrame_) ApplySceneOps();
    return op;
}

bool Engine::UnloadScene(const std::string& name) {
    if (!FindScene(name) || FindScene(name) == main_.get() || FindScene(name) == persistent_.get()) {
        Log::Warn("Scene", "cannot unload \"" + name + "\"");
        return false;
    }
    sceneOps_.push_back({SceneOp::Kind::Unload, name, nullptr});
    if (!inFrame_) ApplySceneOps();
    return true;
}

bool Engine::IsSceneLoaded(std::string_view name) const {
    if (main_->name == name) return true;
    for (auto& s : additive_)
        if (s->name == name) return true;
    return false;
}

Scene* Engine::FindScene(std::string_view name) {
    if (main_->name == name) return main_.get();
    if (persistent_->name == name) return persistent_.get();
    for (auto& s : additive_)
        if (s->name == name) return s.get();
    return nullptr;
}

void Engine::DestroyScene(Scene& scene, bool keepPersistent) {
    // Destroy from the back so that indices of the remaining roots stay put.
    for (size_t i = scene.roots.size(); i-- > 0;) {
        if (i >= scene.roots.size()) continue;
        Node* r = scene.roots[i].get();
        if (keepPersistent && r->dontDestroyOnLoad_) continue;
        Destroy(r);
    }
}

void Engine::ApplySceneOps() {
    if (!sceneOps_.empty()) TreeChanged();
    for (size_t i = 0; i < sceneOps_.size(); ++i) {
        SceneOp op = sceneOps_[i];
        switch (op.kind) {
            case SceneOp::Kind::Load: {
                for (auto& s : additive_) DestroyScene(*s, false);
                additive_.clear();
                DestroyScene(*main_, true);
                main_->name = op.name;
                BuildScene(*main_, op.name);
                break;
            }
            case SceneOp::Kind::LoadAdditive: {
                if (IsSceneLoaded(op.name)) {
                    Log::Warn("Scene", "scene \"" + op.name + "\" is already loaded");
                    op.op->isDone = true;
                    break;
                }
                additive_.push_back(std::make_unique<Scene>(op.name));
                Scene* s = additive_.back().get();
                if (!BuildScene(*s, op.name)) {
                    op.op->failed = true;
                    additive_.pop_back();
                }
                op.op->isDone = true;
                break;
            }
            case SceneOp::Kind::Unload: {
                for (size_t k = 0; k < additive_.size(); ++k)
                    if (additive_[k]->name == op.name) {
                        DestroyScene(*additive_[k], false);
                        additive_.erase(additive_.begin() + static_cast<long>(k));
                        break;
                    }
                break;
            }
        }
    }
    sceneOps_.clear();
}

// ----------------------------------------------------------------------------------------------- nodes

Node* Engine::CreateNode(std::string name, Node* parent) {
    const bool deadParent = parent && parent->destroyed_;
    if (deadParent) Log::Warn("Node", "\"" + name + "\" added under a destroyed node goes with it");
    std::unique_ptr<Node> n(new Node(this, std::move(name)));
    Node* raw = n.get();
    if (deadParent) {
        // Never shown, freed with its parent; handles to it read null.
        raw->destroyed_ = true;
        raw->MarkDead();
    }
    TreeChanged();
    if (parent) {
        raw->parent_ = parent;
        raw->scene_ = parent->scene_;
        parent->children_.push_back(std::move(n));
    } else {
        raw->scene_ = main_.get();
        main_->roots.push_back(std::move(n));
    }
    return raw;
}

Node* Engine::CreateRoot(std::string name, Scene& scene) {
    std::unique_ptr<Node> n(new Node(this, std::move(name)));
    Node* raw = n.get();
    raw->scene_ = &scene;
    scene.roots.push_back(std::move(n));
    TreeChanged();
    return raw;
}

std::unique_ptr<Node> Engine::Detach(Node* n) {
    TreeChanged();
    auto& list = n->parent_ ? n->parent_->children_ : n->scene_->roots;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == n) {
            std::unique_ptr<Node> self = std::move(*it);
            list.erase(it);
            return self;
        }
    return nullptr;
}

void Engine::CollectSubtree(Node* n, std::vector<Node*>& out) const {
    out.push_back(n);
    for (auto& c : n->children_) CollectSubtree(c.get(), out);
}

void Engine::Destroy(Node* node) {
    if (!node || node->destroyed_ || !node->scene_) return;
    std::vector<Node*> nodes;
    CollectSubtree(node, nodes);
    std::unique_ptr<Node> owned = Detach(node);
    node->parent_ = nullptr;
    for (Node* n : nodes) {
        n->destroyed_ = true;
        n->MarkDead();
    }
    std::vector<Component*> comps;
    for (Node* n : nodes)
        for (auto& c : n->components_)
            if (!c->destroyed_) comps.push_back(c.get());
    for (Component* c : comps) {
        routines_.StopOwner(c);
        if (c->enabledState_) {
            c->enabledState_ = false;
            c->OnDisable();
        }
    }
    for (Component* c : comps) {
        c->destroyed_ = true;
        c->MarkDead();
        if (c->awoken_) c->OnDestroy();
    }
    if (owned) graveyard_.push_back(std::move(owned));
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyed_ || !component->node_) return;
    TreeChanged();
    Node* n = component->node_;
    routines_.StopOwner(component);
    if (component->enabledState_) {
        component->enabledState_ = false;
        component->OnDisable();
    }
    component->destroyed_ = true;
    component->MarkDead();
    if (component->awoken_) component->OnDestroy();
    for (auto it = n->components_.begin(); it != n->components_.end(); ++it)
        if (it->get() == component) {
            componentGraveyard_.push_back(std::move(*it));
            n->components_.erase(it);
            break;
        }
}

void Engine::DontDestroyOnLoad(Node* node) {
    if (!node || node->destroyed_) return;
    node->dontDestroyOnLoad_ = true;
    Node* root = node;
    while (root->parent_) root = root->parent_;
    root->dontDestroyOnLoad_ = true;
    if (root->scene_ == persistent_.get()) return;
    std::unique_ptr<Node> owned = Detach(root);
    if (!owned) return;
    persistent_->roots.push_back(std::move(owned));
    root->SetSceneRecursive(persistent_.get());
    TreeChanged();
}

Node* Engine::Find(std::string_view path) const {
    const Scene* scenes[8];
    size_t count = 0;
    scenes[count++] = main_.get();
    for (auto& s : additive_)
        if (count < 7) scenes[count++] = s.get();
    scenes[count++] = persistent_.get();
    // "Canvas/Board" reads as a path from a root too.
    if (!path.empty() && (path.front() == '/' || path.find('/') != std::string_view::npos)) {
        if (path.front() == '/') path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (size_t i = 0; i < count; ++i)
            for (auto& r : scenes[i]->roots)
                if (!r->destroyed_ && r->name == rootName)
                    if (Node* n = r->Find(rest)) return n;
        return nullptr;
    }
    for (size_t i = 0; i < count; ++i)
        for (auto& r : scenes[i]->roots)
            if (Node* n = r->FindDeep(path)) return n;
    return nullptr;
}

static Node* FindTag(Node* n, std::string_view tag) {
    if (n->tag == tag) return n;
    for (auto& c : n->children()) {
        if (Node* f = FindTag(c.get(), tag)) return f;
    }
    return nullptr;
}

static void FindAllTag(Node* n, std::string_view tag, std::vector<Node*>& out) {
    if (n->tag == tag) out.push_back(n);
    for (auto& c : n->children()) FindAllTag(c.get(), tag, out);
}

Node* Engine::FindWithTag(std::string_view tag) const {
    for (Scene* s : {main_.get(), persistent_.get()})
        for (auto& r : s->roots)
            if (Node* n = FindTag(r.get(), tag)) return n;
    for (auto& s : additive_)
        for (auto& r : s->roots)
            if (Node* n = FindTag(r.get(), tag)) return n;
    return nullptr;
}

void Engine::FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const {
    for (auto& r : main_->roots) FindAllTag(r.get(), tag, out);
    for (auto& s : additive_)
        for (auto& r : s->roots) FindAllTag(r.get(), tag, out);
    for (auto& r : persistent_->roots) FindAllTag(r.get(), tag, out);
}

// ------------------------------------------------------------------------------------------ components

void Engine::EndBuild() {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ > 0) return;
    // Every Awake of the build has run; now the enables, in creation order.
    for (size_t i = 0; i < pendingEnables_.size(); ++i) {
        Component* c = pendingEnables_[i];
        if (!c->destroyed_) RefreshComponent(c);
    }
    pendingEnables_.clear();
}

void Engine::RefreshComponent(Component* c) {
    const bool want = c->awoken_ && !c->destroyed_ && c->enabled_ && c->node_->activeInHierarchy();
    if (want && !c->enabledState_) {
        if (buildDepth_ > 0) {
            if (std::find(pendingEnables_.begin(), pendingEnables_.end(), c) == pendingEnables_.end())
                pendingEnables_.push_back(c);
            return;
        }
        c->enabledState_ = true;
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStarts_.push_back(c);
        }
        c->OnEnable();
    } else if (!want && c->enabledState_) {
        c->enabledState_ = false;
        c->OnDisable();
    }
}

namespace {
template <typename T>
std::vector<T> BorrowList(std::vector<std::vector<T>>& spares) {
    if (spares.empty()) return {};
    std::vector<T> list = std::move(spares.back());
    spares.pop_back();
    return list;
}
template <typename T>
void GiveBack(std::vector<std::vector<T>>& spares, std::vector<T>& list) {
    list.clear();
    spares.push_back(std::move(list));
}
}  // namespace

bool Engine::RefreshSubtree(Node* n, bool stopRoutinesIfInactive) {
    std::vector<Node*> nodes = BorrowList(spareNodeLists_);
    CollectSubtree(n, nodes);
    std::vector<Component*> comps = BorrowList(spareComponentLists_);
    bool listed = false;
    for (Node* x : nodes)
        for (auto& c : x->components_)
            if (!c->destroyed_) {
                comps.push_back(c.get());
                listed = listed || c->wantsLayout_ || (c->started_ && c->enabled_ && !c->noUpdate_);
            }
    GiveBack(spareNodeLists_, nodes);
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        RefreshComponent(c);
        if (stopRoutinesIfInactive && !c->node_->activeInHierarchy()) routines_.StopOwner(c);
    }
    GiveBack(spareComponentLists_, comps);
    return listed;
}

static void VisitAll(Node* n, std::vector<Component*>& out, bool includeInactive) {
    if (!includeInactive && !n->activeSelf()) return;
    for (auto& c : n->components())
        if (c->started() || includeInactive) out.push_back(c.get());
    for (auto& ch : n->children()) VisitAll(ch.get(), out, includeInactive);
}

void Engine::ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive) {
    std::vector<Component*> list;
    for (auto& r : main_->roots) VisitAll(r.get(), list, includeInactive);
    for (auto& s : additive_)
        for (auto& r : s->roots) VisitAll(r.get(), list, includeInactive);
    for (auto& r : persistent_->roots) VisitAll(r.get(), list, includeInactive);
    std::vector<Handle<Component>> handles(list.begin(), list.end());
    for (auto& h : handles)
        if (Component* c = h.Get()) fn(*c);
}

void Engine::SendPause(bool paused) {
    paused_ = paused;
    ForEachComponent([&](Component& c) { c.OnApplicationPause(paused); }, true);
}

void Engine::SendFocus(bool focused) {
    ForEachComponent([&](Component& c) { c.OnApplicationFocus(focused); }, true);
}

void Engine::SendQuit() {
    quitHooksSent_ = true;
    ForEachComponent([&](Component& c) { c.OnApplicationQuit(); }, true);
    quitRequested_ = true;
}

// ---------------------------------------------------------------------------------------------- frames

void Engine::PushEvent(PlatformEvent event) { pushed_.push_back(std::move(event)); }

void Engine::AtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }

void Engine::SetScreen(Vec2 size, Rect safeArea) {
    screen_ = size;
    safeArea_ = safeArea;
}

void Engine::HandleEvent(const PlatformEvent& e) {
    using T = PlatformEvent::Type;
    switch (e.type) {
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp:
        case T::PointerCancel:
        case T::Key:
        case T::Text:
            inputThisFrame_ = true;
            input_->HandleEvent(e);
            break;
        case T::Pause: SendPause(true); break;
        case T::Resume: SendPause(false); break;
        case T::FocusLost: SendFocus(false); break;
        case T::FocusGained: SendFocus(true); break;
        case T::Quit: SendQuit(); break;
        case T::Resized:
            screen_ = e.size;
            if (window_) safeArea_ = window_->SafeArea();
            else safeArea_ = {0, 0, e.size.x, e.size.y};
            break;
    }
}

void Engine::DispatchEvents() {
    inputThisFrame_ = false;
    events_.clear();
    if (window_) window_->PollEvents(events_);
    for (auto& e : pushed_) events_.push_back(std::move(e));
    pushed_.clear();
    for (size_t i = 0; i < events_.size(); ++i) HandleEvent(events_[i]);
}

void Engine::RunStarts() {
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        TreeChanged();
        c->Start();
    }
    pendingStarts_.clear();
}

static void CollectUpdates(Node* n, std::vector<Component*>& out) {
    if (!n->activeSelf()) return;
    for (auto& c : n->components())
        if (c->started() && c->enabled() && !c->skipsUpdates()) out.push_back(c.get());
    for (auto& ch : n->children()) CollectUpdates(ch.get(), out);
}

void Engine::RunUpdates() {
    // The list is a snapshot in tree order, collected again only after the tree changed.
    if (updateListVersion_ != listVersion_ || updateListShrinks_) {
        updateListShrinks_ = false;
        updateList_.clear();
        for (auto& r : main_->roots) CollectUpdates(r.get(), updateList_);
        for (auto& s : additive_)
            for (auto& r : s->roots) CollectUpdates(r.get(), updateList_);
        for (auto& r : persistent_->roots) CollectUpdates(r.get(), updateList_);
        updateListVersion_ = listVersion_;
    }
    const float dt = Time::deltaTime();
    // Entries stay valid until the end of the frame even if destroyed meanwhile (freed in EndOfFrame).
    // While nothing changed since the list was collected, every entry is still active and enabled.
    // A sleeping component keeps its place but is passed over until something wakes it.
    for (size_t i = 0; i < updateList_.size(); ++i) {
        Component* c = updateList_[i];
        if (c->sleeping()) continue;
        if (updateListVersion_ == listVersion_ || (!c->destroyed_ && c->isActiveAndEnabled())) {
            c->Update(dt);
            updateListShrinks_ |= c->noUpdate_;
        }
    }
}

void Engine::EndOfFrame() {
    routines_.StepEndOfFrame(frame_);
    endOfFrameRunning_.swap(endOfFrame_);
    for (auto& a : endOfFrameRunning_) a();
    endOfFrameRunning_.clear();
    ApplySceneOps();
    // Deferred frees. Destructors may destroy more; those wait for the next frame.
    if (!graveyard_.empty() || !componentGraveyard_.empty()) {
        auto dead = [](Component* c) { return c->destroyed_; };
        std::erase_if(pendingStarts_, dead);
        freeingNodes_.swap(graveyard_);
        freeingComponents_.swap(componentGraveyard_);
        freeingComponents_.clear();
        freeingNodes_.clear();
    }
}

void Engine::Step(float unscaledDt) {
    const bool timed = Timings::Enabled();
    const auto started = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    StepFrame(unscaledDt);
    if (timed) {
        Timings::Frame(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        if (frame_ == 1) Timings::Mark("first frame");
        // A window's report waits for its first complete frame.
        if (!startupPrinted_ && (firstPresented_ || !window_ || drawOnDemand_)) {
            startupPrinted_ = true;
            Timings::PrintStartup();
        }
    }
}

void Engine::StepFrame(float unscaledDt) {
    if (unscaledDt < 0 || !std::isfinite(unscaledDt)) unscaledDt = 0;
    inFrame_ = true;
    ++frame_;
    Time::BeginFrame(unscaledDt);
    DispatchEvents();                                                   // 1
    RunStarts();                                                        // 2
    RunUpdates();                                                       // 3
    routines_.Step(Time::deltaTime(), Time::unscaledDeltaTime(), frame_);  // 4
    tweens_->Update(Time::deltaTime(), Time::unscaledDeltaTime(), frame_);  // 5
    EndOfFrame();                                                       // 6
    Audio().Poll();
    inFrame_ = false;
    if (drawOnDemand_) {                                                // 7
        RunLayout();  // hit tests and positions still follow the layout groups
        if (window_) SyncTextInput();
        return;
    }
    SpriteCache::NoteFrame(frame_);
    BuildDrawList();
    if (window_) {
        SyncTextInput();
        // The first picture on screen is the whole first screen: while a picture of it is still being
        // made (a first start, nothing in the picture cache), the window waits, a second and a half at most.
        if (!firstPresented_ && drawList_.waitingPictures > 0 && frame_ < kFirstPresentWaitFrames) return;
        window_->Present(drawList_);
        if (!firstPresented_) {
            firstPresented_ = true;
            Timings::Mark(drawList_.waitingPictures > 0 ? "first frame shown (pictures still missing)" : "first complete frame");
        }
        SweepPictures();
    }
}

void Engine::SweepPictures() {
    // Pictures no frame drew for two seconds (a closed screen's, the launch page's) go back to the picture
    // cache; the next frame that wants one reads it back. After the present: nothing points at them then.
    sinceSweep_ += Time::unscaledDeltaTime();
    if (sinceSweep_ < kPictureSweepSeconds) return;
    sinceSweep_ = 0;
    const uint64_t since = sweptFrames_[pictureSweep_];  // the frame of kPictureKeepSweeps sweeps ago
    sweptFrames_[pictureSweep_] = frame_;
    pictureSweep_ = (pictureSweep_ + 1) % kPictureKeepSweeps;
    if (since == 0) return;
    const size_t bytes = Resources::ReleaseUndrawnPictures(since);
    if (bytes == 0) return;
    Log::Info("Engine", "let go of " + std::to_string(bytes / 1024) + " KiB of pictures no screen shows");
#ifdef __GLIBC__
    // The allocator keeps freed pages for the next request; a picture's worth of them goes back now.
    if (bytes >= kTrimAfterBytes) malloc_trim(0);
#endif
}

void Engine::SyncTextInput() {
    Component* focus = input_->focus();
    const bool want = focus != nullptr && dynamic_cast<IKeyHandler*>(focus) != nullptr;
    if (want == textInput_) return;
    textInput_ = want;
    window_->SetTextInput(want, want ? focus->node()->ScreenRect() : Rect{});
}

void Engine::StepFixed(int frames) {
    for (int i = 0; i < frames; ++i) Step(config_.fixedStep);
}

int Engine::Run(IWindow& window) {
    window_ = &window;
    SetScreen(window.Size(), window.SafeArea());
    const double period = config_.targetFps > 0 ? 1.0 / config_.targetFps : 1.0 / 60.0;
    const double idlePeriod = config_.idleFps > 0 ? std::max(period, 1.0 / config_.idleFps) : period;
    double last = window.Now();
    double deadline = last;
    double lastInput = last;
    while (!quitRequested_) {
        if (window.IsMinimised()) {
            // Keep reading events (resume, quit) but draw nothing; sleep in long naps.
            DispatchEvents();
            window.WaitUntil(window.Now() + 0.25);
            last = window.Now();
            deadline = last;
            continue;
        }
        const double now = window.Now();
        Step(static_cast<float>(now - last));
        last = now;
        if (inputThisFrame_) lastInput = now;
        // Idle (only ambient motion, nobody touching): fewer frames; a touch wakes the wait at once.
        deadline += now - lastInput >= double(config_.idleAfter) ? idlePeriod : period;
        const double after = window.Now();
        if (deadline < after - period) deadline = after;  // fell behind: do not try to catch up
        window.WaitUntil(deadline);
    }
    if (!quitHooksSent_) SendQuit();  // the game asked to quit: it still saves in its quit hooks
    return 0;
}

// ------------------------------------------------------------------------------------------- drawing

const std::vector<Node*>& Engine::DrawOrderRoots() {
    // A change to a scene's roots, their canvases or a sort order changes the tree version: most frames
    // reuse the list.
    if (drawRootsVersion_ == treeVersion_) return drawRoots_;
    drawRoots_.clear();
    for (auto& r : main_->roots) drawRoots_.push_back(r.get());
    for (auto& s : additive_)
        for (auto& r : s->roots) drawRoots_.push_back(r.get());
    for (auto& r : persistent_->roots) drawRoots_.push_back(r.get());
    // Stable insertion sort by canvas sort order (no allocation).
    auto order = [](const Node* n) { return n->scaler() ? n->scaler()->sortOrder() : 0; };
    for (size_t i = 1; i < drawRoots_.size(); ++i) {
        Node* x = drawRoots_[i];
        size_t j = i;
        while (j > 0 && order(drawRoots_[j - 1]) > order(x)) {
            drawRoots_[j] = drawRoots_[j - 1];
            --j;
        }
        drawRoots_[j] = x;
    }
    drawRootsVersion_ = treeVersion_;
    return drawRoots_;
}

Affine Engine::RootToScreen(const Node* root) const {
    if (root && root->scaler()) {
        const float s = root->scaler()->ScaleFor(screen_);
        return Affine::Scale({s, s});
    }
    return {};
}

float Engine::referenceScale() const {
    const Node* best = nullptr;
    auto consider = [&](const Scene& s) {
        for (auto& r : s.roots)
            if (r->scaler() && !r->destroyed() && (!best || r->scaler()->sortOrder() < best->scaler()->sortOrder()))
                best = r.get();
    };
    consider(*main_);
    for (auto& s : additive_) consider(*s);
    consider(*persistent_);
    return best ? best->scaler()->ScaleFor(screen_) : 1.0f;
}

Vec2 Engine::ScreenToReference(Vec2 screen) const {
    const float s = referenceScale();
    return {screen.x / s, screen.y / s};
}

Vec2 Engine::ReferenceToScreen(Vec2 reference) const {
    const float s = referenceScale();
    return {reference.x * s, reference.y * s};
}

void Engine::LayoutNode(Node* n) {
    if (!n->activeSelf()) return;
    for (auto& c : n->components_)
        if (c->wantsLayout_ && c->enabledState_) c->OnLayout();
    for (auto& ch : n->children_) LayoutNode(ch.get());
}

void Engine::CollectLayout(Node* n) {
    if (!n->activeSelf()) return;
    for (auto& c : n->components_)
        if (c->wantsLayout_) layoutList_.push_back(c.get());
    for (auto& ch : n->children_) CollectLayout(ch.get());
}

void Engine::RunLayout() {
    // Parents lay out before their children. The list is collected again only when the tree or the
    // roots' drawing order changed; a change made by a layout itself is picked up by a second pass.
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<Node*>& roots = DrawOrderRoots();
        if (layoutListVersion_ != listVersion_) {
            layoutList_.clear();
            for (Node* r : roots) CollectLayout(r);
            layoutListVersion_ = listVersion_;
        }
        for (size_t i = 0; i < layoutList_.size(); ++i) {
            Component* c = layoutList_[i];
            if (!c->destroyed_ && c->enabledState_) c->OnLayout();
        }
        if (layoutListVersion_ == listVersion_) break;
    }
}

void Engine::DrawNode(Node* n, const NodeFrame& f, const Affine& rootToScreen, float alpha, bool clip,
                      Rect clipRect) {
    if (!n->active_) return;
    alpha *= n->opacity;
    if (alpha <= 0) return;
    DrawContext ctx;
    bool built = false;
    for (auto& c : n->components_) {
        if (!c->drawsGraphics_ || !c->enabledState_) continue;
        if (!built) {
            ctx.list = target_;
            ctx.node = n;
            ctx.toScreen = rootToScreen * f.toRoot;
            ctx.rect = f.rect;
            ctx.alpha = alpha;
            ctx.clip = clip;
            ctx.clipRect = clipRect;
            built = true;
        }
        c->OnDraw(ctx);
    }
    if (n->children_.empty()) return;
    if (n->clipChildren) {
        const Affine m = rootToScreen * f.toRoot;
        const Vec2 p0 = m.Apply({f.rect.x, f.rect.y}), p1 = m.Apply({f.rect.x + f.rect.w, f.rect.y + f.rect.h});
        Rect mine{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        clipRect = clip ? Intersect(clipRect, mine) : mine;
        clip = true;
    }
    for (auto& ch : n->children_) DrawNode(ch.get(), Node::ChildFrame(f, *ch), rootToScreen, alpha, clip, clipRect);
}

void Engine::RenderSubtree(Node* node, Vec2 size, DrawList& out) {
    out.Clear();
    out.width = static_cast<int>(size.x);
    out.height = static_cast<int>(size.y);
    out.clearColor = clearColor;
    if (!node || node->destroyed_ || size.x <= 0 || size.y <= 0) return;
    const Vec2 savedScreen = screen_;
    screen_ = size;
    target_ = &out;
    LayoutNode(node);
    NodeFrame f;
    Affine rootToScreen;
    if (node->scaler_) {
        const float s = node->scaler_->ScaleFor(size);
        f.rect = {0, 0, size.x / s, size.y / s};
        rootToScreen = Affine::Scale({s, s});
    } else {
        NodeFrame screenFrame;
        screenFrame.rect = {0, 0, size.x, size.y};
        f = Node::ChildFrame(screenFrame, *node);
    }
    DrawNode(node, f, rootToScreen, 1.0f, false, {});
    target_ = &drawList_;
    screen_ = savedScreen;
}

void Engine::BuildDrawList() {
    RunLayout();
    drawList_.Clear();
    drawList_.width = static_cast<int>(screen_.x);
    drawList_.height = static_cast<int>(screen_.y);
    drawList_.clearColor = clearColor;
    for (Node* r : DrawOrderRoots()) {
        if (!r->active_) continue;
        DrawNode(r, r->RootFrame(), RootToScreen(r), 1.0f, false, {});
    }
}

}  // namespace eng

#pragma once
// The engine: owns the scenes, the routines, the tweens and the input system, and runs frames.
//
// One frame (Step) does, in this order:
//   1. input events    platform events (pointer, pause/resume, focus, quit, resize, keys)
//   2. pending starts  Start() of components enabled since the last frame
//   3. updates         Update(dt) of every active and enabled component, in tree order
//   4. routines        resume the routines whose wait is over
//   5. tweens          advance every playing tween
//   6. end of frame    WaitEndOfFrame routines, AtEndOfFrame actions, scene loads, deferred frees
//   7. draw            layout pass, then the draw list in screen pixels (and Present on the window)
//
// Nodes and components live as long as their scene or until Destroy(); Destroy detaches at once, runs
// the disable and destroy hooks, stops routines and tweens without their callbacks and frees the memory
// in step 6. There is one current engine per process (the last one created), reachable through
// Engine::Current() for code that has no node at hand.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Templates.h"

namespace eng {

class TweenManager;
class InputSystem;

struct EngineConfig {
    Vec2 screenSize{720, 1280};
    Rect safeArea{0, 0, 720, 1280};
    float fixedStep = 1.0f / 60.0f;  // headless frame time
    float targetFps = 60;            // real-time loop pacing
    // With no touch or key for idleAfter seconds the loop runs (and presents) at most idleFps times a second;
    // the next input brings it back at once. 0 keeps targetFps all the time.
    float idleFps = 30;
    float idleAfter = 2;
    uint64_t seed = 1;
};

// Completes at the end of the frame in which the scene was loaded.
struct SceneLoadOp {
    std::string scene;
    bool isDone = false;
    bool failed = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    const EngineConfig& config() const { return config_; }

    // In the window, every kPictureSweepSeconds the SVG pictures no frame drew in the last
    // kPictureSweepSeconds * kPictureKeepSweeps (two seconds, whatever the frame rate) are let go.
    static constexpr float kPictureSweepSeconds = 0.5f;
    static constexpr size_t kPictureKeepSweeps = 4;
    // How many frames the window's first present may wait for the pictures of the first screen.
    static constexpr uint64_t kFirstPresentWaitFrames = 90;
    // Whether the window has shown a frame yet.
    bool firstPresented() const { return firstPresented_; }

    // Scenes.
    using SceneBuilder = std::function<void(Engine&, Scene&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    // Replaces the main scene (and unloads additive ones). Applied at the end of the frame, or at once
    // when called outside a frame. False for an unknown name.
    bool LoadScene(const std::string& name);
    std::shared_ptr<SceneLoadOp> LoadSceneAdditive(const std::string& name);
    bool UnloadScene(const std::string& name);
    bool IsSceneLoaded(std::string_view name) const;
    Scene& mainScene() { return *main_; }
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& additiveScenes() const { return additive_; }
    Scene* FindScene(std::string_view name);

    // Nodes. A null parent makes a root of the main scene.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    Node* CreateRoot(std::string name, Scene& scene);
    void Destroy(Node* node);
    void Destroy(Component* component);
    // Keeps the node's root (and so the node) across LoadScene.
    void DontDestroyOnLoad(Node* node);
    // "/Canvas/Board/Slot3" (or "Canvas/Board/Slot3") by path from a root; a plain name finds the first
    // node of that name, depth first, in the main, additive and persistent scenes.
    Node* Find(std::string_view pathOrName) const;
    Node* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const;

    Templates& templates() { return templates_; }
    Node* Instantiate(std::string_view templateName, Node* parent = nullptr) {
        return templates_.Instantiate(*this, templateName, parent);
    }

    TweenManager& tweens() { return *tweens_; }
    InputSystem& input() { return *input_; }
    RoutineScheduler& routines() { return routines_; }

    // Frames.
    void Step(float unscaledDt);
    void StepFixed(int frames = 1);
    void PushEvent(PlatformEvent event);
    void AtEndOfFrame(std::function<void()> action);
    // Real-time loop until quit: paced by deadline sleeps, sleeps while minimised. Returns 0.
    int Run(IWindow& window);
    void SetWindow(IWindow* window) { window_ = window; }
    IWindow* window() const { return window_; }
    // Ends the real-time loop after this frame; the quit hooks run before Run returns.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool quitHooksSent() const { return quitHooksSent_; }
    bool inFrame() const { return inFrame_; }
    uint64_t frame() const { return frame_; }

    // Life-cycle broadcast to every awake component, shown or hidden.
    void SendPause(bool paused);
    void SendFocus(bool focused);
    void SendQuit();
    bool paused() const { return paused_; }

    // Screen.
    void SetScreen(Vec2 size, Rect safeArea);
    Vec2 screenSize() const { return screen_; }
    Rect safeArea() const { return safeArea_; }
    // Screen pixels per reference unit of the first (lowest sort order) root canvas; 1 without one.
    float referenceScale() const;
    Vec2 ScreenToReference(Vec2 screen) const;
    Vec2 ReferenceToScreen(Vec2 reference) const;

    // Draw list of the last frame (BuildDrawList rebuilds it without running a frame).
    const DrawList& drawList() const { return drawList_; }
    void BuildDrawList();
    void RunLayout();
    // For hosts that look at a frame only now and then (the headless runner: screenshots): frames run
    // the layout pass but build no draw list and present nothing; BuildDrawList makes one when asked.
    void SetDrawOnDemand(bool onDemand) { drawOnDemand_ = onDemand; }
    bool drawOnDemand() const { return drawOnDemand_; }
    // Draws one subtree off screen, as if it were a root on a screen of the given size (share cards):
    // its ancestors' place and scale do not count. Only enabled components draw, so show the subtree
    // for the capture (show, render, hide in one go keeps it out of the normal frames).
    void RenderSubtree(Node* node, Vec2 size, DrawList& out);
    Color clearColor = Color::Black();

    // Roots in drawing order (main, additive, persistent; then by canvas sort order).
    const std::vector<Node*>& DrawOrderRoots();
    Affine RootToScreen(const Node* root) const;

    // Template and scene building: OnEnable calls wait until the outermost EndBuild.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Used by Node and Component.
    // Anything that can change which components update, or their order, calls this: the update list is
    // collected again at the next frame instead of walking the whole tree every frame.
    void TreeChanged() {
        ++treeVersion_;
        ++listVersion_;
    }
    // A node shown or hidden changes the tree; the update and layout lists change only when its subtree
    // holds one of their members (a started, enabled component with an Update of its own, or a layout).
    void ShownChanged() { ++treeVersion_; }
    void ListsChanged() { ++listVersion_; }
    // Moves on at every such change: what depends only on which nodes exist and which are shown can be
    // worked out again only when it moved.
    uint64_t treeVersion() const { return treeVersion_; }
    void RefreshComponent(Component* c);
    // True when the subtree holds a member of the update or layout lists.
    bool RefreshSubtree(Node* n, bool stopRoutinesIfInactive);
    void ForEachComponent(const std::function<void(Component&)>& fn, bool includeInactive);

private:
    void StepFrame(float unscaledDt);
    void DispatchEvents();
    void HandleEvent(const PlatformEvent& e);
    void RunStarts();
    void RunUpdates();
    void EndOfFrame();
    void SyncTextInput();
    void SweepPictures();
    // After letting go of at least this many bytes of pictures, the heap gives its free pages back.
    static constexpr size_t kTrimAfterBytes = 256 * 1024;
    void ApplySceneOps();
    void DestroyScene(Scene& scene, bool keepPersistent);
    bool BuildScene(Scene& scene, const std::string& name);
    std::unique_ptr<Node> Detach(Node* n);
    void CollectSubtree(Node* n, std::vector<Node*>& out) const;
    void CollectLayout(Node* n);
    void LayoutNode(Node* n);
    void DrawNode(Node* n, const NodeFrame& f, const Affine& rootToScreen, float alpha, bool clip, Rect clipRect);

    EngineConfig config_;
    std::unique_ptr<Scene> main_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Scene>> additive_;
    std::vector<std::pair<std::string, SceneBuilder>> sceneBuilders_;
    struct SceneOp {
        enum class Kind { Load, LoadAdditive, Unload } kind;
        std::string name;
        std::shared_ptr<SceneLoadOp> op;
    };
    std::vector<SceneOp> sceneOps_;

    Templates templates_;
    RoutineScheduler routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<InputSystem> input_;

    IWindow* window_ = nullptr;
    std::vector<PlatformEvent> events_;
    std::vector<PlatformEvent> pushed_;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> pendingEnables_;
    std::vector<Component*> updateList_;
    uint64_t treeVersion_ = 1;
    uint64_t listVersion_ = 1;        // moves with the tree version but for a show or hide that leaves the lists
    uint64_t updateListVersion_ = 0;  // the list version updateList_ was collected at
    std::vector<Component*> layoutList_;  // layout components in layout order (draw-order roots, depth first)
    uint64_t layoutListVersion_ = 0;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::function<void()>> endOfFrameRunning_;
    std::vector<std::unique_ptr<Node>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<std::unique_ptr<Node>> freeingNodes_;
    std::vector<std::unique_ptr<Component>> freeingComponents_;
    std::vector<Node*> drawRoots_;
    uint64_t drawRootsVersion_ = 0;  // the tree version drawRoots_ was sorted at
    // Lists RefreshSubtree borrows and gives back, so showing or hiding a node in play allocates nothing
    // once the first few have run. A pool, not one list: OnEnable and OnDisable can show or hide others.
    std::vector<std::vector<Node*>> spareNodeLists_;
    std::vector<std::vector<Component*>> spareComponentLists_;
    DrawList drawList_;
    DrawList* target_ = &drawList_;

    Vec2 screen_;
    Rect safeArea_;
    int buildDepth_ = 0;
    uint64_t frame_ = 0;
    bool firstPresented_ = false;
    // The frame numbers of the last sweeps of undrawn pictures, oldest at pictureSweep_.
    std::array<uint64_t, kPictureKeepSweeps> sweptFrames_{};
    size_t pictureSweep_ = 0;
    float sinceSweep_ = 0;
    bool updateListShrinks_ = false;  // a component without an Update of its own was found
    bool startupPrinted_ = false;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool shuttingDown_ = false;
    bool quitHooksSent_ = false;
    bool textInput_ = false;
    bool inputThisFrame_ = false;  // a touch, key or typed text came in this frame's events
    bool drawOnDemand_ = false;  // the window's text entry is on (a key handler has the focus)
};

}  // namespace eng

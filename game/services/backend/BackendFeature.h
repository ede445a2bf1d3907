#pragma once
// The backend client's part of the main scene. RegisterBackendFeature() adds a main scene hook that
//   - creates the persistent "HttpManager" node whose pump advances the transfers every frame (once),
//   - puts the hidden phone-lottery entrance on the main screen,
//   - adds the start-up requests and the remote configuration holder on "/Canvas/Backend",
// and hands the feedback address to the settings screen.
namespace eng {
class Node;
}

class BackendFeature {
public:
    static constexpr const char* kHookName = "backend";
    static constexpr const char* kNodeName = "Backend";
    static void Register();
    static void AttachToMainScene(eng::Node* canvas);
};

inline void RegisterBackendFeature() { BackendFeature::Register(); }

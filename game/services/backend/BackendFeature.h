#pragma once
// The backend client's part of the main scene. game/main's backend entry adds a scene hook that puts the
// hidden phone-lottery entrance on the main screen and runs Attach, which
//   - creates the persistent "HttpManager" node whose pump advances the transfers every frame (once),
//   - adds the start-up requests and the remote configuration holder on "/Canvas/Backend"; the "/config"
//     reply shows the phone entrance it is handed.
namespace eng {
class Node;
}

struct BackendFeature {
    static constexpr const char* kHookName = "backend";
    static constexpr const char* kNodeName = "Backend";

    static void Attach(eng::Node* canvas, eng::Node* phoneEntrance);
};


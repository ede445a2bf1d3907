#pragma once
// The services' part of the main scene. game/main's services entry adds Attach as a scene hook and runs
// Setup once per process. Attach creates the ad manager's host the first time a main scene is built (it is
// kept across scene loads; the SDK starts once the consent question has been accepted).
// The base parameters of the usage records come from game/main too (InstallUsageBaseParams).
namespace eng {
class Node;
}

struct ServicesFeature {
    static constexpr const char* kHookName = "services";
    static constexpr const char* kAdHostNode = "AdManager";

    // Builds the services' pieces on the freshly built scene ("Canvas" root).
    static void Attach(eng::Node* canvas);
    // Process-wide registrations: the test-ad and A/B script verbs, and the reset of the usage
    // records held for consent on a restart in the same process.
    static void Setup();
};

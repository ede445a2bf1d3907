#pragma once
// Web pages in the main scene: the bridge host, the promotion page, the plain panels and the platform
// entry points on "/Canvas/Web"; the phone entrance and the notification router open the phone page
// through it (WebLinks). game/main's web entry adds Attach as a scene hook.
#include <string>

namespace eng {
class Node;
}

struct WebFeature {
    static constexpr const char* kHookName = "web";
    static constexpr const char* kNodeName = "Web";

    // Builds the page hosts on the freshly built scene ("Canvas" root).
    static void Attach(eng::Node* canvas);
    // Whether the deployment names a phone page (phone_h5).
    static bool HasPhonePage();
    // Opens the phone-lottery page for a source; false when nothing opened.
    static bool OpenPhonePage(const std::string& source);
};

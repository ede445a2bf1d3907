#pragma once
// Web pages in the main scene: the bridge host, the promotion page, the plain panels and the platform
// entry points on "/Canvas/Web"; the phone entrance and the notification router open the phone page
// through it.
#include <string>

namespace eng {
class Node;
}

class WebFeature {
public:
    static constexpr const char* kHookName = "web";
    static constexpr const char* kNodeName = "Web";
    static void Register();
    static void AttachToMainScene(eng::Node* canvas);
    // Opens the phone-lottery page for a source; false when nothing opened.
    // Whether the deployment names a phone page (phone_h5).
    static bool HasPhonePage();
    static bool OpenPhonePage(const std::string& source);
};

inline void RegisterWebFeature() { WebFeature::Register(); }

#include "engine/backends/web/WebUrlOpener.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/base/Log.h"

namespace eng {
namespace {

// With 'noopener' window.open answers null whether or not the tab opened, so the answer could not be
// told from a blocked pop-up. Opened without it, null means the browser refused; the new tab's way back
// to the game is cut here instead, while it still holds its blank first page (the linked page's scripts
// have not run yet).
EM_JS(int, OpenTab, (const char* url), {
    const opened = window.open(UTF8ToString(url), '_blank');
    if (!opened) return 0;
    try {
        opened.opener = null;
    } catch (e) {
    }
    return 1;
});

}  // namespace

bool WebUrlOpener::Open(std::string_view url) {
    const std::string text(url);
    if (text.rfind("https://", 0) != 0 && text.rfind("http://", 0) != 0) {
        Log::Warn("Url", "not opened (only http and https): " + text.substr(0, 80));
        return false;
    }
    // False only when the browser refused the tab (a pop-up blocker); the caller then offers another way.
    return OpenTab(text.c_str()) != 0;
}

}  // namespace eng

#include "engine/backends/web/WebUrlOpener.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/base/Log.h"

namespace eng {
namespace {

EM_JS(int, OpenTab, (const char* url), {
    const opened = window.open(UTF8ToString(url), '_blank', 'noopener');
    return opened === null ? 0 : 1;
});

}  // namespace

bool WebUrlOpener::Open(std::string_view url) {
    const std::string text(url);
    if (text.rfind("https://", 0) != 0 && text.rfind("http://", 0) != 0) {
        Log::Warn("Url", "not opened (only http and https): " + text.substr(0, 80));
        return false;
    }
    // A blocked pop-up answers null, yet the browser may still have opened the tab: report what it says.
    return OpenTab(text.c_str()) != 0;
}

}  // namespace eng

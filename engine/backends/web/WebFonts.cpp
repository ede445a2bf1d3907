#include "engine/backends/web/WebFonts.h"

#include <emscripten/emscripten.h>

#include <mutex>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Text.h"

namespace {

EM_JS(void, FetchFont, (const char* path), {
    if (Module.fmFetchFont) Module.fmFetchFont(UTF8ToString(path));
});

}  // namespace

// The page wrote a font that was asked for.
extern "C" EMSCRIPTEN_KEEPALIVE void fm_web_font_arrived() {
    eng::FontLibrary& fonts = eng::FontLibrary::Get();
    {
        std::lock_guard<std::mutex> lock(fonts.Lock());
        fonts.Reset();
    }
    eng::Text::FontsChanged();
}

namespace eng::WebFonts {

void Install() {
    FontLibrary::Get().SetLateFontLoader([](const std::string& path) {
        Log::Info("Text", "fetching the font " + path);
        FetchFont(path.c_str());
    });
}

}  // namespace eng::WebFonts

/*
 * Keeps what the page reports about browser storage, a refusal reason and a count of finished
 * copies, behind one mutex, and passes copy requests to the browser's main thread without waiting
 * for them.
 */
#include "engine/backends/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include <mutex>

#include "engine/base/Log.h"

namespace {

std::mutex g_mutex;
std::string g_refused;
int g_persisted = 0;

}  // namespace

// The page's storage code reports here (web/shell.js).
extern "C" EMSCRIPTEN_KEEPALIVE void fm_web_storage_refused(const char* why) {
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string text = why != nullptr && why[0] != '\0' ? why : "the browser refused to store data";
    // Only the first refusal is logged. Later ones replace the text and nothing here clears it, so
    // Refused goes on answering a reason.
    if (g_refused.empty()) eng::Log::Error("Storage", "browser storage refused: " + text);
    g_refused = text;
}

extern "C" EMSCRIPTEN_KEEPALIVE void fm_web_storage_persisted() {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_persisted;
}

namespace eng::WebStorage {

void Persist() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module.fmPersist) Module.fmPersist();
    });
}

std::string Refused() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_refused;
}

int PersistedCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_persisted;
}

}  // namespace eng::WebStorage

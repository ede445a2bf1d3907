/*
 * Passes each request to its installed handler, or writes a warning when there is none.
 */
#include "game/shell/web/WebLinks.h"

#include "engine/base/Log.h"

WebLinks& WebLinks::Current() {
    static WebLinks links;
    return links;
}

// Only logs: the prize is neither kept nor retried, so the handlers have to be installed before
// the wheel pays out.
void WebLinks::DefaultUnpaid(const char* prize) {
    eng::Log::Warn("WebViewController", std::string("nothing in this scene pays the wheel's ") + prize);
}

void WebLinks::AddCoins(int64_t n) const {
    if (addCoins) addCoins(n);
    else DefaultUnpaid("money");
}

void WebLinks::AddFasterBoxTime(int32_t seconds) const {
    if (addFasterBoxTime) addFasterBoxTime(seconds);
    else DefaultUnpaid("crazy");
}

void WebLinks::PlaceFreeHouse() const {
    if (placeFreeHouse) placeFreeHouse();
    else DefaultUnpaid("gift");
}

// Nothing is returned, so the caller cannot tell whether a page opened.
void WebLinks::OpenPhonePage(const std::string& source) const {
    if (openPhonePage) openPhonePage(source);
    else eng::Log::Warn("PhoneEntrance", "no page host to open the phone page");
}

#include "game/shell/TextConst.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/TimeText.h"
#include "engine/base/WallClock.h"
#include "game/core/StringFormat.h"

std::string TextConst::GetFeedbackSubject() { return std::string(FEED_BACK_SUBJECT); }

std::string TextConst::GetFeedbackBody(std::string_view version) {
    return GetFeedbackBody(version, eng::WallClock::NowMs());
}

std::string TextConst::GetFeedbackBody(std::string_view version, int64_t epochMs) {
    // English whatever the player's language: the support team reads these mails, and the body carries
    // the fields they search for.
    const std::string stamp = FormatLocalTimestamp(epochMs);
    return StringFormat(std::string(FEED_BACK_BODY), FEED_BACK_TOKEN, version, stamp) + "\n";
}

std::string TextConst::FormatLocalTimestamp(int64_t epochMs) {
    const std::tm local = eng::LocalFields(epochMs);
    const long offset = local.tm_gmtoff;  // seconds east of UTC
    const long absOffset = std::labs(offset);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  offset < 0 ? '-' : '+', absOffset / 3600, (absOffset % 3600) / 60);
    return buf;
}

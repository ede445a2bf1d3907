#include "game/core/CountDownTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/core/NumberUtils.h"
#include "game/core/PersistenDataHelper.h"
#include "game/core/StringFormat.h"
#include "game/core/TimeUtils.h"

namespace {
constexpr const char* kTag = "CountDownTimer";

int64_t EndAfter(double tickSeconds) {
    return SaturatingAdd(eng::WallClock::NowMs(), SaturatingDoubleToInt64(std::round(tickSeconds * 1000.0)));
}
}  // namespace

std::string_view RegisterTimerName(RegisterTimer timer) {
    switch (timer) {
        case RegisterTimer::FreeMergeCooldown: return "FreeMergeCooldown";
        case RegisterTimer::GuardSushiCooldown: return "GuardSushiCooldown";
    }
    return "UnknownTimer";
}

void CountDownTimer::reset(double defaultTick) {
    endTime = EndAfter(defaultTick);
    PersistenDataHelper::SetString(label, TimeUtils::ToStoredText(endTime));
}

double CountDownTimer::seconds() const { return static_cast<double>(endTime - eng::WallClock::NowMs()) / 1000.0; }

std::string CountDownTimer::formatStr() const {
    int64_t left = std::max<int64_t>(endTime - eng::WallClock::NowMs(), 0) / 1000;
    return StringFormat("{0:00}:{1:00}", left / 60 % 60, left % 60);
}

void CountDownTimerManager::NewTimer(std::string_view label, double tick) {
    int64_t end = EndAfter(tick);
    PersistenDataHelper::SetString(label, TimeUtils::ToStoredText(end));
    if (auto it = timerDic.find(label); it != timerDic.end()) it->second->endTime = end;
}

CountDownTimer& CountDownTimerManager::GetCountDownTimer(std::string_view label, double defaultTick) {
    if (!PersistenDataHelper::HasKey(label)) NewTimer(label, defaultTick);
    auto it = timerDic.find(label);
    if (it != timerDic.end()) return *it->second;

    std::string stored = PersistenDataHelper::ReadString(label, "");
    std::optional<int64_t> end = TimeUtils::ParseStoredText(stored);
    if (!end) {
        eng::Log::Warn(kTag, "timer " + std::string(label) + ": stored end time \"" + stored +
                                 "\" is not a date-time, counted as finished");
        end = eng::WallClock::NowMs();
    }
    auto timer = std::make_unique<CountDownTimer>(std::string(label), *end);
    CountDownTimer& ref = *timer;
    timerDic.emplace(std::string(label), std::move(timer));
    return ref;
}

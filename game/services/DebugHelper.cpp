#include "game/services/DebugHelper.h"

#include "game/core/PersistenDataHelper.h"
#include "game/services/LogUtil.h"
#include "game/services/ServicesLinks.h"

namespace {
bool StoredFlag(const char* key) {
    return PersistenDataHelper::HasKey(key) && PersistenDataHelper::ReadBool(key, false);
}
}  // namespace

bool DebugHelper::isDebug() const { return StoredFlag(DEBUG_STATE); }
void DebugHelper::setIsDebug(bool value) { PersistenDataHelper::SetInt(DEBUG_STATE, value ? 1 : 0); }
bool DebugHelper::IsHomeNewUI() const { return StoredFlag(DEBUG_STATE_HOME_NEW_UI); }
void DebugHelper::setIsHomeNewUI(bool value) { PersistenDataHelper::SetInt(DEBUG_STATE_HOME_NEW_UI, value ? 1 : 0); }

int32_t DebugHelper::Tuned(int32_t fallback, int32_t overrideValue) const {
    return isDebug() && overrideValue > 0 ? overrideValue : fallback;
}

int32_t DebugHelper::getWatchVideoCount() const {
    if (!isDebug()) return 0;
    return mWatchVideoCount < 0 ? 0 : mWatchVideoCount;
}

std::optional<std::string> NativeSample::getKeyChainInDevice(const std::string&) const { return std::nullopt; }
bool NativeSample::setKeyChainInDevice(const std::string&, const std::string&) { return false; }

void NativeSample::showNativeToast(const std::string& msg) {
    ServicesLinks::Current().Toast(msg);
}

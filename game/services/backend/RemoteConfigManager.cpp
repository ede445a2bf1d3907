#include "game/services/backend/RemoteConfigManager.h"

#include <nlohmann/json.hpp>

#include "game/services/Settings.h"

std::string RemoteConfigResponseData::ToString() const {
    nlohmann::ordered_json j;
    j["show_evaluation_dialog"] = show_evaluation_dialog;
    j["feedback_email"] = feedback_email;
    // The address comes from settings: a stray byte there must not throw.
    return j.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
}

void RemoteConfigManager::Awake() {
    if (Instance == nullptr) Instance = this;
    Reload();
}

void RemoteConfigManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RemoteConfigManager::Reload() {
    shouldShowEvaluateDialog = Settings::GetBool(SettingsKey::ShowEvaluateDialog);
    feedbackMail = Settings::Get(SettingsKey::FeedbackAddress);
}

std::string RemoteConfigManager::FeedbackAddress() {
    if (RemoteConfigManager* r = Instance) return r->feedbackMail;
    return Settings::Get(SettingsKey::FeedbackAddress);
}

#pragma once
// Values the backend side may one day send; today they are settings: whether the cash popup offers the
// rating popup ("show_evaluate_dialog") and the feedback mail address ("feedback_address"). The settings
// screen asks this component for the address.
#include <string>

#include "engine/scene/Component.h"

struct RemoteConfigResponseData {
    bool show_evaluation_dialog = false;
    std::string feedback_email;
    std::string ToString() const;  // indented JSON
};

class RemoteConfigManager : public eng::Component {
public:
    static inline RemoteConfigManager* Instance = nullptr;

    bool shouldShowEvaluateDialog = false;
    std::string feedbackMail;

    void Awake() override;
    void OnDestroy() override;
    // Reads both values from the settings again.
    void Reload();
    // The feedback address: the live component's, else the setting.
    static std::string FeedbackAddress();
};

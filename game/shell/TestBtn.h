#pragma once
// Debug button: asks the backend for the player's record ("/UserInfo", encrypted) and logs the size of the
// answer (the record holds the player's credentials, so its text stays out of the log).
#include "engine/scene/Component.h"

struct EventArgs;

class TestBtn : public eng::Component {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnClick();
    int replies = 0;
    int failures = 0;

private:
    void OnUserInfo(void* sender, EventArgs* args);
};

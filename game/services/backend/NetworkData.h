#pragma once
// The player's identity on the backend, filled by the "/mainpage" reply, and the last "/config" switch.
// Lives for the whole run; nothing of it is stored on the device.
#include <cstdint>
#include <string>

#include "game/core/TSingleton.h"

class NetworkData : public TSingleton<NetworkData> {
    friend class TSingleton<NetworkData>;

public:
    std::string uid;
    std::string token;  // a credential: never logged, shown or stored
    int32_t seq = 0;    // from "/mainpage", then one more after every good reply
    bool OpenAd = false;
    bool HasGetResp = false;

    void Init() {}
    // Ad videos stay on whatever the remote switch says.
    bool GetOpenAd() const { return true; }
    bool HasIdentity() const { return !uid.empty(); }
    // Back to the state of a fresh start (tests, and a player reset).
    void Clear();

private:
    NetworkData() = default;
};

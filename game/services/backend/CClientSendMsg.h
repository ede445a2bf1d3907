#pragma once
// One-shot forms of the two start requests (same parameters as the start-up component's).
class CClientSendMsg {
public:
    static void SendMainPage();
    static void GetConfig();
};

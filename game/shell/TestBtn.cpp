/*
 * A click sends a GET without parameters, and the answer arrives later as an event under the same
 * request code. The listener lives from Awake to OnDestroy and does not check who asked, so a
 * reply published under that code is counted even when this button did not send the request.
 */
#include "game/shell/TestBtn.h"

#include "engine/base/Log.h"
#include "game/core/EventManager.h"
#include "game/services/backend/HttpManager.h"

namespace {
constexpr const char* kTag = "TestBtn";
}

void TestBtn::Awake() { EventManager::Instance().AddEventListener(ReqCode::Req_UserInfo, this, &TestBtn::OnUserInfo); }

void TestBtn::OnDestroy() {
    EventManager::Instance().RemoveEventListener(ReqCode::Req_UserInfo, this, &TestBtn::OnUserInfo);
}

void TestBtn::OnClick() {
    HttpParams none;
    HttpManager::Instance().DoGetRequestAES(ReqCode::Req_UserInfo, none, "");
}

void TestBtn::OnUserInfo(void*, EventArgs* args) {
    // The argument's dynamic type tells success from failure. Null, or an argument of neither
    // type, changes no counter and logs nothing.
    if (auto* ok = dynamic_cast<HttpResponseArg*>(args)) {
        ++replies;
        eng::Log::Info(kTag, "------------------获取用户信息返回开始-----------------");
        eng::Log::Info(kTag, "(" + std::to_string(ok->responseData.size()) + " bytes)");
        eng::Log::Info(kTag, "------------------获取用户信息返回结束-----------------");
    } else if (auto* fail = dynamic_cast<HttpResponseFail*>(args)) {
        ++failures;
        eng::Log::Warn(kTag, "返回失败 " + fail->errorMsg);
    }
}

#include "game/services/backend/CClientSendMsg.h"

#include "engine/platform/Device.h"
#include "game/services/backend/HttpManager.h"

void CClientSendMsg::SendMainPage() {
    HttpParams p{{"machineID", eng::Device().DeviceId()}};
    HttpManager::Instance().DoGetRequest(ReqCode::Req_MainPage, p, "");
}

void CClientSendMsg::GetConfig() {
    HttpParams none;
    HttpManager::Instance().DoGetRequest(ReqCode::Req_Config, none, "");
}

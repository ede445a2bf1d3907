#include "game/services/backend/NetworkData.h"

void NetworkData::Clear() {
    uid.clear();
    token.clear();
    seq = 0;
    OpenAd = false;
    HasGetResp = false;
}

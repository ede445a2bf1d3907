#include "game/shell/SaveWarning.h"

#include "engine/base/Log.h"
#include "game/core/PersistenDataHelper.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/TextConst.h"

void SaveWarning::Awake() {
    if (!instance) instance = this;
}

void SaveWarning::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SaveWarning::Update(float) {
    if (shown_ || instance != this || !PersistenDataHelper::SaveFailing()) return;
    NoticeUI* notice = NoticeUI::instance;
    if (!notice) return;  // the notice box comes with the main scene; say it then
    shown_ = true;
    eng::Log::Warn("SaveWarning", "progress cannot be saved: the player is told");
    notice->OpenNotice(TextConst::SAVE_FAILED, TextConst::SAVE_FAILED_TITLE);
}

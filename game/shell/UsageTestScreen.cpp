/*
 * Sends fixed sample records on each click, once straight through the usage object and otherwise
 * through the UsageAnalytics helpers, so that their output can be compared.
 */
#include "game/shell/UsageTestScreen.h"

#include "game/services/LogUtil.h"
#include "game/services/UsageAnalytics.h"

void UsageTestScreen::Start() { Nexo::LogUtil::LogInfo("test", "start"); }

void UsageTestScreen::OnRecordClick() {
    NEXO::Instance().Usage().record("USAGE_TEST_PATH");
    UsageAnalytics::RecordLevelFinish(UsageAnalytics::GetLevelId(1), UsageMap{{"TEST_KEY", "TEST_VALUE"}});
    UsageAnalytics::RecordLevelFail(UsageAnalytics::GetLevelId(1), UsageMap{{"TEST_KEY", "TEST_VALUE"}});
    UsageMap values = {{"TEST_KEY", "TEST_VALUE"}};
    UsageAnalytics::Record("TEST_PATH", values);
}

void UsageTestScreen::OnSspClick() { UsageAnalytics::SSPSend(1000000, 1, 20, kTestPlacementId); }

// The object is built on the first call and shared by every later one.
MutiLangTest& MutiLangTest::Instance() {
    static MutiLangTest instance;
    return instance;
}

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/DataDir.h"
#include "engine/platform/Device.h"
#include "engine/platform/Feedback.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/UrlOpener.h"

using namespace eng;

namespace {

std::string FreshDataDir(const std::string& name) {
    std::string dir = std::string(FINMERRY_TEST_OUTPUT) + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    SetDataDir(dir);
    return dir;
}

}  // namespace

TEST(Device, IdIsMadeOnceAndKept) {
    std::string dir = FreshDataDir("device-id");
    std::string first = DesktopDevice().DeviceId();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(DesktopDevice().DeviceId(), first);  // a new process reads the same file
    std::ofstream(dir + "/device_id") << "garbage";
    std::string remade = DesktopDevice().DeviceId();
    EXPECT_EQ(remade.size(), 32u);
    EXPECT_NE(remade, first);
    EXPECT_EQ(DesktopDevice().DeviceId(), remade);
}

TEST(Device, LocaleTags) {
    const std::pair<const char*, std::string> cases[] = {
        {"zh_CN.UTF-8", "zh_CN"}, {"th_TH", "th_TH"}, {"ru_RU.UTF-8@euro", "ru_RU"}, {"C", "en"},
        {"POSIX", "en"},          {"", ""},           {nullptr, ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(DesktopDevice::LocaleTag(in), out) << (in ? in : "null");
}

TEST(UrlOpener, AcceptsOnlyWebAndMailLinks) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.test/page?x=1", true}, {"HTTP://example.test", true}, {"mailto:help@example.test", true},
        {"javascript:alert(1)", false},           {"file:///etc/passwd", false}, {"https://", false},
        {"https:///path", false},                 {"https://a b", false},        {"https://a\n--flag", false},
        {"mailto:", false},                       {"", false},                   {"-https://x", false},
    };
    RecordingUrlOpener rec;
    DesktopUrlOpener headless(true);
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(IsOpenableUrl(url), ok) << url;
        EXPECT_EQ(rec.Open(url), ok) << url;
        EXPECT_EQ(headless.Open(url), ok) << url;
    }
    EXPECT_EQ(rec.opened.size(), 3u);
}

TEST(Feedback, ShareWritesTheFileAndRefusesFolders) {
    std::string dir = FreshDataDir("share");
    DesktopShareSheet sheet;
    std::string path = sheet.Share({1, 2, 3}, "card.jpg", "Come merge with me");
    EXPECT_EQ(path, dir + "/share/card.jpg");
    EXPECT_EQ(std::filesystem::file_size(path), 3u);
    EXPECT_EQ(sheet.Share({1}, "../escape.jpg", ""), "");
    EXPECT_EQ(sheet.Share({1}, "", ""), "");
    EXPECT_FALSE(std::filesystem::exists(dir + "/escape.jpg"));

    DesktopToast toast;
    std::string overlay;
    toast.SetOverlay([&](const std::string& t) { overlay = t; });
    toast.Show("Saved");
    EXPECT_EQ(overlay, "Saved");
}

TEST(LocalNotifications, PlanCancelAndShowWhenDue) {
    LocalNotifications center;
    std::vector<int> shown;
    center.SetShowCallback([&](const LocalNotification& n) { shown.push_back(n.id); });
    center.Schedule({1, "Sign in", "Your gift is waiting", 5000, "signin"});
    center.Schedule({2, "Offline", "Coins piled up", 3000, ""});
    center.Schedule({3, "Chest", "", 4000, ""});
    center.Schedule({1, "Sign in", "moved", 6000, "signin"});  // re-plan replaces
    center.Cancel(3);
    ASSERT_EQ(center.List().size(), 2u);
    center.Update(2999);
    EXPECT_TRUE(shown.empty());
    center.Update(10000);
    EXPECT_EQ(shown, (std::vector<int>{2, 1}));  // in time order
    EXPECT_TRUE(center.List().empty());
    EXPECT_EQ(center.Shown().back().body, "moved");
}

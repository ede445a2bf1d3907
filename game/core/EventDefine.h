#pragma once
// The names of the game's events on the bus. Names are plain strings compared by value; other
// subsystems publish names of their own (the backend publishes each reply under its request path).
#include <array>
#include <string_view>

struct EventDefine {
    static constexpr std::string_view ReOpenGame = "OfflineEvent::ReOpenGame";
    static constexpr std::string_view CityChange = "City::CityChange";
    static constexpr std::string_view SpawnLevelChange = "City::SpawnLevelChange";
    static constexpr std::string_view IncreaseChange = "Merge::IncreaseChange";
    static constexpr std::string_view MergeHouse = "Merge::MergeHouse";
    static constexpr std::string_view OpenHouse = "Merge::OpenHouse";
    static constexpr std::string_view MergeDiscover = "Merge::Discover";
    static constexpr std::string_view MergeRebuildDiscover = "Merge::RebuildDiscover";
    static constexpr std::string_view BuyHouse = "Merge::BuyHouse";
    static constexpr std::string_view BeginDrag = "Merge::BeginDrag";
    static constexpr std::string_view EndDrag = "Merge::EndDrag";
    static constexpr std::string_view SellBuilding = "Merge::SellBuilding";
    static constexpr std::string_view CollectionBoxClick = "Merge::CollectionBoxClick";
    static constexpr std::string_view GetCollection = "Merge::GetCollection";
    static constexpr std::string_view GridAdd = "Merge::GridAdd";
    static constexpr std::string_view GridUpgradeClick = "Merge::GridUpgradeClick";
    static constexpr std::string_view ShopItemBuy = "Merge::ShopItemBuy";
    static constexpr std::string_view OpenGoldenGift = "Merge::OpenGoldenGift";
    static constexpr std::string_view GoldenGiftDestory = "Merge::GoldenGiftDestory";
    static constexpr std::string_view Turntable = "Merge::Turntable";
    static constexpr std::string_view MysterLvUp = "Merge::MysterLvUp";
    static constexpr std::string_view ADVideoComplete = "AD::VideoComplete";
    static constexpr std::string_view ShopClose = "ShopClose";
    static constexpr std::string_view AchievementVideoItemUpdate = "AchievementVideoItemUpdate";
    static constexpr std::string_view DailyCheckPopShow = "DailyCheckPopShow";
    static constexpr std::string_view LaunchPageFinish = "LaunchPageFinish";
    static constexpr std::string_view PromotionUpdate = "PromotionUpdate";
    static constexpr std::string_view ShareStateChange = "ShareStateChange";
    static constexpr std::string_view PromotionGoToGame = "PromotionGoToGame";
    static constexpr std::string_view GetDrawChanceAfter7Days = "GetDrawChanceAfter7Days";
    static constexpr std::string_view PromotionCheckInFailed = "PromotionCheckInFailed";
    static constexpr std::string_view StartClodTime = "StartClodTime";
    static constexpr std::string_view EndClodTime = "EndClodTime";
    static constexpr std::string_view DailyCheckAwardChance = "DailyCheckAwardChance";
    static constexpr std::string_view LuckyMoneyTips = "LuckyMoneyTips";
    static constexpr std::string_view RequestConfigSuccess = "RequestConfigSuccess";
    static constexpr std::string_view RequsetActionStatusSuccess = "RequsetActionStatusSuccess";
    static constexpr std::string_view AutoStartToDraw = "AutoStartToDraw";
    static constexpr std::string_view AutoShowAdVideo = "AutoShowAdVideo";
    static constexpr std::string_view RefreshPhoneRedDot = "RefreshPhoneRedDot";
    static constexpr std::string_view RequestLuckyDrawInfoDone = "RequestLuckyDrawInfoDone";
    static constexpr std::string_view GoToDoTask = "GoToDoTask";
    static constexpr std::string_view RequestApiVesionDone = "RequestApiVesionDone";
    static constexpr std::string_view ADShow = "AD::Show";
    static constexpr std::string_view ADClose = "AD::Close";

    // Every name above, in declaration order.
    static constexpr std::array<std::string_view, 45> All() {
        return {
            ReOpenGame, CityChange, SpawnLevelChange, IncreaseChange, MergeHouse, OpenHouse, MergeDiscover,
            MergeRebuildDiscover, BuyHouse, BeginDrag, EndDrag, SellBuilding, CollectionBoxClick, GetCollection,
            GridAdd, GridUpgradeClick, ShopItemBuy, OpenGoldenGift, GoldenGiftDestory, Turntable, MysterLvUp,
            ADVideoComplete, ShopClose, AchievementVideoItemUpdate, DailyCheckPopShow, LaunchPageFinish,
            PromotionUpdate, ShareStateChange, PromotionGoToGame, GetDrawChanceAfter7Days,
            PromotionCheckInFailed, StartClodTime, EndClodTime, DailyCheckAwardChance, LuckyMoneyTips,
            RequestConfigSuccess, RequsetActionStatusSuccess, AutoStartToDraw, AutoShowAdVideo,
            RefreshPhoneRedDot, RequestLuckyDrawInfoDone, GoToDoTask, RequestApiVesionDone, ADShow, ADClose};
    }
};

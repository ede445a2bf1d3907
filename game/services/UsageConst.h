#pragma once
// The catalogue of usage event names. Features pass these as paths to UsageAnalytics / StatisticManager.
// Each value is its own name, except goldenegg_popup_chipgetphone, which has always been sent with a
// leading space; the receiving side counts it under that name, so it stays.
#include <string_view>

namespace UsageConst {
inline constexpr std::string_view Marivane_Homepage_Show = "Marivane_Homepage_Show";
inline constexpr std::string_view Marivane_Homepage_Doublecoins_Click = "Marivane_Homepage_Doublecoins_Click";
inline constexpr std::string_view Marivane_Homepage_Achievement_Click = "Marivane_Homepage_Achievement_Click";
inline constexpr std::string_view Marivane_Homepage_Shop_Click = "Marivane_Homepage_Shop_Click";
inline constexpr std::string_view Marivane_Homepage_Setting_Click = "Marivane_Homepage_Setting_Click";
inline constexpr std::string_view Marivane_Homepage_Merge_Click = "Marivane_Homepage_Merge_Click";
inline constexpr std::string_view Marivane_Homepage_Swap_Click = "Marivane_Homepage_Swap_Click";
inline constexpr std::string_view Marivane_Homepage_Gift_Click = "Marivane_Homepage_Gift_Click";
inline constexpr std::string_view Marivane_Homepage_Mystery_Click = "Marivane_Homepage_Mystery_Click";
inline constexpr std::string_view Marivane_Homepage_Downbox_Click = "Marivane_Homepage_Downbox_Click";
inline constexpr std::string_view Marivane_Homepage_Any_Box_Show = "Marivane_Homepage_Any_Box_Show";
inline constexpr std::string_view Marivane_Homepage_Free_Show = "Marivane_Homepage_Free_Show";
inline constexpr std::string_view Marivane_Homepage_Normal_Show = "Marivane_Homepage_Normal_Show";
inline constexpr std::string_view Marivane_Homepage_Mystery_Show = "Marivane_Homepage_Mystery_Show";
inline constexpr std::string_view Marivane_Homepage_Recreate_Show = "Marivane_Homepage_Recreate_Show";
inline constexpr std::string_view Marivane_Homepage_Recreate_Click = "Marivane_Homepage_Recreate_Click";
inline constexpr std::string_view Marivane_Homepage_luckydrawicon_Click = "Marivane_Homepage_luckydrawicon_Click";
inline constexpr std::string_view Marivane_Homepage_Delete = "Marivane_Homepage_Delete";
inline constexpr std::string_view Marivane_Homepage_Recreatepage_Show = "Marivane_Homepage_Recreatepage_Show";
inline constexpr std::string_view Marivane_Homepage_Recreatepage_Recreate_Click = "Marivane_Homepage_Recreatepage_Recreate_Click";
inline constexpr std::string_view Marivane_Homepage_Recreatepage_Back_Click = "Marivane_Homepage_Recreatepage_Back_Click";
inline constexpr std::string_view Marivane_Homepage_HandBook_Click = "Marivane_Homepage_HandBook_Click";
inline constexpr std::string_view Marivane_Homepage_BuildingSell = "Marivane_Homepage_BuildingSell";
inline constexpr std::string_view Marivane_Homepage_AFK_Show = "Marivane_Homepage_AFK_Show";
inline constexpr std::string_view Marivane_Homepage_PostCard_Click = "Marivane_Homepage_PostCard_Click";
inline constexpr std::string_view Marivane_Homepage_NormalBox_Click = "Marivane_Homepage_NormalBox_Click";
inline constexpr std::string_view Marivane_Homepage_Easillybuy_Click = "Marivane_Homepage_Easillybuy_Click";
inline constexpr std::string_view Marivane_Homepage_Bugland_Click = "Marivane_Homepage_Bugland_Click";
inline constexpr std::string_view Marivane_Homepage_TV_Show = "Marivane_Homepage_TV_Show";
inline constexpr std::string_view Marivane_Homepage_TV_Bubble_Show = "Marivane_Homepage_TV_Bubble_Show";
inline constexpr std::string_view Marivane_Homepage_TV_Bubble_Click = "Marivane_Homepage_TV_Bubble_Click";
inline constexpr std::string_view Marivane_Homepage_TV_Click = "Marivane_Homepage_TV_Click";
inline constexpr std::string_view Marivane_Homepage_TV_Crazy_Show = "Marivane_Homepage_TV_Crazy_Show";
inline constexpr std::string_view Marivane_Homepage_TV_Mysteriousbox_Show = "Marivane_Homepage_TV_Mysteriousbox_Show";
inline constexpr std::string_view Marivane_Homepage_TV_AutoMerge_Show = "Marivane_Homepage_TV_AutoMerge_Show";
inline constexpr std::string_view Marivane_Homepage_Rebuild_Bubble_Show = "Marivane_Homepage_Rebuild_Bubble_Show";
inline constexpr std::string_view Marivane_Homepage_Rebuild_Bubble_Click = "Marivane_Homepage_Rebuild_Bubble_Click";
inline constexpr std::string_view Marivane_Homepage_Rebuild_Button_Click = "Marivane_Homepage_Rebuild_Button_Click";
inline constexpr std::string_view Marivane_Homepage_Rebuild_Shanghai_Bubble_Show = "Marivane_Homepage_Rebuild_Shanghai_Bubble_Show";
inline constexpr std::string_view Marivane_Homepage_Rebuild_Guangzhou_Bubble_Show = "Marivane_Homepage_Rebuild_Guangzhou_Bubble_Show";
inline constexpr std::string_view Marivane_Homepage_Rebuild_Shanghai_Bubble_Click = "Marivane_Homepage_Rebuild_Shanghai_Bubble_Click";
inline constexpr std::string_view Marivane_Homepage_Rebuild_Guangzhou_Bubble_Click = "Marivane_Homepage_Rebuild_Guangzhou_Bubble_Click";
inline constexpr std::string_view Marivane_Homepage_Rebuild_Shanghai_Button_Click = "Marivane_Homepage_Rebuild_Shanghai_Button_Click";
inline constexpr std::string_view Marivane_Homepage_Rebuild_Guangzhou_Button_Click = "Marivane_Homepage_Rebuild_Guangzhou_Button_Click";
inline constexpr std::string_view Marivane_Shoppage_Show = "Marivane_Shoppage_Show";
inline constexpr std::string_view Marivane_Shoppage_FreeAd_Click = "Marivane_Shoppage_FreeAd_Click";
inline constexpr std::string_view Marivane_Shoppage_MaxfreeAd_Click = "Marivane_Shoppage_MaxfreeAd_Click";
inline constexpr std::string_view Marivane_Shoppage_Buy_Click = "Marivane_Shoppage_Buy_Click";
inline constexpr std::string_view Marivane_Shoppage_Giftfreeready_Show = "Marivane_Shoppage_Giftfreeready_Show";
inline constexpr std::string_view Marivane_Shoppage_Giftfree_Click = "Marivane_Shoppage_Giftfree_Click";
inline constexpr std::string_view Marivane_Shoppage_Close_Click = "Marivane_Shoppage_Close_Click";
inline constexpr std::string_view Marivane_Shoppage_Giftsuccess_Show = "Marivane_Shoppage_Giftsuccess_Show";
inline constexpr std::string_view Marivane_Settingpage_Show = "Marivane_Settingpage_Show";
inline constexpr std::string_view Marivane_Settingpage_Back_Click = "Marivane_Settingpage_Back_Click";
inline constexpr std::string_view Marivane_Settingpage_Sound_Click = "Marivane_Settingpage_Sound_Click";
inline constexpr std::string_view Marivane_Settingpage_Music_Click = "Marivane_Settingpage_Music_Click";
inline constexpr std::string_view Marivane_Settingpage_Haptic_Click = "Marivane_Settingpage_Haptic_Click";
inline constexpr std::string_view Marivane_Settingpage_Privacy_Click = "Marivane_Settingpage_Privacy_Click";
inline constexpr std::string_view Marivane_Settingpage_User_Click = "Marivane_Settingpage_User_Click";
inline constexpr std::string_view Marivane_Achievementpage_Show = "Marivane_Achievementpage_Show";
inline constexpr std::string_view Marivane_Achievementpage_Claim_Show = "Marivane_Achievementpage_Claim_Show";
inline constexpr std::string_view Marivane_Achievementpage_Claim_Click = "Marivane_Achievementpage_Claim_Click";
inline constexpr std::string_view Marivane_Offlinepop_Show = "Marivane_Offlinepop_Show";
inline constexpr std::string_view Marivane_Offlinepop_Double_Click = "Marivane_Offlinepop_Double_Click";
inline constexpr std::string_view Marivane_Offlinepop_Back_Click = "Marivane_Offlinepop_Back_Click";
inline constexpr std::string_view Marivane_Nolandpop_Show = "Marivane_Nolandpop_Show";
inline constexpr std::string_view Marivane_Upgradepop_Show = "Marivane_Upgradepop_Show";
inline constexpr std::string_view Marivane_Recreatepop_Show = "Marivane_Recreatepop_Show";
inline constexpr std::string_view Marivane_Recreatepop_Yes_Click = "Marivane_Recreatepop_Yes_Click";
inline constexpr std::string_view Marivane_Recreatepop_Back_Click = "Marivane_Recreatepop_Back_Click";
inline constexpr std::string_view Marivane_Newhousepop_Show = "Marivane_Newhousepop_Show";
inline constexpr std::string_view Marivane_Newhousepop_Share_Click = "Marivane_Newhousepop_Share_Click";
inline constexpr std::string_view Marivane_Giftpop_Show = "Marivane_Giftpop_Show";
inline constexpr std::string_view Marivane_Giftpop_button_Click = "Marivane_Giftpop_button_Click";
inline constexpr std::string_view Marivane_Giftpop_Close = "Marivane_Giftpop_Close";
inline constexpr std::string_view Marivane_Giftpop_And_Mysterypop_button_Click = "Marivane_Giftpop_And_Mysterypop_button_Click";
inline constexpr std::string_view Marivane_Mysterypop_Show = "Marivane_Mysterypop_Show";
inline constexpr std::string_view Marivane_Mysterypop_button_Click = "Marivane_Mysterypop_button_Click";
inline constexpr std::string_view Marivane_Mysterypop_Close = "Marivane_Mysterypop_Close";
inline constexpr std::string_view Marivane_NoADpop_Show = "Marivane_NoADpop_Show";
inline constexpr std::string_view Marivane_Doublecoinspop_Show = "Marivane_Doublecoinspop_Show";
inline constexpr std::string_view Marivane_Doublecoinspop_DoubleAd_Click = "Marivane_Doublecoinspop_DoubleAd_Click";
inline constexpr std::string_view Marivane_Doublecoinspop_Back_Click = "Marivane_Doublecoinspop_Back_Click";
inline constexpr std::string_view Marivane_Luckydrawpage_Show = "Marivane_Luckydrawpage_Show";
inline constexpr std::string_view Marivane_Luckydrawpage_Back_Click = "Marivane_Luckydrawpage_Back_Click";
inline constexpr std::string_view Marivane_Luckydrawpage_3spin_Click = "Marivane_Luckydrawpage_3spin_Click";
inline constexpr std::string_view Marivane_Luckydrawpage_ADspin_Click = "Marivane_Luckydrawpage_ADspin_Click";
inline constexpr std::string_view Marivane_Luckydrawpage_Freespin_Click = "Marivane_Luckydrawpage_Freespin_Click";
inline constexpr std::string_view Marivane_Luckydrawpage_Coinspop_Show = "Marivane_Luckydrawpage_Coinspop_Show";
inline constexpr std::string_view Marivane_Luckydrawpage_Coinspop_Get_Click = "Marivane_Luckydrawpage_Coinspop_Get_Click";
inline constexpr std::string_view Marivane_Luckydrawpage_Coinspop_Get3_Click = "Marivane_Luckydrawpage_Coinspop_Get3_Click";
inline constexpr std::string_view Marivane_Luckydrawpage_Coinspop_Back_Click = "Marivane_Luckydrawpage_Coinspop_Back_Click";
inline constexpr std::string_view Marivane_Luckydrawpage_Mysterypop_Show = "Marivane_Luckydrawpage_Mysterypop_Show";
inline constexpr std::string_view Marivane_Luckydrawpage_Crazymodepop_Show = "Marivane_Luckydrawpage_Crazymodepop_Show";
inline constexpr std::string_view Marivane_Luckydrawpage_Doublecoinspop_Show = "Marivane_Luckydrawpage_Doublecoinspop_Show";
inline constexpr std::string_view Marivane_DailyTaskPage_Show = "Marivane_DailyTaskPage_Show";
inline constexpr std::string_view Marivane_DailyTaskPage_Claim_Click = "Marivane_DailyTaskPage_Claim_Click";
inline constexpr std::string_view Marivane_Handbookpage_Show = "Marivane_Handbookpage_Show";
inline constexpr std::string_view Marivane_Handbookpage_Back_Click = "Marivane_Handbookpage_Back_Click";
inline constexpr std::string_view Marivane_PostCardpage_Show = "Marivane_PostCardpage_Show";
inline constexpr std::string_view Marivane_PostCardpage_ChangeButton_Show = "Marivane_PostCardpage_ChangeButton_Show";
inline constexpr std::string_view Marivane_PostCardpage_Change_Click = "Marivane_PostCardpage_Change_Click";
inline constexpr std::string_view Marivane_PostCardpage_Get_Click = "Marivane_PostCardpage_Get_Click";
inline constexpr std::string_view Marivane_PostCardpage_Back_Click = "Marivane_PostCardpage_Back_Click";
inline constexpr std::string_view Marivane_PostCardpage_Share_Click = "Marivane_PostCardpage_Share_Click";
inline constexpr std::string_view Marivane_PostCard_Count = "Marivane_PostCard_Count";
inline constexpr std::string_view Marivane_commentpop_Show = "Marivane_commentpop_Show";
inline constexpr std::string_view Marivane_commentpop_Click = "Marivane_commentpop_Click";
inline constexpr std::string_view Marivane_commentpop_Back_Click = "Marivane_commentpop_Back_Click";
inline constexpr std::string_view Marivane_commentpop_Submit_Click = "Marivane_commentpop_Submit_Click";
inline constexpr std::string_view Marivane_Buglandpop_Show = "Marivane_Buglandpop_Show";
inline constexpr std::string_view Marivane_Buglandpop_Buy_Click = "Marivane_Buglandpop_Buy_Click";
inline constexpr std::string_view Marivane_leveluppop_Show = "Marivane_leveluppop_Show";
inline constexpr std::string_view NewAch_TipUI_Show = "NewAch_TipUI_Show";
inline constexpr std::string_view NewAch_TipUI_Click = "NewAch_TipUI_Click";
inline constexpr std::string_view NewQuest_TipUI_Show = "NewQuest_TipUI_Show";
inline constexpr std::string_view NewQuest_TipUI_Click = "NewQuest_TipUI_Click";
inline constexpr std::string_view NewQuest_RightInto_Click = "NewQuest_RightInto_Click";
inline constexpr std::string_view NewQuest_NormalReward_Click = "NewQuest_NormalReward_Click";
inline constexpr std::string_view NewQuest_ThreeReward_Cliock = "NewQuest_ThreeReward_Cliock";
inline constexpr std::string_view Marivane_AutoMerge_Icon_Click = "Marivane_AutoMerge_Icon_Click";
inline constexpr std::string_view Marivane_AutoMerge_Dialog_Show = "Marivane_AutoMerge_Dialog_Show";
inline constexpr std::string_view Marivane_AutoMerge_Dialog_Start_Click = "Marivane_AutoMerge_Dialog_Start_Click";
inline constexpr std::string_view Marivane_AutoMerge_Dialog_Close_Click = "Marivane_AutoMerge_Dialog_Close_Click";
inline constexpr std::string_view Marivane_AutoMerge_Bubble_Show = "Marivane_AutoMerge_Bubble_Show";
inline constexpr std::string_view Marivane_AutoMerge_Bubble_Click = "Marivane_AutoMerge_Bubble_Click";
inline constexpr std::string_view Marivane_Shanghai_Bubble_Show = "Marivane_Shanghai_Bubble_Show";
inline constexpr std::string_view Marivane_Shanghai_Bubble_Click = "Marivane_Shanghai_Bubble_Click";
inline constexpr std::string_view Marivane_Shanghai_Change_Click = "Marivane_Shanghai_Change_Click";
inline constexpr std::string_view Marivane_Shanghai_Welcome_Show = "Marivane_Shanghai_Welcome_Show";
inline constexpr std::string_view Marivane_Guangzhou_Bubble_Show = "Marivane_Guangzhou_Bubble_Show";
inline constexpr std::string_view Marivane_Guangzhou_Bubble_Click = "Marivane_Guangzhou_Bubble_Click";
inline constexpr std::string_view Marivane_Guangzhou_Change_Click = "Marivane_Guangzhou_Change_Click";
inline constexpr std::string_view Marivane_Guangzhou_Welcome_Show = "Marivane_Guangzhou_Welcome_Show";
inline constexpr std::string_view TurntableRewardIndex0 = "TurntableRewardIndex0";
inline constexpr std::string_view TurntableRewardIndex1 = "TurntableRewardIndex1";
inline constexpr std::string_view TurntableRewardIndex2 = "TurntableRewardIndex2";
inline constexpr std::string_view TurntableRewardIndex3 = "TurntableRewardIndex3";
inline constexpr std::string_view TurntableRewardIndex4 = "TurntableRewardIndex4";
inline constexpr std::string_view TurntableRewardIndex5 = "TurntableRewardIndex5";
inline constexpr std::string_view Fragment_Luckphone_Click = "Fragment_Luckphone_Click";
inline constexpr std::string_view Fragment_Luckphone_Show = "Fragment_Luckphone_Show";
inline constexpr std::string_view Fragment_Luckphone_Tutorial_Guide_Show = "Fragment_Luckphone_Tutorial_Guide_Show";
inline constexpr std::string_view Fragment_Luckphone_Tutorial_Show = "Fragment_Luckphone_Tutorial_Show";
inline constexpr std::string_view Fragment_Luckphone_Draw_Click = "Fragment_Luckphone_Draw_Click";
inline constexpr std::string_view Fragment_Luckphone_Show_Back = "Fragment_Luckphone_Show_Back";
inline constexpr std::string_view Fragment_Luckphone_Show_Share = "Fragment_Luckphone_Show_Share";
inline constexpr std::string_view Fragment_Luckphone_Sixget_Click = "Fragment_Luckphone_Sixget_Click";
inline constexpr std::string_view Fragment_Luckphone_Tenget_Click = "Fragment_Luckphone_Tenget_Click";
inline constexpr std::string_view Fragment_Luckphone_Unlocked = "Fragment_Luckphone_Unlocked";
inline constexpr std::string_view Fragment_Luckphone_Watchad = "Fragment_Luckphone_Watchad";
inline constexpr std::string_view Fragment_Luckphone_Twenty_Click = "Fragment_Luckphone_Twenty_Click";
inline constexpr std::string_view Fragment_Luckphone_Show_Click = "Fragment_Luckphone_Show_Click";
inline constexpr std::string_view Fragment_Luckphone_Rewards_Click = "Fragment_Luckphone_Rewards_Click";
inline constexpr std::string_view Fragment_Luckphone_Guangzhou_Click = "Fragment_Luckphone_Guangzhou_Click";
inline constexpr std::string_view Fragment_Luckphone_Fiveget_Click = "Fragment_Luckphone_Fiveget_Click";
inline constexpr std::string_view Fragment_Luckphone_Twelveget_Click = "Fragment_Luckphone_Twelveget_Click";
inline constexpr std::string_view Fragment_Luckphone_Eighteenget_Click = "Fragment_Luckphone_Eighteenget_Click";
inline constexpr std::string_view Fragment_Luckphone_Thirtyget_Click = "Fragment_Luckphone_Thirtyget_Click";
inline constexpr std::string_view Fragment_Luckphone_Luck_Click = "Fragment_Luckphone_Luck_Click";
inline constexpr std::string_view Fragment_Rewards_Show = "Fragment_Rewards_Show";
inline constexpr std::string_view Fragment_Rewards_Back = "Fragment_Rewards_Back";
inline constexpr std::string_view Fragment_Rewards_Click = "Fragment_Rewards_Click";
inline constexpr std::string_view Fragment_Buff_Money_Show = "Fragment_Buff_Money_Show";
inline constexpr std::string_view Fragment_Buff_Money_Click = "Fragment_Buff_Money_Click";
inline constexpr std::string_view Fragment_Buff_Show = "Fragment_Buff_Show";
inline constexpr std::string_view Fragment_Buff_Use_Click = "Fragment_Buff_Use_Click";
inline constexpr std::string_view Fragment_Buff_Click = "Fragment_Buff_Click";
inline constexpr std::string_view Fragment_Buff_Giftpackage_Giftbox_Show = "Fragment_Buff_Giftpackage_Giftbox_Show";
inline constexpr std::string_view Fragment_Buff_Giftpackage_Money_Show = "Fragment_Buff_Giftpackage_Money_Show";
inline constexpr std::string_view Fragment_Buff_Giftpackage_Giftbox_Click = "Fragment_Buff_Giftpackage_Giftbox_Click";
inline constexpr std::string_view Fragment_Buff_Giftpackage_Money_Click = "Fragment_Buff_Giftpackage_Money_Click";
inline constexpr std::string_view Fragment_Norewards_Show = "Fragment_Norewards_Show";
inline constexpr std::string_view Fragment_Norewards_Back = "Fragment_Norewards_Back";
inline constexpr std::string_view Fragment_Norewards_Click = "Fragment_Norewards_Click";
inline constexpr std::string_view Fragment_Nochance_Show = "Fragment_Nochance_Show";
inline constexpr std::string_view Fragment_Nochance_Back = "Fragment_Nochance_Back";
inline constexpr std::string_view Fragment_Nochance_Home_Click = "Fragment_Nochance_Home_Click";
inline constexpr std::string_view Fragment_Insufficient_Show = "Fragment_Insufficient_Show";
inline constexpr std::string_view Fragment_Insufficient_Back = "Fragment_Insufficient_Back";
inline constexpr std::string_view Fragment_Insufficient_Click = "Fragment_Insufficient_Click";
inline constexpr std::string_view Fragment_Exchange_Show = "Fragment_Exchange_Show";
inline constexpr std::string_view Fragment_Exchange_Back = "Fragment_Exchange_Back";
inline constexpr std::string_view Fragment_Exchange_Click = "Fragment_Exchange_Click";
inline constexpr std::string_view Fragment_Chance_Update = "Fragment_Chance_Update";
inline constexpr std::string_view Fragment_Get_Update = "Fragment_Get_Update";
inline constexpr std::string_view Fragment_Chance_First = "Fragment_Chance_First";
inline constexpr std::string_view Fragment_Get_First = "Fragment_Get_First";
inline constexpr std::string_view Fragment_Luckphone_Regist_Click = "Fragment_Luckphone_Regist_Click";
inline constexpr std::string_view Fragment_Luckphone_Regist_Sucess_Click = "Fragment_Luckphone_Regist_Sucess_Click";
inline constexpr std::string_view Fragment_Luckphone_Regist_Sucess_Seven_Show = "Fragment_Luckphone_Regist_Sucess_Seven_Show";
inline constexpr std::string_view Fragment_Luckphone_Regist_Sucess_Seven_Close = "Fragment_Luckphone_Regist_Sucess_Seven_Close";
inline constexpr std::string_view Fragment_Turnable_Finish = "Fragment_Turnable_Finish";
inline constexpr std::string_view Marivane_Luckphone_Continue_Click = "Marivane_Luckphone_Continue_Click";
inline constexpr std::string_view Marivane_SignIn_Remind_Show = "Marivane_SignIn_Remind_Show";
inline constexpr std::string_view Marivane_SignIn_Remind_Click = "Marivane_SignIn_Remind_Click";
inline constexpr std::string_view Luckydraw_Task_Reward = "Luckydraw_Task_Reward";
inline constexpr std::string_view Luckydraw_Task_Complete = "Luckydraw_Task_Complete";
inline constexpr std::string_view Luckydraw_Active_First_Free = "Luckydraw_Active_First_Free";
inline constexpr std::string_view Luckydraw_Active_First_Free_Click = "Luckydraw_Active_First_Free_Click";
inline constexpr std::string_view Marivane_Gift_Crazy_Show = "Marivane_Gift_Crazy_Show";
inline constexpr std::string_view Marivane_Gift_Mystery_Show = "Marivane_Gift_Mystery_Show";
inline constexpr std::string_view Marivane_Gift_Coin_Show = "Marivane_Gift_Coin_Show";
inline constexpr std::string_view Marivane_Gift_Crazy_Click = "Marivane_Gift_Crazy_Click";
inline constexpr std::string_view Marivane_Gift_Mystery_Click = "Marivane_Gift_Mystery_Click";
inline constexpr std::string_view Marivane_Gift_Coin_Click = "Marivane_Gift_Coin_Click";
inline constexpr std::string_view Marivane_GDPR_Dialog_Show = "Marivane_GDPR_Dialog_Show";
inline constexpr std::string_view Marivane_GDPR_Dialog_Accept = "Marivane_GDPR_Dialog_Accept";
inline constexpr std::string_view Marivane_GDPR_Dialog_Decline = "Marivane_GDPR_Dialog_Decline";
inline constexpr std::string_view Marivane_GDPR_Dialog_Privacy_Policy_Click = "Marivane_GDPR_Dialog_Privacy_Policy_Click";
inline constexpr std::string_view Marivane_GDPR_Dialog_EULA_Click = "Marivane_GDPR_Dialog_EULA_Click";
inline constexpr std::string_view Push_Bar_Show = "Push_Bar_Show";
inline constexpr std::string_view Push_Bar_Click = "Push_Bar_Click";
inline constexpr std::string_view Push_Daily_Sign_Status = "Push_Daily_Sign_Status";
inline constexpr std::string_view sushi_defence_homepageshow = "sushi_defence_homepageshow";
inline constexpr std::string_view sushi_defence_homepageclick = "sushi_defence_homepageclick";
inline constexpr std::string_view sushi_defence_guide1_done = "sushi_defence_guide1_done";
inline constexpr std::string_view sushi_defence_guide2_done = "sushi_defence_guide2_done";
inline constexpr std::string_view sushi_defence_guide3_done = "sushi_defence_guide3_done";
inline constexpr std::string_view sushi_defence_guide4_done = "sushi_defence_guide4_done";
inline constexpr std::string_view sushi_defence_guide5_done = "sushi_defence_guide5_done";
inline constexpr std::string_view sushi_defence_guide6_done = "sushi_defence_guide6_done";
inline constexpr std::string_view sushi_defence_endshow = "sushi_defence_endshow";
inline constexpr std::string_view sushi_defence_onemore = "sushi_defence_onemore";
inline constexpr std::string_view sushi_defence_highlevel = "sushi_defence_highlevel";
inline constexpr std::string_view sushi_defence_exitshow = "sushi_defence_exitshow";
inline constexpr std::string_view sushi_defence_continue = "sushi_defence_continue";
inline constexpr std::string_view sushi_defence_exitclick = "sushi_defence_exitclick";
inline constexpr std::string_view sushi_defence_chefmove = "sushi_defence_chefmove";
inline constexpr std::string_view sushi_defence_start = "sushi_defence_start";
inline constexpr std::string_view goldenegg_homepage_show = "goldenegg_homepage_show";
inline constexpr std::string_view goldenegg_homepage_click = "goldenegg_homepage_click";
inline constexpr std::string_view goldenegg_popup_show = "goldenegg_popup_show";
inline constexpr std::string_view goldenegg_popup_click = "goldenegg_popup_click";
inline constexpr std::string_view goldenegg_popup_exit = "goldenegg_popup_exit";
inline constexpr std::string_view goldenegg_popup_chipshow = "goldenegg_popup_chipshow";
inline constexpr std::string_view goldenegg_popup_crazyshow = "goldenegg_popup_crazyshow";
inline constexpr std::string_view goldenegg_popup_noneshow = "goldenegg_popup_noneshow";
inline constexpr std::string_view goldenegg_popup_chipexit = "goldenegg_popup_chipexit";
inline constexpr std::string_view goldenegg_popup_crazyexit = "goldenegg_popup_crazyexit";
inline constexpr std::string_view goldenegg_popup_noneexit = "goldenegg_popup_noneexit";
inline constexpr std::string_view goldenegg_popup_chipgetphone = " goldenegg_popup_chipgetphone";
inline constexpr std::string_view goldenegg_popup_crazygetphone = "goldenegg_popup_crazygetphone";
inline constexpr std::string_view goldenegg_popup_nonegetphone = "goldenegg_popup_nonegetphone";
inline constexpr std::string_view goldenegg_reward_show = "goldenegg_reward_show";
inline constexpr std::string_view Marivane_redenvelope_show = "Marivane_redenvelope_show";
inline constexpr std::string_view Marivane_redenvelope_click = "Marivane_redenvelope_click";
inline constexpr std::string_view Marivane_redenvelope_receive = "Marivane_redenvelope_receive";
inline constexpr std::string_view Network_Request_Status = "Network_Request_Status";
inline constexpr std::string_view Promotion_Request = "Promotion_Request";
inline constexpr std::string_view Promotion_Request_Result = "Promotion_Request_Result";
inline constexpr std::string_view Marivane_Onlinegift_Show = "Marivane_Onlinegift_Show";
inline constexpr std::string_view Marivane_Onlinegift_Get = "Marivane_Onlinegift_Get";
inline constexpr std::string_view Chest_Show = "Chest_Show";
inline constexpr std::string_view Chest_Click = "Chest_Click";
inline constexpr std::string_view Chest_Luckydrawpop_Show = "Chest_Luckydrawpop_Show";
inline constexpr std::string_view Chest_Luckydrawpop_FreeAd_Click = "Chest_Luckydrawpop_FreeAd_Click";
inline constexpr std::string_view Chest_Mysterypop_Show = "Chest_Mysterypop_Show";
inline constexpr std::string_view Marivane_Achievement_Complete = "Marivane_Achievement_Complete";
inline constexpr std::string_view Marivane_DailyTask_Complete = "Marivane_DailyTask_Complete";
inline constexpr std::string_view Level_TurntableA_Show = "Level_TurntableA_Show";
inline constexpr std::string_view Level_TurntableA_Click = "Level_TurntableA_Click";
inline constexpr std::string_view Level_TurntableA_Reward = "Level_TurntableA_Reward";
inline constexpr std::string_view Level_TurntableB_Show = "Level_TurntableB_Show";
inline constexpr std::string_view Level_TurntableB_Click = "Level_TurntableB_Click";
inline constexpr std::string_view Level_TurntableB_Reward = "Level_TurntableB_Reward";
inline constexpr std::string_view Level_data = "Level_data";
inline constexpr std::string_view Video_Finish = "Video_Finish";
inline constexpr std::string_view GuardShusi_activate = "GuardShusi_activate";
inline constexpr std::string_view GuardShusi_icon_click = "GuardShusi_icon_click";
inline constexpr std::string_view GuardShusi_game_start = "GuardShusi_game_start";
inline constexpr std::string_view GuardShusi_game_end = "GuardShusi_game_end";
inline constexpr std::string_view GuardShusi_turntable_show = "GuardShusi_turntable_show";
inline constexpr std::string_view GuardShusi_turntable_click = "GuardShusi_turntable_click";
inline constexpr std::string_view GuardShusi_turntable_reward = "GuardShusi_turntable_reward";
inline constexpr std::string_view GuardShusi_getout_show = "GuardShusi_getout_show";
inline constexpr std::string_view GuardShusi_getout_done = "GuardShusi_getout_done";
inline constexpr std::string_view GuardShusi_gameready_show = "GuardShusi_gameready_show";
inline constexpr std::string_view GuardShusi_gameready_ad = "GuardShusi_gameready_ad";
inline constexpr std::string_view GuardShusi_gameready_click = "GuardShusi_gameready_click";

// The first-run tutorial's saved steps and its end.
inline constexpr std::string_view Marivane_Tutorial_Step2 = "Marivane_Tutorial_Step2";
inline constexpr std::string_view Marivane_Tutorial_Step4 = "Marivane_Tutorial_Step4";
inline constexpr std::string_view Marivane_Tutorial_Step6 = "Marivane_Tutorial_Step6";
inline constexpr std::string_view Marivane_Tutorial_Step7 = "Marivane_Tutorial_Step7";
inline constexpr std::string_view Marivane_Tutorial_Step10 = "Marivane_Tutorial_Step10";

// Every name above, in declared order.
inline constexpr std::string_view All[] = {
    Marivane_Homepage_Show,
    Marivane_Homepage_Doublecoins_Click,
    Marivane_Homepage_Achievement_Click,
    Marivane_Homepage_Shop_Click,
    Marivane_Homepage_Setting_Click,
    Marivane_Homepage_Merge_Click,
    Marivane_Homepage_Swap_Click,
    Marivane_Homepage_Gift_Click,
    Marivane_Homepage_Mystery_Click,
    Marivane_Homepage_Downbox_Click,
    Marivane_Homepage_Any_Box_Show,
    Marivane_Homepage_Free_Show,
    Marivane_Homepage_Normal_Show,
    Marivane_Homepage_Mystery_Show,
    Marivane_Homepage_Recreate_Show,
    Marivane_Homepage_Recreate_Click,
    Marivane_Homepage_luckydrawicon_Click,
    Marivane_Homepage_Delete,
    Marivane_Homepage_Recreatepage_Show,
    Marivane_Homepage_Recreatepage_Recreate_Click,
    Marivane_Homepage_Recreatepage_Back_Click,
    Marivane_Homepage_HandBook_Click,
    Marivane_Homepage_BuildingSell,
    Marivane_Homepage_AFK_Show,
    Marivane_Homepage_PostCard_Click,
    Marivane_Homepage_NormalBox_Click,
    Marivane_Homepage_Easillybuy_Click,
    Marivane_Homepage_Bugland_Click,
    Marivane_Homepage_TV_Show,
    Marivane_Homepage_TV_Bubble_Show,
    Marivane_Homepage_TV_Bubble_Click,
    Marivane_Homepage_TV_Click,
    Marivane_Homepage_TV_Crazy_Show,
    Marivane_Homepage_TV_Mysteriousbox_Show,
    Marivane_Homepage_TV_AutoMerge_Show,
    Marivane_Homepage_Rebuild_Bubble_Show,
    Marivane_Homepage_Rebuild_Bubble_Click,
    Marivane_Homepage_Rebuild_Button_Click,
    Marivane_Homepage_Rebuild_Shanghai_Bubble_Show,
    Marivane_Homepage_Rebuild_Guangzhou_Bubble_Show,
    Marivane_Homepage_Rebuild_Shanghai_Bubble_Click,
    Marivane_Homepage_Rebuild_Guangzhou_Bubble_Click,
    Marivane_Homepage_Rebuild_Shanghai_Button_Click,
    Marivane_Homepage_Rebuild_Guangzhou_Button_Click,
    Marivane_Shoppage_Show,
    Marivane_Shoppage_FreeAd_Click,
    Marivane_Shoppage_MaxfreeAd_Click,
    Marivane_Shoppage_Buy_Click,
    Marivane_Shoppage_Giftfreeready_Show,
    Marivane_Shoppage_Giftfree_Click,
    Marivane_Shoppage_Close_Click,
    Marivane_Shoppage_Giftsuccess_Show,
    Marivane_Settingpage_Show,
    Marivane_Settingpage_Back_Click,
    Marivane_Settingpage_Sound_Click,
    Marivane_Settingpage_Music_Click,
    Marivane_Settingpage_Haptic_Click,
    Marivane_Settingpage_Privacy_Click,
    Marivane_Settingpage_User_Click,
    Marivane_Achievementpage_Show,
    Marivane_Achievementpage_Claim_Show,
    Marivane_Achievementpage_Claim_Click,
    Marivane_Offlinepop_Show,
    Marivane_Offlinepop_Double_Click,
    Marivane_Offlinepop_Back_Click,
    Marivane_Nolandpop_Show,
    Marivane_Upgradepop_Show,
    Marivane_Recreatepop_Show,
    Marivane_Recreatepop_Yes_Click,
    Marivane_Recreatepop_Back_Click,
    Marivane_Newhousepop_Show,
    Marivane_Newhousepop_Share_Click,
    Marivane_Giftpop_Show,
    Marivane_Giftpop_button_Click,
    Marivane_Giftpop_Close,
    Marivane_Giftpop_And_Mysterypop_button_Click,
    Marivane_Mysterypop_Show,
    Marivane_Mysterypop_button_Click,
    Marivane_Mysterypop_Close,
    Marivane_NoADpop_Show,
    Marivane_Doublecoinspop_Show,
    Marivane_Doublecoinspop_DoubleAd_Click,
    Marivane_Doublecoinspop_Back_Click,
    Marivane_Luckydrawpage_Show,
    Marivane_Luckydrawpage_Back_Click,
    Marivane_Luckydrawpage_3spin_Click,
    Marivane_Luckydrawpage_ADspin_Click,
    Marivane_Luckydrawpage_Freespin_Click,
    Marivane_Luckydrawpage_Coinspop_Show,
    Marivane_Luckydrawpage_Coinspop_Get_Click,
    Marivane_Luckydrawpage_Coinspop_Get3_Click,
    Marivane_Luckydrawpage_Coinspop_Back_Click,
    Marivane_Luckydrawpage_Mysterypop_Show,
    Marivane_Luckydrawpage_Crazymodepop_Show,
    Marivane_Luckydrawpage_Doublecoinspop_Show,
    Marivane_DailyTaskPage_Show,
    Marivane_DailyTaskPage_Claim_Click,
    Marivane_Handbookpage_Show,
    Marivane_Handbookpage_Back_Click,
    Marivane_PostCardpage_Show,
    Marivane_PostCardpage_ChangeButton_Show,
    Marivane_PostCardpage_Change_Click,
    Marivane_PostCardpage_Get_Click,
    Marivane_PostCardpage_Back_Click,
    Marivane_PostCardpage_Share_Click,
    Marivane_PostCard_Count,
    Marivane_commentpop_Show,
    Marivane_commentpop_Click,
    Marivane_commentpop_Back_Click,
    Marivane_commentpop_Submit_Click,
    Marivane_Buglandpop_Show,
    Marivane_Buglandpop_Buy_Click,
    Marivane_leveluppop_Show,
    NewAch_TipUI_Show,
    NewAch_TipUI_Click,
    NewQuest_TipUI_Show,
    NewQuest_TipUI_Click,
    NewQuest_RightInto_Click,
    NewQuest_NormalReward_Click,
    NewQuest_ThreeReward_Cliock,
    Marivane_AutoMerge_Icon_Click,
    Marivane_AutoMerge_Dialog_Show,
    Marivane_AutoMerge_Dialog_Start_Click,
    Marivane_AutoMerge_Dialog_Close_Click,
    Marivane_AutoMerge_Bubble_Show,
    Marivane_AutoMerge_Bubble_Click,
    Marivane_Shanghai_Bubble_Show,
    Marivane_Shanghai_Bubble_Click,
    Marivane_Shanghai_Change_Click,
    Marivane_Shanghai_Welcome_Show,
    Marivane_Guangzhou_Bubble_Show,
    Marivane_Guangzhou_Bubble_Click,
    Marivane_Guangzhou_Change_Click,
    Marivane_Guangzhou_Welcome_Show,
    TurntableRewardIndex0,
    TurntableRewardIndex1,
    TurntableRewardIndex2,
    TurntableRewardIndex3,
    TurntableRewardIndex4,
    TurntableRewardIndex5,
    Fragment_Luckphone_Click,
    Fragment_Luckphone_Show,
    Fragment_Luckphone_Tutorial_Guide_Show,
    Fragment_Luckphone_Tutorial_Show,
    Fragment_Luckphone_Draw_Click,
    Fragment_Luckphone_Show_Back,
    Fragment_Luckphone_Show_Share,
    Fragment_Luckphone_Sixget_Click,
    Fragment_Luckphone_Tenget_Click,
    Fragment_Luckphone_Unlocked,
    Fragment_Luckphone_Watchad,
    Fragment_Luckphone_Twenty_Click,
    Fragment_Luckphone_Show_Click,
    Fragment_Luckphone_Rewards_Click,
    Fragment_Luckphone_Guangzhou_Click,
    Fragment_Luckphone_Fiveget_Click,
    Fragment_Luckphone_Twelveget_Click,
    Fragment_Luckphone_Eighteenget_Click,
    Fragment_Luckphone_Thirtyget_Click,
    Fragment_Luckphone_Luck_Click,
    Fragment_Rewards_Show,
    Fragment_Rewards_Back,
    Fragment_Rewards_Click,
    Fragment_Buff_Money_Show,
    Fragment_Buff_Money_Click,
    Fragment_Buff_Show,
    Fragment_Buff_Use_Click,
    Fragment_Buff_Click,
    Fragment_Buff_Giftpackage_Giftbox_Show,
    Fragment_Buff_Giftpackage_Money_Show,
    Fragment_Buff_Giftpackage_Giftbox_Click,
    Fragment_Buff_Giftpackage_Money_Click,
    Fragment_Norewards_Show,
    Fragment_Norewards_Back,
    Fragment_Norewards_Click,
    Fragment_Nochance_Show,
    Fragment_Nochance_Back,
    Fragment_Nochance_Home_Click,
    Fragment_Insufficient_Show,
    Fragment_Insufficient_Back,
    Fragment_Insufficient_Click,
    Fragment_Exchange_Show,
    Fragment_Exchange_Back,
    Fragment_Exchange_Click,
    Fragment_Chance_Update,
    Fragment_Get_Update,
    Fragment_Chance_First,
    Fragment_Get_First,
    Fragment_Luckphone_Regist_Click,
    Fragment_Luckphone_Regist_Sucess_Click,
    Fragment_Luckphone_Regist_Sucess_Seven_Show,
    Fragment_Luckphone_Regist_Sucess_Seven_Close,
    Fragment_Turnable_Finish,
    Marivane_Luckphone_Continue_Click,
    Marivane_SignIn_Remind_Show,
    Marivane_SignIn_Remind_Click,
    Luckydraw_Task_Reward,
    Luckydraw_Task_Complete,
    Luckydraw_Active_First_Free,
    Luckydraw_Active_First_Free_Click,
    Marivane_Gift_Crazy_Show,
    Marivane_Gift_Mystery_Show,
    Marivane_Gift_Coin_Show,
    Marivane_Gift_Crazy_Click,
    Marivane_Gift_Mystery_Click,
    Marivane_Gift_Coin_Click,
    Marivane_GDPR_Dialog_Show,
    Marivane_GDPR_Dialog_Accept,
    Marivane_GDPR_Dialog_Decline,
    Marivane_GDPR_Dialog_Privacy_Policy_Click,
    Marivane_GDPR_Dialog_EULA_Click,
    Push_Bar_Show,
    Push_Bar_Click,
    Push_Daily_Sign_Status,
    sushi_defence_homepageshow,
    sushi_defence_homepageclick,
    sushi_defence_guide1_done,
    sushi_defence_guide2_done,
    sushi_defence_guide3_done,
    sushi_defence_guide4_done,
    sushi_defence_guide5_done,
    sushi_defence_guide6_done,
    sushi_defence_endshow,
    sushi_defence_onemore,
    sushi_defence_highlevel,
    sushi_defence_exitshow,
    sushi_defence_continue,
    sushi_defence_exitclick,
    sushi_defence_chefmove,
    sushi_defence_start,
    goldenegg_homepage_show,
    goldenegg_homepage_click,
    goldenegg_popup_show,
    goldenegg_popup_click,
    goldenegg_popup_exit,
    goldenegg_popup_chipshow,
    goldenegg_popup_crazyshow,
    goldenegg_popup_noneshow,
    goldenegg_popup_chipexit,
    goldenegg_popup_crazyexit,
    goldenegg_popup_noneexit,
    goldenegg_popup_chipgetphone,
    goldenegg_popup_crazygetphone,
    goldenegg_popup_nonegetphone,
    goldenegg_reward_show,
    Marivane_redenvelope_show,
    Marivane_redenvelope_click,
    Marivane_redenvelope_receive,
    Network_Request_Status,
    Promotion_Request,
    Promotion_Request_Result,
    Marivane_Onlinegift_Show,
    Marivane_Onlinegift_Get,
    Chest_Show,
    Chest_Click,
    Chest_Luckydrawpop_Show,
    Chest_Luckydrawpop_FreeAd_Click,
    Chest_Mysterypop_Show,
    Marivane_Achievement_Complete,
    Marivane_DailyTask_Complete,
    Level_TurntableA_Show,
    Level_TurntableA_Click,
    Level_TurntableA_Reward,
    Level_TurntableB_Show,
    Level_TurntableB_Click,
    Level_TurntableB_Reward,
    Level_data,
    Video_Finish,
    GuardShusi_activate,
    GuardShusi_icon_click,
    GuardShusi_game_start,
    GuardShusi_game_end,
    GuardShusi_turntable_show,
    GuardShusi_turntable_click,
    GuardShusi_turntable_reward,
    GuardShusi_getout_show,
    GuardShusi_getout_done,
    GuardShusi_gameready_show,
    GuardShusi_gameready_ad,
    GuardShusi_gameready_click,
    Marivane_Tutorial_Step2,
    Marivane_Tutorial_Step4,
    Marivane_Tutorial_Step6,
    Marivane_Tutorial_Step7,
    Marivane_Tutorial_Step10,
};
}  // namespace UsageConst

#pragma once
// The golden egg dialog. EggAndHammer0 is the egg page: three eggs and a hammer that hovers from egg to
// egg every 2 seconds, and closing. EggAndHammer adds the smash and the result page.
//
// Tapping the hammer smashes the egg under it: the golden egg leaves the board at once (OpenGoldenGift),
// the prize is decided there (the backend's hit-egg record when one has arrived, else crazy mode for
// 120 s, a mystery chest or 120 s of income, a third each) and paid once when the result page shows,
// under a second after the tap. Closing without smashing leaves the golden egg on the board.
//
// Template "EggAndHammer" (on the dialog layer): "Mask", "Page1" with "Panel" ("Title", "DescText",
// "Egg0".."Egg2", "EggTarget", "Hammer", "CloseBtn") and "Page2" ("TopBar", "Shell", "Ribbon", "Result",
// "DescText2", "ConfirmBtn1", "ConfirmBtn2").
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace eng {
class Animator;
class Button;
class Node;
class Text;
class UiImage;
}  // namespace eng

// The backend's prize record.
struct RewardsList {
    int32_t reward = 0;  // the result index
    float value = 0;
    std::string reward_zh;
};

// A phone fragment picture; tapping it only notes it.
class Fragment : public eng::Component {
public:
    void OnClick();
};

class EggAndHammer0 : public eng::Component {
public:
    static constexpr float kHoverEvery = 2.0f;

    eng::Handle<eng::Node> Page1, Page2, Hammer;
    eng::Handle<eng::Animator> HammerAnimator;
    std::array<eng::Handle<eng::Node>, 3> Eggs;
    std::array<eng::Vec2, 3> EggsPositions{};
    eng::Vec2 HammerPosition{};
    int32_t index = 2;

    void OnCancel();
    void OnClose();
    void Open();
    bool IsOpen() const;

    void Start() override;
    void OnEnable() override;
    void Update(float dt) override;

protected:
    virtual void ResetUI();
    void StopIdle();
    void Close();
    bool idle_ = false;
    bool positionsTaken_ = false;
    float hoverTimer_ = 0;
    eng::TweenHandle hover_;

private:
    void TakePositions();
    void HoverToNextEgg();
};

class EggAndHammer : public EggAndHammer0 {
public:
    static inline EggAndHammer* instance = nullptr;
    static constexpr const char* kTemplate = "EggAndHammer";
    static constexpr const char* kDrawCountKey = "userDrawCount";
    static constexpr const char* kPieceKey = "p30pieceCount";
    static constexpr int32_t PIECE_INDEX = 0, CRACY_INDEX = 1, NOTHING_INDEX = 2, MYSTERY_INDEX = 3, COIN_INDEX = 4;
    static constexpr int32_t kBoostSeconds = 120;
    static constexpr int32_t kCoinSeconds = 120;
    static std::string ResultText(int32_t index);
    static const std::array<const char*, 5> RESULT_IMG;

    eng::Handle<eng::Node> EggTarget, DescText, DescText2, Ribbon, EggShell, TopBar, Result;
    eng::Handle<eng::Button> ConfirmBtn1, ConfirmBtn2, HammerBtn;
    eng::Handle<eng::Text> confirmText;
    std::optional<RewardsList> rewards;  // set when the backend's reply arrives
    eng::Handle<eng::Node> egg;
    int32_t resultIndex = -1;
    bool paid = false;

    void OnHammerClicked();
    void OnPhoneClicked();
    void OnConfirmClicked();
    void ShowResult();
    // The stand-in prize: index 1, 3 or 4, a third each.
    static int32_t DrawStandInResult();
    // Pays a result; false when it pays nothing.
    static bool PayResult(int32_t index);

    static void BuildTemplate(eng::Node& root);

    void Awake() override;
    void OnDestroy() override;

protected:
    void ResetUI() override;

private:
    eng::TweenHandle smash_, grow_[2];
};

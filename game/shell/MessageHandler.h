#pragma once
// The one-line message banner of the main screen ("Coins Collected", "Got reward~"). It fades in, stays for
// the requested time and fades out; a message equal to the one on show is ignored. The boost variant flies
// the banner into the boost bar instead of fading out.
#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"

namespace eng {
class Text;
class UiImage;
}  // namespace eng

class MessageHandler : public eng::Component {
public:
    static inline MessageHandler* _instance = nullptr;

    // Scene wiring, in the order the layout declares them.
    eng::Handle<eng::Text> messageText;
    eng::Handle<eng::UiImage> backgroundImage;  // its node's opacity is the banner's opacity group
    eng::Handle<eng::Node> buffArea;
    std::string prevText;
    eng::Vec2 localPos;

    static constexpr const char* kTemplate = "MessageHandler";
    // Builds the banner's default layout under a parent (a canvas child) and answers its handler.
    static MessageHandler* Build(eng::Node* parent);
    // Puts the banner on the main scene's canvas once, above the board but under the launch screen.
    static void Attach(eng::Node* canvas);
    // Template builder: fills a fresh root named "MessageHandler".
    static void BuildTemplate(eng::Node& root);

    // The colour is the caller's wish; the banner draws its text white.
    void ShowMessage(std::string_view text, float duration, eng::Color c, bool isBuff);
    void Reset();

    // The opacity the banner is drawn with (0 when idle).
    float CurrentOpacity() const { return opacity_; }
    bool IsRunning() const { return routine_ != 0; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Routine BannerRoutine(float duration, bool isBuff);
    void Draw(float t);
    void StopBanner();

    eng::RoutineId routine_ = 0;
    float opacity_ = 0.0f;
    bool localPosTaken_ = false;
};

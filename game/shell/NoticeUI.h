#pragma once
// The shared notice / confirm box. A notice has one button that closes it; a confirmation has a confirm
// and a close button. Opening it while it shows replaces its texts and callbacks (the earlier callbacks
// are dropped, never called). A button takes the callback and clears both before calling it, so a
// callback may open the next notice and that notice keeps its own callbacks.
//
// Template "NoticeUI" (build it under the dialog canvas): the root is the panel that shows and hides;
// children "Mask", "Box" (with "Title", "Content", "ConfirmBtn", "CloseBtn", "Stars", "Light").
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Handle.h"
#include "game/core/SingletonDialog.h"

namespace eng {
class Node;
class Button;
class Text;
class UiImage;
}  // namespace eng

enum class NoticeType { notice = 0, conform = 1 };

class NoticeUI : public SingletonDialog<NoticeUI> {
public:
    static constexpr const char* TypeName = "NoticeUI";  // its template
    static constexpr const char* kTemplate = TypeName;
    static constexpr float regularSize = 540;
    static constexpr float shortSize = 500;
    static constexpr float noContentSize = 400;

    eng::Handle<eng::Node> panel;
    eng::Handle<eng::Node> panelRect;
    eng::Handle<eng::Button> confirmBtn;
    eng::Handle<eng::Button> closeBtn;
    eng::Handle<eng::Node> Stars;
    eng::Handle<eng::Node> Light;
    eng::Handle<eng::Text> titleText;
    eng::Handle<eng::Text> contentText;
    eng::Handle<eng::UiImage> picture;  // what the notice announces, under its text; hidden in the others
    std::function<void()> onClose;
    std::function<void()> onConfirm;

    void OpenNoContentNotice(std::string_view title, std::function<void()> onClose = {}, bool isPositive = false);
    void OpenShortNotice(std::string_view content, std::string_view title, std::function<void()> onClose = {},
                         bool isPositive = false);
    void OpenNotice(std::string_view content, std::string_view title, std::function<void()> onClose = {},
                    bool isPositive = false);
    // A positive notice with a picture of what was won ("Unlock a new fishtank" with the tank).
    void OpenPictureNotice(std::string_view content, std::string_view title, std::string_view sprite,
                           std::function<void()> onClose = {});
    void OpenConfirm(std::string_view content, std::string_view title, std::function<void()> onClose,
                     std::function<void()> onConfirm, bool isConfirmEnable = true);
    void Open(NoticeType type, std::string_view content, std::string_view title, std::function<void()> onClose,
              std::function<void()> onConfirm, bool isConfirmEnable, bool isPositive);
    void OnCloseClick();
    void OnConfirmClick();
    bool IsShowing() const;

    // Builds the notice box into a template root.
    static void BuildTemplate(eng::Node& root);
    // The video-not-ready notice every reward-video feature shows when no video can play.
    static void ShowVideoNotReady();

protected:
    void OnDialogAwake() override;

private:
    void SetPanelHeight(float height);
};

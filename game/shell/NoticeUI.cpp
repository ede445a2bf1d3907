#include "game/shell/NoticeUI.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/BaseDialog.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"
#include "game/shell/TextConst.h"

void NoticeUI::OnDialogAwake() {
    eng::Node* root = node();
    panel = root;
    panelRect = root->Find("Box");
    if (eng::Node* n = root->Find("Box/ConfirmBtn")) confirmBtn = n->GetComponent<eng::Button>();
    if (eng::Node* n = root->Find("Box/CloseBtn")) closeBtn = n->GetComponent<eng::Button>();
    Stars = root->Find("Box/Stars");
    Light = root->Find("Box/Light");
    if (eng::Node* n = root->Find("Box/Title")) titleText = n->GetComponent<eng::Text>();
    if (eng::Node* n = root->Find("Box/Content")) contentText = n->GetComponent<eng::Text>();
    if (eng::Node* n = root->Find("Box/Picture")) picture = n->GetComponent<eng::UiImage>();
}

void NoticeUI::SetPanelHeight(float height) {
    if (panelRect) panelRect->sizeDelta.y = height;
    if (contentText) contentText->verticalAlign = eng::Text::VAlign::Top;
}

void NoticeUI::OpenNoContentNotice(std::string_view title, std::function<void()> close, bool isPositive) {
    SetPanelHeight(noContentSize);
    Open(NoticeType::notice, "", title, std::move(close), {}, true, isPositive);
}

void NoticeUI::OpenShortNotice(std::string_view content, std::string_view title, std::function<void()> close,
                               bool isPositive) {
    SetPanelHeight(shortSize);
    Open(NoticeType::notice, content, title, std::move(close), {}, true, isPositive);
}

void NoticeUI::OpenNotice(std::string_view content, std::string_view title, std::function<void()> close,
                          bool isPositive) {
    SetPanelHeight(regularSize);
    Open(NoticeType::notice, content, title, std::move(close), {}, true, isPositive);
}

void NoticeUI::OpenPictureNotice(std::string_view content, std::string_view title, std::string_view sprite,
                                 std::function<void()> close) {
    SetPanelHeight(regularSize);
    Open(NoticeType::notice, content, title, std::move(close), {}, true, true);
    if (eng::UiImage* img = picture.Get(); img && img->SetSpritePath(sprite)) {
        img->node()->SetActive(true);
        if (Light) Light->SetActive(false);  // the stars crown the picture; the light would cover it
    }
}

void NoticeUI::OpenConfirm(std::string_view content, std::string_view title, std::function<void()> close,
                           std::function<void()> confirm, bool isConfirmEnable) {
    SetPanelHeight(regularSize);
    Open(NoticeType::conform, content, title, std::move(close), std::move(confirm), isConfirmEnable, false);
}

void NoticeUI::Open(NoticeType type, std::string_view content, std::string_view title, std::function<void()> close,
                    std::function<void()> confirm, bool isConfirmEnable, bool isPositive) {
    if (!confirmBtn || !closeBtn) {
        eng::Log::Error("NoticeUI", "the notice box has no buttons");
        return;
    }
    confirmBtn->onClick.RemoveAllListeners();
    closeBtn->onClick.RemoveAllListeners();
    if (titleText) titleText->SetText(title);
    if (contentText) contentText->SetText(content);
    if (eng::UiImage* img = picture.Get()) img->node()->SetActive(false);

    confirmBtn->SetInteractable(isConfirmEnable);
    if (auto* img = confirmBtn->GetComponent<eng::UiImage>()) {
        img->grey = !isConfirmEnable;
        img->color = isConfirmEnable ? eng::Color::White() : eng::Color{0.6f, 0.6f, 0.6f, 1};
    }

    onClose = std::move(close);
    onConfirm = std::move(confirm);

    if (type == NoticeType::notice) {
        confirmBtn->onClick.AddListener([this] { OnCloseClick(); });
        closeBtn->node()->SetActive(false);
    } else {
        confirmBtn->onClick.AddListener([this] { OnConfirmClick(); });
        closeBtn->onClick.AddListener([this] { OnCloseClick(); });
        closeBtn->node()->SetActive(true);
    }
    if (Stars) Stars->SetActive(isPositive);
    if (Light) Light->SetActive(isPositive);
    if (panel) {
        panel->SetAsLastSibling();
        panel->SetActive(true);
    }
}

void NoticeUI::OnCloseClick() {
    if (panel) panel->SetActive(false);
    std::function<void()> callback = std::move(onClose);
    onClose = nullptr;
    onConfirm = nullptr;
    if (callback) callback();
}

void NoticeUI::OnConfirmClick() {
    if (panel) panel->SetActive(false);
    std::function<void()> callback = std::move(onConfirm);
    onClose = nullptr;
    onConfirm = nullptr;
    if (callback) callback();
}

bool NoticeUI::IsShowing() const { return panel && panel->activeSelf(); }

void NoticeUI::ShowVideoNotReady() {
    if (!instance) {
        eng::Log::Warn("NoticeUI", "no notice box to say that the video is not ready");
        return;
    }
    instance->OpenNotice(TextConst::VIDEO_NOT_READY, TextConst::VIDEO_NOT_READY_TITLE);
}

void NoticeUI::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root);
    eng::Node* box = ShellUi::Image(&root, "Box", "Sprites/UI/panel", {600, regularSize})->node();
    box->raycastTarget = true;
    box->AddComponent<BaseDialog>();

    eng::Node* light = ShellUi::Image(box, "Light", "Sprites/UI/bubble", {520, 520}, {0, -250},
                                      eng::Color{1, 0.95f, 0.6f, 0.5f})->node();
    light->SetAsFirstSibling();
    light->blocksInput = false;
    light->AddComponent<ObjectRotate>()->speed = 30;
    eng::Node* stars = ShellUi::Child(box, "Stars", {600, 120}, {0, -270});
    stars->blocksInput = false;
    for (int i = 0; i < 3; ++i)
        ShellUi::Image(stars, "Star" + std::to_string(i), "Sprites/UI/star", {i == 1 ? 110.0f : 80.0f, i == 1 ? 110.0f : 80.0f},
                       {(i - 1) * 120.0f, i == 1 ? -20.0f : 10.0f});

    // Title near the top edge, content under it, the button at the bottom: all anchored to the box's
    // edges so that the three heights keep the same look.
    eng::Text* title = ShellUi::Label(box, "Title", "", {540, 70}, {}, 40);
    title->style.bold = true;
    title->color = eng::Color{0.35f, 0.2f, 0.05f, 1};
    title->node()->anchorMin = title->node()->anchorMax = {0.5f, 0};
    title->node()->pivot = {0.5f, 0};
    title->node()->anchoredPosition = {0, 30};

    eng::Text* content = ShellUi::Label(box, "Content", "", {0, 0}, {}, 30);
    content->color = eng::Color{0.3f, 0.25f, 0.2f, 1};
    content->verticalAlign = eng::Text::VAlign::Top;
    eng::Node* cn = content->node();
    cn->anchorMin = {0, 0};
    cn->anchorMax = {1, 1};
    cn->sizeDelta = {-80, -250};
    cn->anchoredPosition = {0, -5};

    // The picture of a won thing, in the room between the text and the button.
    eng::UiImage* won = ShellUi::Image(box, "Picture", "", {180, 180}, {0, 15});
    won->preserveAspect = true;
    won->node()->blocksInput = false;
    won->node()->SetActive(false);

    eng::Button* confirm = ShellUi::Button(box, "ConfirmBtn", "Sprites/UI/button_green", {260, 90}, {}, "OK", 34);
    eng::Node* bn = confirm->node();
    bn->anchorMin = bn->anchorMax = {0.5f, 1};
    bn->pivot = {0.5f, 1};
    bn->anchoredPosition = {0, -40};

    eng::Button* close = ShellUi::Button(box, "CloseBtn", "Sprites/UI/button_close", {80, 80}, {});
    eng::Node* xn = close->node();
    xn->anchorMin = xn->anchorMax = {1, 0};
    xn->anchoredPosition = {-20, 20};
    xn->AddComponent<CloseButton>()->setUpdate = true;

    root.AddComponent<NoticeUI>();
    root.SetActive(false);
}

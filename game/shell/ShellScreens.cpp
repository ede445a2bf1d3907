#include "game/shell/ShellScreens.h"

#include "engine/automation/ScriptExtensions.h"
#include "engine/base/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/ABTestDialog.h"
#include "game/shell/DialogManager.h"
#include "game/shell/HapticManager.h"
#include "game/shell/NoticeUI.h"
#include "game/shell/PlatformScript.h"
#include "game/shell/SaveWarning.h"
#include "game/shell/RouterManager.h"
#include "game/shell/SettingsUI.h"
#include "game/shell/ShellScript.h"
#include "game/shell/ShellUi.h"
#include "game/shell/ShellWidgets.h"
#include "game/shell/SoundManager.h"
#include "game/shell/ToastView.h"

namespace {

void BuildLoadingDialog(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;
    ShellUi::Mask(&root, 0.8f);
    eng::Node* icon = ShellUi::Image(&root, "Icon", "Sprites/UI/hourglass", {120, 120}, {0, -40})->node();
    icon->AddComponent<ObjectRotate>()->speed = 120;
    ShellUi::Label(&root, "Text", "Loading...", {500, 70}, {0, 70}, 36);
    root.SetActive(false);
}

}  // namespace

const std::vector<ShellTemplate>& ShellScreens::Templates() {
    static const std::vector<ShellTemplate> list = {
        {NoticeUI::kTemplate,
         {"Box", "Box/Title", "Box/Content", "Box/ConfirmBtn", "Box/CloseBtn", "Box/Stars", "Box/Light"},
         {}},
        {SettingsUI::kTemplate,
         {"Panel", "TestPanel", "Panel/SoundRow/Switch", "Panel/MusicRow/Switch", "Panel/HapticRow/Switch",
          "Panel/NotiRow/Switch", "Panel/HapticRow", "Panel/TestBtn", "Panel/Version", "TestPanel/Input",
          "TestPanel/OkBtn", "Panel/PrivacyBtn", "Panel/AgreementBtn", "Panel/FeedbackBtn", "Panel/CloseBtn"},
         {{"Panel/Version", "Version:{0}"}}},
        {kLoadingTemplate, {"Icon", "Text"}, {}},
    };
    return list;
}

void ShellScreens::RegisterTemplates(eng::Engine& engine) {
    eng::Templates& t = engine.templates();
    t.Register(NoticeUI::kTemplate, &NoticeUI::BuildTemplate);
    t.Register(SettingsUI::kTemplate, &SettingsUI::BuildTemplate);
    t.Register(kLoadingTemplate, &BuildLoadingDialog);
}

void ShellScreens::Attach(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    RegisterTemplates(engine);

    // Run-wide pieces, kept across scene loads.
    RouterManager& router = RouterManager::Get();
    if (!SoundManager::instance || !HapticManager::instance || !SaveWarning::instance) {
        eng::Node* managers = engine.CreateRoot("ShellManagers", engine.persistentScene());
        if (!SoundManager::instance) managers->AddComponent<SoundManager>();
        if (!HapticManager::instance) managers->AddComponent<HapticManager>();
        if (!SaveWarning::instance) managers->AddComponent<SaveWarning>();
    }
    ToastView::Install(engine);

    eng::Node* dialogs = engine.Find("/DialogCanvas");
    if (!dialogs) {
        eng::Log::Error("Shell", "the main scene has no /DialogCanvas; dialogs go on the canvas");
        dialogs = canvas;
    }
    if (!dialogs->GetComponent<DialogManager>()) dialogs->AddComponent<DialogManager>()->dialogCanvas = dialogs;

    router.overlayer = canvas->Find("TopBar");
    router.dialoglayer = dialogs;
    router.loadingDialog = engine.Instantiate(kLoadingTemplate, dialogs);
    // The notice box and the settings screen exist once: built hidden on the dialog layer, which then
    // stays across scene loads. Without a dialog layer they go on the canvas like the loading dialog.
    if (dialogs != canvas) {
        NoticeUI::Instance();
        SettingsUI::Instance();
    } else {
        if (!NoticeUI::instance) engine.Instantiate(NoticeUI::TypeName, dialogs);
        if (!SettingsUI::instance) engine.Instantiate(SettingsUI::TypeName, dialogs);
    }

    if (eng::Node* topBar = canvas->Find("TopBar")) SettingsUI::AttachSettingsButton(topBar);
    else eng::Log::Error("Shell", "the main scene has no TopBar for the settings button");

    // The A/B test dialog is built on the dialog layer the first time it is asked for.
    RouterManager::RegisterRoute(Route::ABTestDialog, [](bool) {
        eng::Engine* e = eng::Engine::Current();
        eng::Node* layer = e ? e->Find("/DialogCanvas") : nullptr;
        if (!layer) {
            eng::Log::Warn("Shell", "no dialog layer for the A/B test dialog");
            return;
        }
        eng::Node* existing = layer->Find(ABTestDialog::kTemplate);
        ABTestDialog* dialog = existing ? existing->GetComponent<ABTestDialog>() : ABTestDialog::Build(layer);
        if (dialog) dialog->Show();
    });
}

void ShellScreens::Setup() {
    ShellScript::Register();
    eng::ScriptExtensions::Add("platform", &PlatformScript::Attach);
}


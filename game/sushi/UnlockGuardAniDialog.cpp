#include "game/sushi/UnlockGuardAniDialog.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/ShellUi.h"
#include "game/sushi/EnterGuardSushiBtn.h"

void UnlockGuardAniDialog::FindTarget() {
    if (target) return;
    target = node()->engine().Find("/Canvas/GuardBtn");
}

void UnlockGuardAniDialog::Start() {
    FindTarget();
    if (img_icon && !icons.empty()) img_icon->sprite = icons.front();
    if (eng::Node* t = target.Get()) t->localScale = {0, 0};
}

void UnlockGuardAniDialog::Show() {
    FindTarget();
    if (eng::Node* t = target.Get()) t->localScale = {0, 0};
    SingletonDialog::Show();
    node()->SetAsLastSibling();
    eng::TweenManager& tweens = node()->engine().tweens();
    if (eng::Node* light = img_light.Get()) {
        light->rotation = 0;
        tweens.Rotate(light, 360, kShineSeconds).SetEase(eng::Ease::Linear).SetUnscaledTime();
    }
    eng::Handle<UnlockGuardAniDialog> self(this);
    tweens.DelayedCall(kFlyAfter, [self] {
        UnlockGuardAniDialog* d = self.Get();
        if (!d) return;
        eng::TweenManager& tw = d->node()->engine().tweens();
        if (eng::Node* bg = d->bgCanvasGroup.Get()) tw.Fade(bg, 0, kFadeSeconds).SetUnscaledTime();
        eng::Node* icon = d->iconTrans.Get();
        eng::Node* to = d->target.Get();
        auto land = [self] {
            UnlockGuardAniDialog* dialog = self.Get();
            if (!dialog) return;
            dialog->finished_ = true;
            if (eng::Node* t = dialog->target.Get()) t->localScale = {1, 1};
            dialog->node()->engine().Destroy(dialog->node());
        };
        if (!icon || !to) {
            land();
            return;
        }
        tw.Scale(icon, 1.0f, kFlySeconds).SetUnscaledTime();
        tw.Move(icon, to->position(), kFlySeconds).SetEase(eng::Ease::InQuad).SetUnscaledTime().OnComplete(land);
    }).SetUnscaledTime();
}

void UnlockGuardAniDialog::BuildTemplate(eng::Node& root) {
    ShellUi::Stretch(&root);
    root.raycastTarget = true;  // the board waits while the sushi flies in
    eng::Node* bg = ShellUi::Child(&root, "Bg", {0, 0});
    ShellUi::Stretch(bg);
    ShellUi::Mask(bg, 0.75f);
    eng::Node* light = ShellUi::Image(bg, "Light", "Sprites/Sushi/light", {560, 560}, {0, -40})->node();
    ShellUi::Label(bg, "Title", "Sushi Defence unlocked!", {600, 80}, {0, 260}, 44)->style.bold = true;
    eng::Node* icon = ShellUi::Child(&root, "Icon", {132, 150}, {0, -40});
    icon->localScale = {1.8f, 1.8f};
    eng::UiImage* img = icon->AddComponent<eng::UiImage>();
    img->preserveAspect = true;

    auto* dialog = root.AddComponent<UnlockGuardAniDialog>();
    dialog->bgCanvasGroup = bg;
    dialog->iconTrans = icon;
    dialog->img_light = light;
    dialog->img_icon = img;
    dialog->icons.push_back(eng::Resources::LoadSprite("Sprites/Sushi/entry"));
    img->sprite = dialog->icons.front();
}

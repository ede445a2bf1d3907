/*
 * Connects the share and rating screens to the scene and turns a card request into a native share.
 * Attach registers the templates first, then makes sure the card manager exists and binds the two
 * routes. The share calls have ShareManager draw a card and hand its path to the platform; without
 * an engine, a manager or a card they answer an empty string.
 */
#include "game/shell/share/ShareFeature.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Templates.h"
#include "game/shell/share/EvaluateUI.h"
#include "game/shell/share/Rate.h"
#include "game/services/share/Share.h"
#include "game/shell/share/ShareManager.h"
#include "game/shell/RouterManager.h"

// The list is built on the first call and the reference stays valid for the rest of the process.
const std::vector<ShellTemplate>& ShareFeature::Templates() {
    static const std::vector<ShellTemplate> list = {
        {Rate::TypeName, {"Panel", "Panel/StarArea/Star1", "Panel/Review/Field", "Panel/RateButton", "Panel/CloseBtn"}, {}},
        {EvaluateUI::TypeName, {"Panel/Stars/Star5/On", "Panel/LaterButton", "Panel/SubmitButton", "TipImage"}, {}},
    };
    return list;
}

void ShareFeature::RegisterTemplates(eng::Engine& engine) {
    engine.templates().Register(Rate::TypeName, &Rate::BuildTemplate);
    engine.templates().Register(EvaluateUI::TypeName, &EvaluateUI::BuildTemplate);
}

void ShareFeature::Attach(eng::Node* canvas) {
    if (!canvas) return;
    eng::Engine& engine = canvas->engine();
    RegisterTemplates(engine);
    ShareManager::Ensure(engine);
    // The route handlers look the screen up when they run instead of capturing it, so a route
    // taken while no instance exists does nothing.
    RouterManager::RegisterRoute(Route::Rate, [](bool) {
        if (Rate* r = Rate::Instance()) r->Show();
    });
    RouterManager::RegisterRoute(Route::EvaluateUI, [](bool) {
        if (EvaluateUI* e = EvaluateUI::Instance()) e->Show();
    });
}

std::string ShareFeature::ShareDiscovery(const BuildingSData& building) {
    eng::Engine* e = eng::Engine::Current();
    ShareManager* m = e ? ShareManager::Ensure(*e) : nullptr;
    if (!m) return {};
    const std::string card = m->ShareDiscover(building);
    // An empty path means the manager was busy or could not write the card, so the platform is not
    // called at all.
    return card.empty() ? card : Share::NativeShareImg(card);
}

std::string ShareFeature::SharePromotionCard() {
    eng::Engine* e = eng::Engine::Current();
    ShareManager* m = e ? ShareManager::Ensure(*e) : nullptr;
    if (!m) return {};
    const std::string card = m->SharePromotion();
    return card.empty() ? card : Share::NativeShareImg(card);
}


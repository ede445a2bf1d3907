/*
 * Puts the page hosts together on one "Web" node under the canvas and opens the phone page through
 * the current WebViewController. Attach must have a canvas, and does nothing if the node is
 * already there.
 */
#include "game/shell/web/WebFeature.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Node.h"
#include "game/shell/web/BridgeHelper.h"
#include "game/shell/web/NewWebView.h"
#include "game/shell/web/PhoneUtils.h"
#include "game/shell/web/WebPanels.h"
#include "game/shell/web/WebViewController.h"
#include "game/services/Settings.h"

bool WebFeature::HasPhonePage() { return !Settings::Get(SettingsKey::PhoneH5).empty(); }

bool WebFeature::OpenPhonePage(const std::string& source) {
    WebViewController* c = WebViewController::controller;
    // Without a controller this is false at once, and the address is not even built.
    return c && c->openWebView(PhoneUtils::GetPhoneH5(source), source);
}

void WebFeature::Attach(eng::Node* canvas) {
    if (!canvas || canvas->Find(kNodeName)) return;
    eng::Engine& engine = canvas->engine();
    eng::Node* web = engine.CreateNode(kNodeName, canvas);
    web->AddComponent<WebViewController>();
    // Promotion views are created as children of this same node.
    web->AddComponent<NewWebView>()->viewParent = web;
    web->AddComponent<WebView>();
    web->AddComponent<PolicyWebView>();
    web->AddComponent<BridgeHelper>();
}


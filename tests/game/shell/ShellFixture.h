#pragma once
// A headless engine with the two canvases the shell attaches to ("/Canvas" with its TopBar, and
// "/DialogCanvas"), a fresh preference store and recording platform services.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Feedback.h"
#include "engine/platform/UrlOpener.h"
#include "engine/prefs/MemoryPrefStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/core/EventManager.h"
#include "game/core/PersistenDataHelper.h"
#include "game/shell/RouterLinks.h"
#include "game/shell/RouterManager.h"
#include "game/shell/ShellScreens.h"

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PersistenDataHelper::SetStore(&store_);
        auto opener = std::make_unique<eng::RecordingUrlOpener>();
        urls_ = opener.get();
        eng::SetUrlOpener(std::move(opener));
        auto haptics = std::make_unique<eng::RecordingHaptics>();
        haptics_ = haptics.get();
        eng::SetHaptics(std::move(haptics));
        StartEngine();
    }
    void TearDown() override {
        engine_.reset();
        RouterManager::ClearRoutes();
        RouterLinks::Reset();
        eng::SetUrlOpener(nullptr);
        eng::SetHaptics(nullptr);
        PersistenDataHelper::SetStore(nullptr);
    }

    // A new run over the same preference store.
    void StartEngine(eng::Vec2 screen = {720, 1280}) {
        engine_.reset();
        eng::EngineConfig config;
        config.screenSize = screen;
        config.safeArea = {0, 0, screen.x, screen.y};
        engine_ = std::make_unique<eng::Engine>(config);
        canvas_ = engine_->CreateRoot("Canvas", engine_->mainScene());
        canvas_->AddComponent<eng::Canvas>();
        canvas_->CreateChild("TopBar");
        eng::Node* dialogs = engine_->CreateRoot("DialogCanvas", engine_->mainScene());
        dialogs->AddComponent<eng::Canvas>()->SetSortOrder(100);
        ShellScreens::Attach(canvas_);
        engine_->StepFixed(2);
    }

    eng::Engine& engine() { return *engine_; }
    void Frames(int n) { engine_->StepFixed(n); }
    void Seconds(float s) { engine_->StepFixed(static_cast<int>(s * 60.0f) + 1); }

    eng::MemoryPrefStore store_;
    eng::RecordingUrlOpener* urls_ = nullptr;
    eng::RecordingHaptics* haptics_ = nullptr;
    std::unique_ptr<eng::Engine> engine_;
    eng::Node* canvas_ = nullptr;
};

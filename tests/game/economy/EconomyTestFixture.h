#pragma once
// A city with the test building table and a headless engine with one CurrencyManager on a node.
#include <memory>

#include "engine/scene/Engine.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/EconomyHooks.h"
#include "tests/game/board/CityTestFixture.h"

namespace economytest {

class EconomyFixture : public citytest::CityFixture {
protected:
    void SetUp() override {
        CityFixture::SetUp();
        engine = std::make_unique<eng::Engine>();
    }
    void TearDown() override {
        engine.reset();
        EconomyHooks::SetIncomeBuffProvider(nullptr);
        EconomyHooks::SetDoubleCoinProvider(nullptr);
        EconomyHooks::SetLightHapticAction(nullptr);
        CityFixture::TearDown();
    }
    CurrencyManager& MakeCurrency() {
        Manager();  // the city first, as at start-up
        return *engine->CreateNode("Currency")->AddComponent<CurrencyManager>();
    }

    std::unique_ptr<eng::Engine> engine;
};

}  // namespace economytest

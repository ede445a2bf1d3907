#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Engine.h"

using eng::Engine;

// Scene tests build the next engine before the last one goes; the current engine must never be one that
// has been destroyed, whatever order they go in.
TEST(EngineCurrent, IsTheNewestLiveEngineWhateverOrderTheyGoIn) {
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), second.get());
    first.reset();  // the older one goes first
    EXPECT_EQ(Engine::Current(), second.get());
    auto third = std::make_unique<Engine>();
    second.reset();
    EXPECT_EQ(Engine::Current(), third.get());
    third.reset();
    EXPECT_EQ(Engine::Current(), nullptr);
}

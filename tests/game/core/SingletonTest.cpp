#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/TSingleton.h"

namespace {

std::atomic<int> g_built{0};

class SlowManager : public TSingleton<SlowManager> {
    friend class TSingleton<SlowManager>;
    SlowManager() {
        ++g_built;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

// Reaches another singleton while being built, as CityManager does with the bus.
class DependentManager : public TSingleton<DependentManager> {
    friend class TSingleton<DependentManager>;
    DependentManager() {
        EventManager::Instance().AddEventListener("Test::Dependent", this, &DependentManager::On);
    }
    ~DependentManager() {
        EventManager::Instance().RemoveEventListener("Test::Dependent", this, &DependentManager::On);
    }

public:
    void On(void*, EventArgs*) { ++heard; }
    int heard = 0;
};

class SelfReaching : public TSingleton<SelfReaching> {
    friend class TSingleton<SelfReaching>;
    SelfReaching() { SelfReaching::Instance(); }
};

class Open {
public:
    Open() = default;
};
class Closed {
    Closed() = default;

public:
    Closed(const Closed&) = delete;
};
static_assert(!TSINGLETON_HAS_NO_PUBLIC_CTOR(Open));
static_assert(TSINGLETON_HAS_NO_PUBLIC_CTOR(Closed));
static_assert(TSINGLETON_HAS_NO_PUBLIC_CTOR(EventManager));

TEST(SingletonTest, ThreadsRacingForTheFirstInstanceGetOneObject) {
    std::vector<std::thread> threads;
    std::vector<SlowManager*> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &SlowManager::Instance(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(g_built.load(), 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(SingletonTest, ConstructorMayReachOtherSingletons) {
    DependentManager& m = DependentManager::Instance();
    EventManager::Instance().DispatchEvent("Test::Dependent");
    EXPECT_EQ(m.heard, 1);
    DependentManager::ResetForTests();
    EXPECT_FALSE(DependentManager::HasInstance());
    EXPECT_FALSE(EventManager::Instance().Dispatcher().HasEntry("Test::Dependent"));
    EXPECT_EQ(DependentManager::Instance().heard, 0);  // a fresh one
    DependentManager::ResetForTests();
}

TEST(SingletonTest, ConstructorReachingItselfFailsInsteadOfHanging) {
    EXPECT_THROW(SelfReaching::Instance(), std::logic_error);
    EXPECT_FALSE(SelfReaching::HasInstance());
}

}  // namespace

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/EventManager.h"

namespace {

std::vector<std::string>* g_calls = nullptr;

struct Listener {
    std::string name;
    void OnEvent(void*, EventArgs*) { g_calls->push_back(name); }
    void OnOther(void*, EventArgs*) { g_calls->push_back(name + ".other"); }
};

void FreeHandler(void*, EventArgs*) { g_calls->push_back("free"); }

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls = &calls;
        bus().Dispose();
    }
    void TearDown() override {
        bus().Dispose();
        g_calls = nullptr;
    }
    static EventManager& bus() { return EventManager::Instance(); }
    std::vector<std::string> calls;
};

TEST_F(EventBusTest, CatalogueHasFortyFiveDistinctNamesInOrder) {
    constexpr auto all = EventDefine::All();
    std::set<std::string_view> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 45u);
    EXPECT_EQ(all.front(), "OfflineEvent::ReOpenGame");
    EXPECT_EQ(all[6], "Merge::Discover");
    EXPECT_EQ(all[34], "LuckyMoneyTips");
    EXPECT_EQ(all.back(), "AD::Close");
}

TEST_F(EventBusTest, DispatchWithoutSubscriberAndStrayRemovalAreIgnored) {
    bus().DispatchEvent(EventDefine::BuyHouse);
    Listener a{"a"};
    bus().RemoveEventListener(EventDefine::BuyHouse, &a, &Listener::OnEvent);
    EXPECT_FALSE(bus().Dispatcher().HasEntry(EventDefine::BuyHouse));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, SameHandlerTwiceIsCalledTwiceAndRemovedOneAtATime) {
    Listener a{"a"};
    bus().AddEventListener(EventDefine::MergeHouse, &a, &Listener::OnEvent);
    bus().AddEventListener(EventDefine::MergeHouse, &a, &Listener::OnEvent);
    bus().DispatchEvent(EventDefine::MergeHouse);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));

    calls.clear();
    bus().RemoveEventListener(EventDefine::MergeHouse, &a, &Listener::OnEvent);
    bus().DispatchEvent(EventDefine::MergeHouse);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

    bus().RemoveEventListener(EventDefine::MergeHouse, &a, &Listener::OnEvent);
    EXPECT_FALSE(bus().Dispatcher().HasEntry(EventDefine::MergeHouse));
    calls.clear();
    bus().DispatchEvent(EventDefine::MergeHouse);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, RemovalMatchesOwnerAndMethodExactlyAndTakesTheLastOccurrence) {
    Listener a{"a"}, b{"b"};
    bus().AddEventListener(EventDefine::OpenHouse, &a, &Listener::OnEvent);
    bus().AddEventListener(EventDefine::OpenHouse, &b, &Listener::OnEvent);
    bus().AddEventListener(EventDefine::OpenHouse, &a, &Listener::OnOther);
    bus().AddEventListener(EventDefine::OpenHouse, &FreeHandler);
    bus().AddEventListener(EventDefine::OpenHouse, &a, &Listener::OnEvent);

    bus().RemoveEventListener(EventDefine::OpenHouse, &b, &Listener::OnOther);  // never added
    bus().RemoveEventListener(EventDefine::OpenHouse, &a, &Listener::OnEvent);  // the last "a"
    bus().RemoveEventListener(EventDefine::OpenHouse, &FreeHandler);
    bus().DispatchEvent(EventDefine::OpenHouse);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a.other"}));
}

TEST_F(EventBusTest, SenderAndArgumentsReachTheHandler) {
    struct Probe {
        void* sender = nullptr;
        int32_t seconds = -1;
        void On(void* s, EventArgs* args) {
            sender = s;
            if (auto* r = dynamic_cast<ChangeCityTimeArgs*>(args)) seconds = r->seconds;
        }
    } probe;
    bus().AddEventListener(EventDefine::CityChange, &probe, &Probe::On);
    ChangeCityTimeArgs arg;
    arg.seconds = 20;
    int publisher = 0;
    bus().DispatchEvent(std::string("City::CityChange"), &publisher, &arg);
    EXPECT_EQ(probe.sender, &publisher);
    EXPECT_EQ(probe.seconds, 20);
}

// A house destroyed by an earlier handler unsubscribes during the dispatch: it still hears this one
// (the list was read when the dispatch began) but not the next.
TEST_F(EventBusTest, ChangesDuringDispatchApplyFromTheNextDispatch) {
    struct Remover {
        Listener* victim = nullptr;
        Listener* late = nullptr;
        void On(void*, EventArgs*) {
            g_calls->push_back("remover");
            EventManager::Instance().RemoveEventListener(EventDefine::SellBuilding, victim, &Listener::OnEvent);
            EventManager::Instance().AddEventListener(EventDefine::SellBuilding, late, &Listener::OnEvent);
        }
    };
    Listener victim{"victim"}, late{"late"};
    Remover remover{&victim, &late};
    bus().AddEventListener(EventDefine::SellBuilding, &remover, &Remover::On);
    bus().AddEventListener(EventDefine::SellBuilding, &victim, &Listener::OnEvent);

    bus().DispatchEvent(EventDefine::SellBuilding);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "victim"}));

    calls.clear();
    bus().RemoveEventListener(EventDefine::SellBuilding, &remover, &Remover::On);
    bus().DispatchEvent(EventDefine::SellBuilding);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(EventBusTest, DisposeDuringADispatchFinishesItAndDropsEverything) {
    struct Disposer {
        void On(void*, EventArgs*) { EventManager::Instance().Dispose(); }
    } disposer;
    Listener after{"after"};
    bus().AddEventListener(EventDefine::CityChange, &disposer, &Disposer::On);
    bus().AddEventListener(EventDefine::CityChange, &after, &Listener::OnEvent);
    bus().DispatchEvent(EventDefine::CityChange);
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(bus().Dispatcher().HasEntry(EventDefine::CityChange));
}

TEST_F(EventBusTest, ExceptionStopsTheDispatchAndReachesThePublisher) {
    struct Thrower {
        void On(void*, EventArgs*) { throw std::runtime_error("boom"); }
    } thrower;
    Listener before{"before"}, after{"after"};
    bus().AddEventListener(EventDefine::GridAdd, &before, &Listener::OnEvent);
    bus().AddEventListener(EventDefine::GridAdd, &thrower, &Thrower::On);
    bus().AddEventListener(EventDefine::GridAdd, &after, &Listener::OnEvent);
    EXPECT_THROW(bus().DispatchEvent(EventDefine::GridAdd), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
    // The bus is still usable afterwards.
    bus().RemoveEventListener(EventDefine::GridAdd, &thrower, &Thrower::On);
    calls.clear();
    bus().DispatchEvent(EventDefine::GridAdd);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
}

}  // namespace

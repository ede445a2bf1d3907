#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "game/board/CityManager.h"
#include "game/core/EventManager.h"
#include "game/economy/CurrencyText.h"
#include "game/economy/IncreaseText.h"
#include "tests/game/economy/EconomyTestFixture.h"

namespace {

using economytest::EconomyFixture;

class CurrencyTextTest : public EconomyFixture {
protected:
    CurrencyText& MakeLabel(CurrencyType type) {
        eng::Node* n = engine->CreateNode("Label");
        label = n->AddComponent<eng::Text>();
        CurrencyText* c = n->AddComponent<CurrencyText>();
        c->currencyType = type;
        return *c;
    }
    // Every new text the label shows over the given frames (the text it had before is not counted).
    std::vector<std::string> Watch(int frames) {
        std::vector<std::string> seen;
        std::string last = label->text();
        for (int i = 0; i < frames; ++i) {
            engine->StepFixed(1);
            if (label->text() != last) seen.push_back(last = label->text());
        }
        return seen;
    }
    eng::Text* label = nullptr;
};

TEST(CurrencyTextFormat, GroupedBelowAMillionThenShort) {
    const struct {
        int64_t in;
        const char* out;
    } cases[] = {{0, "0"}, {7, "7"}, {1000, "1,000"}, {999999, "999,999"}, {1000000, "1.00M"}, {-1234, "-1,234"}};
    for (const auto& c : cases) EXPECT_EQ(CurrencyText::GetNum(c.in), c.out) << c.in;
}

TEST_F(CurrencyTextTest, RisesRollInAtMostFortyStepsAndFallsShowAtOnce) {
    CurrencyManager& coins = MakeCurrency();
    MakeLabel(CurrencyType::Long);
    Watch(3);
    EXPECT_EQ(label->text(), "600");

    coins.AddCoins(80);
    std::vector<std::string> seen = Watch(200);
    ASSERT_EQ(seen.size(), 40u);
    EXPECT_EQ(seen[0], "602");
    EXPECT_EQ(seen[1], "604");
    EXPECT_EQ(seen.back(), "680");

    coins.AddCoins(7);
    seen = Watch(100);
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0], "681");
    EXPECT_EQ(seen.back(), "687");

    coins.SubCoins(600);
    Watch(3);
    EXPECT_EQ(label->text(), "87");
    EXPECT_TRUE(Watch(30).empty());  // no roll followed
}

TEST_F(CurrencyTextTest, StepsAreAFrameTripleApartAndTheLastStepLandsOnTheBalance) {
    CurrencyManager& coins = MakeCurrency();
    MakeLabel(CurrencyType::Long);
    Watch(3);
    coins.AddCoins(81);  // 40 steps of 2 leave one coin over
    int frames = 0;
    std::vector<std::string> seen;
    for (; frames < 300 && label->text() != "681"; ++frames) {
        const std::string before = label->text();
        engine->StepFixed(1);
        if (label->text() != before) seen.push_back(label->text());
    }
    EXPECT_EQ(label->text(), "681");
    EXPECT_EQ(seen.size(), 40u);
    // 0.05 s a step at 60 frames a second, starting on the next refresh.
    EXPECT_NEAR(frames, 3 + 39 * 3, 3);
}

TEST_F(CurrencyTextTest, ShortLabelShowsTheSuffixFormWithoutRolling) {
    CurrencyManager& coins = MakeCurrency();
    MakeLabel(CurrencyType::Short);
    coins.coins = 123456;
    Watch(3);
    EXPECT_EQ(label->text(), "123K");
    coins.coins = 0;
    Watch(3);
    EXPECT_EQ(label->text(), "0");
}

TEST_F(CurrencyTextTest, IncomeLabelFollowsTheBoardAndDoubleIncome) {
    MakeCurrency();
    City& city = Manager().currentCity();
    city.buildings[0] = House(10002);  // production 10: 4 coins a second
    eng::Node* n = engine->CreateNode("Income");
    eng::Text* t = n->AddComponent<eng::Text>();
    n->AddComponent<IncreaseText>();
    EXPECT_EQ(t->text(), "4/s");

    bool doubled = true;
    EconomyHooks::SetDoubleCoinProvider([&] { return doubled; });
    city.buildings[1] = House(10002);
    EventManager::Instance().DispatchEvent(EventDefine::MergeHouse);
    EXPECT_EQ(t->text(), "16/s");

    engine->Destroy(n);
    engine->StepFixed(1);
    EventManager::Instance().DispatchEvent(EventDefine::OpenHouse);  // no listener left behind
}

}  // namespace

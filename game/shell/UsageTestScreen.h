#pragma once
// Developer test screens: one that sends sample usage records through every path of the analytics facade,
// and the language test holder.
#include <cstdint>

#include "engine/scene/Component.h"

class UsageTestScreen : public eng::Component {
public:
    static constexpr const char* kTestPlacementId = "test_placement_0001";

    void Start() override;
    // A usage record, a level finish and a level fail record, and "TEST_PATH" with {"TEST_KEY": "TEST_VALUE"}.
    void OnRecordClick();
    // One SSP record with fixed numbers.
    void OnSspClick();
};

class MutiLangTest {
public:
    static MutiLangTest& Instance();
    int32_t language = 10;  // the platform's code for English

private:
    MutiLangTest() = default;
};

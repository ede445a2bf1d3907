// A prize wheel's sector layout: the picture and the name stay inside their sector, off the hub and off
// each other, for every number of sectors the wheels have.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/shell/ShellUi.h"

namespace {

// The angle from the sector's middle line to a point `across` to the side at `radius` from the centre.
float AngleOff(float across, float radius) { return std::atan2(across, radius); }

TEST(WheelSector, PictureAndNameStayInsideTheirSector) {
    struct Wheel {
        float rim, hub;
    };
    for (const Wheel w : {Wheel{235, 40}, Wheel{225, 62}}) {
        for (int sectors = 2; sectors <= 8; ++sectors) {
            SCOPED_TRACE(std::to_string(sectors) + " sectors, rim " + std::to_string(w.rim));
            const ShellUi::WheelSector s = ShellUi::SectorLayout(sectors, w.rim, w.hub);
            const float half = std::numbers::pi_v<float> / static_cast<float>(sectors);
            const float labelInner = s.labelRadius - s.labelSize.y / 2, labelOuter = s.labelRadius + s.labelSize.y / 2;
            const float iconInner = s.iconRadius - s.iconSize / 2, iconOuter = s.iconRadius + s.iconSize / 2;
            EXPECT_GE(s.labelSize.x, 60) << "room for a short name";
            EXPECT_GE(s.labelSize.y, 20);
            EXPECT_GE(s.iconSize, 24);
            EXPECT_GT(labelInner, w.hub) << "the name is off the hub";
            EXPECT_LT(labelOuter, iconInner) << "the name is off the picture";
            EXPECT_LE(iconOuter, w.rim) << "the picture is inside the rim";
            // The inner corners are the nearest to the sector's edges.
            EXPECT_LT(AngleOff(s.labelSize.x / 2, labelInner), half) << "the name crosses into the next sector";
            EXPECT_LT(AngleOff(s.iconSize / 2, iconInner), half) << "the picture crosses into the next sector";
        }
    }
}

}  // namespace

// Tests of the easing curves: end points, symmetry and a few known values.
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Eng {
namespace {

// Takes one curve as its parameter, so a failure names the curve in the test's own name.
class EveryEase : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEase, StartsAtZeroAndEndsAtOne) {
    const Ease ease = GetParam();
    EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-5f) << ToString(ease);
    EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-5f) << ToString(ease);
}

TEST(Ease, InOutCurvesPassThroughTheMiddle) {
    // Counts the curves that pass the name filter. Without the count, a change of naming would
    // skip every curve and the test would still pass.
    int inOut = 0;
    for (const Ease ease : kAllEases) {
        if (ToString(ease).substr(0, 5) != "InOut") continue;
        ++inOut;
        EXPECT_NEAR(Evaluate(ease, 0.5f), 0.5f, 1e-4f) << ToString(ease);
    }
    EXPECT_GT(inOut, 0);
}

// The test names come from ToString, so each curve needs a distinct name made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Curves, EveryEase, ::testing::ValuesIn(kAllEases),
                         [](const auto& info) { return std::string(ToString(info.param)); });

// One expected point of a curve: at time t the result should be value.
struct Known {
    Ease ease;
    float t;
    float value;
};

class KnownValues : public ::testing::TestWithParam<Known> {};

TEST_P(KnownValues, MatchTheUsualFormulas) {
    const auto k = GetParam();
    EXPECT_NEAR(Evaluate(k.ease, k.t), k.value, 1e-4f) << ToString(k.ease) << " at " << k.t;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, KnownValues,
    ::testing::Values(Known{Ease::Linear, 0.3f, 0.3f}, Known{Ease::InQuad, 0.5f, 0.25f},
                      Known{Ease::OutQuad, 0.5f, 0.75f}, Known{Ease::InCubic, 0.5f, 0.125f},
                      Known{Ease::OutCubic, 0.5f, 0.875f}, Known{Ease::InQuart, 0.5f, 0.0625f},
                      Known{Ease::OutQuint, 0.5f, 0.96875f},
                      Known{Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
                      Known{Ease::InExpo, 0.5f, 0.03125f}, Known{Ease::OutExpo, 0.5f, 0.96875f},
                      Known{Ease::InCirc, 0.6f, 0.2f},
                      // Back dips below zero with the usual overshoot.
                      Known{Ease::InBack, 0.3f, -0.0802f}, Known{Ease::OutBounce, 0.5f, 0.765625f},
                      Known{Ease::InBounce, 0.5f, 0.234375f},
                      Known{Ease::Flash, 1.0f / 3.0f, 1.0f}, Known{Ease::Flash, 0.5f, 0.5f}));

TEST(Ease, OvershootingCurvesLeaveTheRangeOnTheWay) {
    // Each extreme starts at the opposite end of the normal range, so samples have to push it past
    // 0 or 1 for the checks to hold.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        lowest = std::min(lowest, Evaluate(Ease::InBack, i / 100.0f));
        highest = std::max(highest, Evaluate(Ease::OutElastic, i / 100.0f));
    }
    EXPECT_LT(lowest, -0.05f);
    EXPECT_GT(highest, 1.05f);
}

TEST(Ease, FlashWithAnEvenCountEndsWhereItStarted) {
    // The count is the number of legs between 0 and 1. With two, the curve reaches 1 half way and
    // is back at 0 at the end.
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.0f, {2.0f}), 0.0f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.5f, {2.0f}), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace Eng

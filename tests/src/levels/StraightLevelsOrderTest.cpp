// The level order: tutorial levels, main levels, and what comes after the last one.
#include "src/levels/StraightLevelsOrder.h"

#include <set>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "src/configs/Parser.h"

namespace Halvren::LevelBased {
namespace {

// Checks how a level number is turned into a level id: tutorials first, then main levels, then
// whatever rule applies past the end. Order builds a configuration from plain lists, and Sequence
// plays it from level 1 into one string that can be compared at a glance. Past the lists, a
// configuration repeats the last main level, cycles from a start number or draws at random from a
// start number on. Random draws are remembered inside the order object, so asking twice gives the
// same answer.
StraightLevelsOrder Order(std::vector<std::string> tutorials, std::vector<std::string> mains, bool cycling = false,
                          int cyclingStart = 1, bool random = false, int randomStart = 1) {
    StraightLevelsOrder order;
    order.TutorialLevelsOrder = std::move(tutorials);
    order.MainLevelsOrder = std::move(mains);
    order.CyclingEnabled = cycling;
    order.CyclingStartNumber = cyclingStart;
    order.RandomEnabled = random;
    order.RandomStartNumber = randomStart;
    return order;
}

// A "*" marks a level the order itself calls a tutorial. Tutorials {"t"} and mains {"a", "b"} over
// 6 levels give "t* a b b b b".
std::string Sequence(const StraightLevelsOrder& order, int count) {
    std::string out;
    for (int n = 1; n <= count; ++n) {
        const OrderedLevel level = order.GetLevelOrder(n);
        out += (out.empty() ? "" : " ") + level.LevelId() + (level.IsTutorial() ? "*" : "");
    }
    return out;
}

TEST(StraightLevelsOrder, PlaysTutorialsThenMainsThenTheRule) {
    struct Case {
        const char* what;
        StraightLevelsOrder order;
        int count;
        const char* expected;
    };
    // With two tutorials and a cycle from 3, the cycle has 5 - 3 + 1 = 3 levels. Level 11 is main
    // position 9, which is 3 steps after position 6, the first one past the list; 3 % 3 = 0 leads
    // back to position 3, "m3".
    const std::vector<std::string> five = {"m1", "m2", "m3", "m4", "m5"};
    const Case cases[] = {
        {"cycling from 3: levels 8, 9, 10 are positions 3, 4, 5, 11 is 3 again",
         Order({"t1", "t2"}, five, true, 3), 11, "t1* t2* m1 m2 m3 m4 m5 m3 m4 m5 m3"},
        {"empty tutorial list: level 1 is the first main level", Order({}, {"a", "b"}), 2, "a b"},
        {"no cycling repeats the last main level", Order({"t"}, {"a", "b"}), 6, "t* a b b b b"},
        {"cycling from 1 repeats the whole list", Order({}, {"a", "b", "c"}, true, 1), 7, "a b c a b c a"},
        {"cycling from M repeats only the last level", Order({}, {"a", "b", "c"}, true, 3), 6, "a b c c c c"},
        {"tutorials only as long as they last", Order({"t1", "t2", "t3"}, {"a"}), 5, "t1* t2* t3* a a"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sequence(c.order, c.count), c.expected) << c.what;
}

TEST(StraightLevelsOrder, RandomDrawsFromTheStartNumberOnAndKeepsEachDraw) {
    // A fixed seed makes the draws repeatable, so the test can't pass on one run and fail on the
    // next.
    Eng::Random::InitState(7);
    const StraightLevelsOrder all = Order({}, {"a", "b", "c", "d"}, true, 1, true, 1);
    std::set<std::string> drawn;
    // With four main levels, 5 is the first number past the list. The 195 draws leave ample room
    // for all four ids to turn up.
    for (int n = 5; n < 200; ++n) drawn.insert(all.GetLevelOrder(n).LevelId());
    EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c", "d"}));
    for (int n = 5; n < 50; ++n) {
        const std::string first = all.GetLevelOrder(n).LevelId();
        EXPECT_EQ(all.GetLevelOrder(n).LevelId(), first) << n;
    }

    // The random start of 3 leaves positions 3 and 4, "c" and "d". The cycling start of 1 doesn't
    // widen the choice once random is on.
    const StraightLevelsOrder tail = Order({}, {"a", "b", "c", "d"}, true, 1, true, 3);
    for (int n = 5; n < 100; ++n) {
        const std::string id = tail.GetLevelOrder(n).LevelId();
        EXPECT_TRUE(id == "c" || id == "d") << id;
        EXPECT_FALSE(tail.GetLevelOrder(n).IsTutorial());
    }
}

TEST(StraightLevelsOrder, ANewOrderHasAFreshCache) {
    Eng::Random::InitState(1);
    StraightLevelsOrder order = Order({}, {"a", "b", "c", "d", "e", "f", "g", "h"}, true, 1, true, 1);
    std::string first;
    for (int n = 9; n < 40; ++n) first += order.GetLevelOrder(n).LevelId();
    // The generator is not seeded again, so the new order draws on from where the first one
    // stopped. Had the remembered draws survived the assignment, the same 31 ids would come back
    // and the strings would be equal.
    order = Order({}, {"a", "b", "c", "d", "e", "f", "g", "h"}, true, 1, true, 1);
    std::string second;
    for (int n = 9; n < 40; ++n) second += order.GetLevelOrder(n).LevelId();
    EXPECT_NE(first, second);
}

TEST(StraightLevelsOrder, RefusesLookupsAConfigurationCannotAnswer) {
    // Level numbers start at 1.
    EXPECT_THROW(Order({}, {"a"}).GetLevelOrder(0), std::out_of_range);
    // Level 2 needs a main level and there is none, while level 1 is still answered from the
    // tutorials. std::out_of_range derives from std::logic_error, so this check would accept it as
    // well.
    EXPECT_THROW(Order({"t"}, {}).GetLevelOrder(2), std::logic_error);
    EXPECT_EQ(Order({"t"}, {}).GetLevelOrder(1).LevelId(), "t");
    // With two main levels a start number must be 1 or 2. A wrong one is refused at the first
    // lookup past the list, not when it is set.
    EXPECT_THROW(Order({}, {"a", "b"}, true, 0).GetLevelOrder(3), std::out_of_range);
    EXPECT_THROW(Order({}, {"a", "b"}, true, 3).GetLevelOrder(3), std::out_of_range);
    EXPECT_THROW(Order({}, {"a", "b"}, true, 1, true, 3).GetLevelOrder(3), std::out_of_range);
    // Within the lists the start numbers are not looked at.
    EXPECT_EQ(Order({}, {"a", "b"}, true, 9).GetLevelOrder(2).LevelId(), "b");
}

TEST(StraightLevelsOrder, ReadsItsJsonWithDefaultsForMissingMembers) {
    // "cyclingenabled" still sets CyclingEnabled, so member names are matched without regard to
    // case. The absent start number falls back to 1, which makes level 3 "x" again.
    const auto order = Vorn::Configs::Parser().ParseJson<StraightLevelsOrder>(
        R"({"TutorialLevelsOrder":[],"MainLevelsOrder":["x","y"],"cyclingenabled":true})");
    EXPECT_TRUE(order.CyclingEnabled);
    EXPECT_EQ(order.CyclingStartNumber, 1);
    EXPECT_FALSE(order.RandomEnabled);
    EXPECT_EQ(order.RandomStartNumber, 1);
    EXPECT_EQ(Sequence(order, 4), "x y x y");
}

}  // namespace
}  // namespace Halvren::LevelBased

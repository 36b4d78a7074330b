// Live lists: joining, leaving in any order, and leaving on destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/LiveList.h"

namespace Eng {
namespace {

struct Item {
    LiveList<Item> entry;
};

bool Holds(const Item& item) {
    const auto& all = LiveList<Item>::All();
    return std::find(all.begin(), all.end(), &item) != all.end();
}

TEST(LiveList, EntriesLeaveInAnyOrderAndOnDestruction) {
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 5; ++i) {
        items.push_back(std::make_unique<Item>());
        items.back()->entry.Join(items.back().get());
    }
    items[0]->entry.Join(items[0].get());  // twice: still one entry
    EXPECT_EQ(LiveList<Item>::All().size(), 5u);

    items[1]->entry.Leave();  // the last one moves into its place
    items[4]->entry.Leave();  // ...and can still leave from there
    items[2].reset();         // destruction leaves too
    EXPECT_EQ(LiveList<Item>::All().size(), 2u);
    EXPECT_TRUE(Holds(*items[0]));
    EXPECT_TRUE(Holds(*items[3]));
    EXPECT_FALSE(Holds(*items[1]));

    items[1]->entry.Join(items[1].get());
    EXPECT_TRUE(Holds(*items[1]));
    items.clear();
    EXPECT_TRUE(LiveList<Item>::All().empty());
}

}  // namespace
}  // namespace Eng

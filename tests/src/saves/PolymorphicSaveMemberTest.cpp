// Members declared as a base class travel with "$type" and come back as their own class.
#include "src/saves/PolymorphicSaveMember.h"

#include <gtest/gtest.h>

#include "src/saves/BsonCodec.h"
#include "src/saves/SaveModelConverter.h"

namespace Vorn::Saves::Testing {
namespace {

// The virtual destructor makes the class polymorphic, which the dynamic_cast checks in the tests
// need in order to compile.
struct Reward {
    virtual ~Reward() = default;
    int amount = 0;
};
struct CoinReward : Reward {
    // Being friends, the two functions are found through the argument's type. The inherited amount
    // has to be written here, because Reward has no conversion to share.
    friend void to_json(SaveDocument& j, const CoinReward& r) { j = {{"amount", r.amount}}; }
    friend void from_json(const SaveDocument& j, CoinReward& r) { r.amount = j.at("amount").get<int>(); }
};
struct ChestReward : Reward {
    std::string chest;
    friend void to_json(SaveDocument& j, const ChestReward& r) { j = {{"amount", r.amount}, {"chest", r.chest}}; }
    friend void from_json(const SaveDocument& j, ChestReward& r) {
        r.amount = j.at("amount").get<int>();
        r.chest = j.at("chest").get<std::string>();
    }
};

using Rewards = PolymorphicSaveMember<Reward>;

struct RewardSave : ISaveComponent {
    std::shared_ptr<Reward> pending;
    friend void to_json(SaveDocument& j, const RewardSave& s) {
        // A null member is written as an explicit JSON null instead of being left out; Read turns
        // that null back into a null pointer.
        j = {{"pending", s.pending ? Rewards::Write(*s.pending) : SaveDocument()}};
    }
    friend void from_json(const SaveDocument& j, RewardSave& s) {
        // A record without the key leaves the pointer as it was, which is null in a freshly made
        // RewardSave.
        if (j.contains("pending")) s.pending = Rewards::Read(j.at("pending"));
    }
};

class PolymorphicSaveMemberTest : public ::testing::Test {
protected:
    // Register is called on the type and not on an object, so its entries outlive a fixture. The
    // constructor runs before each test, so when both tests share a process the same classes are
    // registered twice, and that must stay allowed.
    PolymorphicSaveMemberTest() {
        Rewards::Register<CoinReward>("Game.Rewards");
        Rewards::Register<ChestReward>("Game.Rewards");
        // The key under which the converter stores the record, seen below as document["Rewards"].
        table_.Declare<RewardSave>({"Rewards"});
    }
    SaveComponentTable table_;
};

TEST_F(PolymorphicSaveMemberTest, ConcreteClassSurvivesTheSaveRoundTrip) {
    auto chest = std::make_shared<ChestReward>();
    chest->amount = 3;
    chest->chest = "gold";
    auto record = std::make_shared<RewardSave>();
    record->pending = chest;
    SaveModelConverter converter(table_);
    SaveDocument document = converter.Write(SaveModel{{}, {record}, nullptr});
    // Checks the position and not just the presence: the type name has to be the first key of the
    // object.
    EXPECT_EQ(document["Rewards"]["pending"].begin().key(), "$type");
    // The name is the C++ namespace path joined by dots, then the text given to Register. Renaming
    // a namespace or moving the class changes it, here and in the versioned name of the next test.
    EXPECT_EQ(document["Rewards"]["pending"]["$type"],
              "Vorn.Saves.Testing.(anonymous namespace).ChestReward, Game.Rewards");

    // Going through the BSON bytes makes sure the reader works from decoded data and from nothing
    // the original objects still hold.
    SaveModel read = converter.Read(BsonCodec::Decode(BsonCodec::Encode(document)));
    // The reference cast throws when the record has the wrong class, whereas the pointer cast on
    // the next line gives null, which the assertion catches.
    auto& back = dynamic_cast<RewardSave&>(*read.Components.at(0));
    auto* backChest = dynamic_cast<ChestReward*>(back.pending.get());
    ASSERT_NE(backChest, nullptr);
    EXPECT_EQ(backChest->chest, "gold");
    EXPECT_EQ(backChest->amount, 3);
}

TEST_F(PolymorphicSaveMemberTest, UnknownOrMissingTypesFailClearly) {
    EXPECT_THROW(Rewards::Read({{"$type", "Nobody, Nowhere"}, {"amount", 1}}), std::runtime_error);
    // Reward itself was never registered, so there is no name to write for it and Write has to
    // throw.
    EXPECT_THROW(Rewards::Write(Reward()), std::runtime_error);
    // Reward has no JSON form of its own, so a member must name its class.
    EXPECT_THROW(Rewards::Read({{"amount", 1}}), std::runtime_error);
    // A version part, which other writers add, is not compared.
    auto plain = Rewards::Read({{"$type", "Vorn.Saves.Testing.(anonymous namespace).CoinReward, Game.Rewards, Version=1.0"},
                                {"amount", 4}});
    EXPECT_NE(dynamic_cast<CoinReward*>(plain.get()), nullptr);
    // The counterpart of the null that RewardSave writes for an empty pending: no error, just no
    // object.
    EXPECT_EQ(Rewards::Read(nullptr), nullptr);
}

}  // namespace
}  // namespace Vorn::Saves::Testing

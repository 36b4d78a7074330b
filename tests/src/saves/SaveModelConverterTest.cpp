// The save document: member order, the records' names and the reading rules.
#include "src/saves/SaveModelConverter.h"

#include <gtest/gtest.h>

#include "src/saves/Serialization.h"
#include "tests/src/saves/SaveTestRecords.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Saves::Testing {
namespace {

// Turns lists of save records into a JSON document and back, and checks order, content and errors
// on the way. Each test declares record classes under names in a SaveComponentTable, builds a
// SaveModelConverter over it, and then inspects what Write or Read gives. Declarations have to
// come first, because constructing a converter freezes its table. The name is the link between
// both directions: it picks the member a class is written to and the class a member is read as.
// Member order counts as part of the result, so this helper returns the names in document order
// for comparison.
std::vector<std::string> Keys(const SaveDocument& document) {
    std::vector<std::string> keys;
    for (auto it = document.begin(); it != document.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Writes a null at the top level and another inside a nested object, so that one record shows how
// deep the removal of nulls goes. Reading has nothing to restore.
struct WithNull : ISaveComponent {
    friend void to_json(SaveDocument& j, const WithNull&) { j = {{"a", nullptr}, {"b", {{"c", nullptr}}}}; }
    friend void from_json(const SaveDocument&, WithNull&) {}
};

// Supplies a table with LevelSave, Wallet and Ads already declared. Tests that need other names or
// repeated declarations build a local table instead, since these names are taken here.
class SaveModelConverterTest : public ::testing::Test {
protected:
    SaveModelConverterTest() { DeclareTestRecords(table_); }

    // Gives the model a fixed time and version 8, so that expected headers can be written as
    // literals. The last member, Meta, stays null.
    SaveModel ModelOf(SaveComponents components) {
        return SaveModel{SerializationHeader{SomeTime(), 8}, std::move(components), nullptr};
    }

    SaveComponentTable table_;
};

TEST_F(SaveModelConverterTest, WritesHeaderFirstThenRecordsInListOrderUnderTheirNames) {
    SaveModelConverter converter(table_);
    // The list order Ads, Level, Wallet differs on purpose from the declaration order LevelSave,
    // Wallet, Ads. Were the table's order used, the key check below would fail.
    SaveDocument document = converter.Write(ModelOf({Ads(true), Level(4), Wallet("Coins", 2.5, 1)}));

    EXPECT_EQ(Keys(document), (std::vector<std::string>{"header", "Ads", "LevelSave", "Wallet"}));
    // The date is written wrapped in a "$date" object. Reading also takes a bare string, as the
    // test with unknown members shows.
    EXPECT_EQ(document["header"]["saveDate"], SaveDocument({{"$date", "2023-11-14T22:13:20.123Z"}}));
    EXPECT_EQ(document["header"]["serializationVersion"], 8);
    EXPECT_EQ(document["LevelSave"], SaveDocument({{"Level", 4}, {"mood", "Calm"}}));
    EXPECT_EQ(document["Wallet"]["accounts"][0]["currency"], "Coins");
    EXPECT_EQ(Keys(document["header"]), (std::vector<std::string>{"saveDate", "serializationVersion"}));
}

TEST_F(SaveModelConverterTest, RecordOfUndeclaredClassIsLeftOutSilently) {
    // The harness has to exist before Write runs, because the last check relies on its capture to
    // prove that nothing was logged about the skipped record.
    Eng::Testing::EngineHarness harness;
    auto undeclared = std::make_shared<UndeclaredSave>();
    SaveDocument document = SaveModelConverter(table_).Write(ModelOf({undeclared, Level(2)}));
    EXPECT_EQ(Keys(document), (std::vector<std::string>{"header", "LevelSave"}));
    EXPECT_TRUE(harness.capture().lines().empty());
}

TEST_F(SaveModelConverterTest, RoundTripKeepsRecordsAndMillisecondTimestamp) {
    SaveModelConverter converter(table_);
    SaveModel model = ModelOf({Level(9), Wallet("Gems", 7.25, 3), Ads(true)});
    // The document holds three decimals of a second, so .123456 is written as .123 and the time
    // read back equals SomeTime() again.
    model.Header.SaveTimestamp += std::chrono::microseconds(456);  // below a millisecond: lost

    SaveModel read = converter.Read(converter.Write(model));

    EXPECT_EQ(read.Header.SaveTimestamp, SomeTime());
    EXPECT_EQ(read.Header.Version, 8);
    // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
    // The casts are to references, so a record of the wrong class throws std::bad_cast instead of
    // giving a null pointer.
    ASSERT_EQ(read.Components.size(), 3u);
    EXPECT_EQ(dynamic_cast<TestLevelSave&>(*read.Components[0]).Level, 9);
    auto& wallet = dynamic_cast<TestWalletSave&>(*read.Components[1]);
    ASSERT_EQ(wallet.accounts.size(), 1u);
    EXPECT_EQ(wallet.accounts[0].currency, "Gems");
    EXPECT_EQ(wallet.accounts[0].amount, 7.25);
    EXPECT_EQ(wallet.accounts[0].spent, 3);
    EXPECT_TRUE(dynamic_cast<TestAdsSave&>(*read.Components[2]).ShouldDisable);
    EXPECT_EQ(read.Meta, nullptr);
}

TEST_F(SaveModelConverterTest, UnknownMembersAreIgnoredAndMissingRecordsAbsent) {
    // Of the three declared names just Wallet is present, so one component is expected: Read makes
    // no default records for LevelSave or Ads. The empty accounts array still counts as a Wallet
    // record.
    SaveDocument document = {{"header", {{"saveDate", "2020-01-02T03:04:05Z"}, {"serializationVersion", 8}}},
                             {"Unknown", {{"x", 1}}},
                             {"Wallet", {{"accounts", SaveDocument::array()}}}};
    SaveModel model = SaveModelConverter(table_).Read(document);
    ASSERT_EQ(model.Components.size(), 1u);
    EXPECT_NE(dynamic_cast<TestWalletSave*>(model.Components[0].get()), nullptr);
    // 2020-01-02T03:04:05Z is 1,577,934,245 seconds after the Unix epoch, here in milliseconds. A
    // date without a fraction is therefore accepted.
    EXPECT_EQ(SaveDateTime::ToUnixMilliseconds(model.Header.SaveTimestamp), 1'577'934'245'000);
}

TEST_F(SaveModelConverterTest, WithoutHeaderReadsWithNowAndCurrentVersion) {
    Eng::Testing::EngineHarness harness;
    // With no saveDate to read, the converter asks the engine clock, so the clock is pinned to
    // make the result predictable.
    harness.clock().SetUtcNow(SomeTime());
    SaveModel model = SaveModelConverter(table_).Read({{"LevelSave", {{"Level", 3}}}});
    EXPECT_EQ(model.Header.SaveTimestamp, SomeTime());
    EXPECT_EQ(model.Header.Version, Serialization::CurrentVersion());
    ASSERT_EQ(model.Components.size(), 1u);
}

TEST_F(SaveModelConverterTest, NullMembersAreNotAssignedAndNotWritten) {
    SaveModel model = SaveModelConverter(table_).Read(
        {{"header", {{"serializationVersion", 8}}}, {"Ads", {{"ShouldDisable", true}, {"note", nullptr}}}});
    // TestAdsSave's from_json would throw on a null note, because it asks for a string whenever
    // the member exists. Keeping the default "none" shows that the null was removed before the
    // record saw it.
    EXPECT_EQ(dynamic_cast<TestAdsSave&>(*model.Components[0]).note, "none");

    SaveComponentTable table;
    table.Declare<WithNull>({"WithNull"});
    SaveDocument document = SaveModelConverter(table).Write(ModelOf({std::make_shared<WithNull>()}));
    // Member a disappears, and so does c inside b, but b itself stays as an empty object: removing
    // nulls does not remove the objects they leave empty.
    EXPECT_EQ(document["WithNull"], SaveDocument({{"b", SaveDocument::object()}}));
}

// Two names may lead to one class, which lets a renamed record still be read under its old name.
// OldLevel puts Level 1 at index 0, Ads goes to index 1, then LevelSave overwrites index 0 with
// Level 2, so two components remain, not three.
TEST_F(SaveModelConverterTest, LaterMemberOfSameClassReplacesEarlierInItsPlace) {
    SaveComponentTable table;
    table.Declare<TestLevelSave>({"OldLevel"});
    table.Declare<TestAdsSave>({"Ads"});
    table.Declare<TestLevelSave>({"LevelSave"});
    SaveModel model = SaveModelConverter(table).Read({{"OldLevel", {{"Level", 1}}},
                                                      {"Ads", {{"ShouldDisable", false}}},
                                                      {"LevelSave", {{"Level", 2}}}});
    ASSERT_EQ(model.Components.size(), 2u);
    EXPECT_EQ(dynamic_cast<TestLevelSave&>(*model.Components[0]).Level, 2);
    EXPECT_NE(dynamic_cast<TestAdsSave*>(model.Components[1].get()), nullptr);
    // The class is written under the name that was declared last.
    EXPECT_TRUE(SaveModelConverter(table).Write(model).contains("LevelSave"));
}

// A name belongs to one class at a time. Once TestAdsSave takes "Shared", TestLevelSave has no
// name left and is skipped on writing like an undeclared class, which leaves just the header.
TEST_F(SaveModelConverterTest, SecondClassUnderSameNameReplacesTheFirst) {
    SaveComponentTable table;
    table.Declare<TestLevelSave>({"Shared"});
    table.Declare<TestAdsSave>({"Shared"});
    SaveModelConverter converter(table);
    SaveModel model = converter.Read({{"Shared", {{"ShouldDisable", true}}}});
    ASSERT_EQ(model.Components.size(), 1u);
    EXPECT_NE(dynamic_cast<TestAdsSave*>(model.Components[0].get()), nullptr);
    // The replaced class is no longer written.
    EXPECT_EQ(Keys(converter.Write(ModelOf({Level(1)}))), (std::vector<std::string>{"header"}));
}

// One document that Read has to refuse, with a fragment of the expected error text. A fragment is
// enough, so wording around it may change.
struct ReadFailure {
    const char* name;
    SaveDocument document;
    const char* message;
};

// The case name is what ctest lists after the test name (the default would print raw bytes).
void PrintTo(const ReadFailure& c, std::ostream* os) { *os << c.name; }

class SaveModelConverterReadFailure : public ::testing::TestWithParam<ReadFailure> {};

TEST_P(SaveModelConverterReadFailure, FailsWithReason) {
    SaveComponentTable table;
    DeclareTestRecords(table);
    // Declares int, which is no save record, with a reader that returns a null pointer. The typed
    // Declare is bypassed to get such an entry in, and the text "System.Int32" is what the error
    // message repeats. It must be added before the converter below freezes the table.
    table.Declare(SaveComponentClass{{"NotARecord"}, typeid(int), "System.Int32", nullptr,
                                     [](const SaveDocument&) { return std::shared_ptr<ISaveComponent>(); },
                                     nullptr});
    try {
        // The catch takes std::runtime_error alone, so an error of an unrelated type escapes and
        // fails the test too.
        SaveModelConverter(table).Read(GetParam().document);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// The trailing lambda builds the test names from the name field, so a new entry needs a unique one
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveModelConverterReadFailure,
    ::testing::Values(
        ReadFailure{"NotAnObject", SaveDocument::array(), "Save document is not an object"},
        ReadFailure{"HeaderNotObject", {{"header", 5}}, "Save header is not an object"},
        ReadFailure{"BadVersion", {{"header", {{"serializationVersion", "eight"}}}}, "Invalid serialization version"},
        ReadFailure{"BadDate", {{"header", {{"saveDate", "yesterday"}}}}, "Invalid saveDate"},
        ReadFailure{"NotASaveRecord", {{"NotARecord", {{"a", 1}}}}, "Type System.Int32 is not ISaveComponent!"},
        ReadFailure{"NullRecord", {{"LevelSave", nullptr}}, "is not ISaveComponent!"},
        ReadFailure{"RecordOfWrongShape", {{"Ads", {{"ShouldDisable", "yes"}}}}, "Could not read \"Ads\""}),
    [](const auto& info) { return info.param.name; });

TEST(SaveModelConverterVersion, ReadsIntegersAndTheirTexts) {
    struct Case {
        SaveDocument header;
        std::int32_t expected;
    };
    // A missing or null version counts as 0, while a number may come as an integer, a whole float
    // such as 7.0, or text such as "8".
    for (const Case& c : {Case{{{"serializationVersion", 9}}, 9}, Case{{{"serializationVersion", "8"}}, 8},
                          Case{SaveDocument::object(), 0}, Case{{{"serializationVersion", nullptr}}, 0},
                          Case{{{"serializationVersion", 7.0}}, 7}}) {
        EXPECT_EQ(SaveModelConverter::ReadVersion(c.header), c.expected) << c.header.dump();
    }
    // 1LL << 40 is 1,099,511,627,776, far above what a 32-bit version can hold, and it is refused
    // instead of being cut down. "8x" is refused because the whole text has to be a number, not
    // just its start.
    EXPECT_THROW(SaveModelConverter::ReadVersion({{"serializationVersion", 1LL << 40}}), std::runtime_error);
    EXPECT_THROW(SaveModelConverter::ReadVersion({{"serializationVersion", "8x"}}), std::runtime_error);
}

TEST(SaveComponentTable, FreezesOnFirstUseButAcceptsRepeatedDeclarations) {
    SaveComponentTable table;
    table.Declare<TestLevelSave>({"LevelSave"});
    // Constructing the converter is already the first use; no Read or Write is needed to freeze
    // the table.
    SaveModelConverter converter(table);
    EXPECT_TRUE(table.frozen());
    // Repeating an identical declaration is accepted and adds no second entry, as the size check
    // at the end confirms. A new class is a std::logic_error from here on.
    EXPECT_NO_THROW(table.Declare<TestLevelSave>({"LevelSave"}));
    EXPECT_THROW(table.Declare<TestAdsSave>({"Ads"}), std::logic_error);
    EXPECT_EQ(table.DeclaredClasses()->size(), 1u);
}

}  // namespace
}  // namespace Vorn::Saves::Testing

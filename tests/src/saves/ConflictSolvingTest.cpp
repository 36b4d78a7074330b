// Choosing between the local and the remote save.
#include "src/saves/ConflictSolving.h"

#include <gtest/gtest.h>

#include "tests/src/saves/SaveTestRecords.h"

namespace Vorn::Saves::Testing {
namespace {

using namespace std::chrono_literals;

// A meta that compares by a number; equal numbers are equal metas.
class ProgressMeta : public TypedSaveMeta<ProgressMeta> {
public:
    // The constructor is explicit, so a bare number never turns into a meta by itself.
    explicit ProgressMeta(int progress) : progress_(progress) {}

protected:
    // Equality goes by value and not by object: progress5a and progress5b are two objects that
    // both hold 5, and they must count as equal.
    bool IsEqualTo(const ProgressMeta& other) const override { return progress_ == other.progress_; }
    // The comparison is strict, so for two metas of 5 neither is better, while 7 is better than 5.
    // Making it >= would let equal metas claim to beat each other.
    bool IsBetterThan(const ProgressMeta& other) const override { return progress_ > other.progress_; }

private:
    int progress_;
};

// States one side of a conflict can be in. Corrupted and NoRecords both lack components, but
// Corrupted has no model at all and carries the error flag, while NoRecords has a model with only
// its header filled.
enum class Kind { Missing, Corrupted, NoRecords, Records };

// Data is LocalSaveData or RemoteSaveData. The result is a plain SaveData either way, so the
// origin has to travel in its own fields, which the tests read as IsLocalSave. Time and meta reach
// only the two kinds that have a model; Missing and Corrupted ignore them.
template <class Data>
SaveData Make(Kind kind, Eng::UtcTime time = SomeTime(), std::shared_ptr<const SaveMeta> meta = nullptr) {
    switch (kind) {
        case Kind::Missing: return Data();
        // The missing model together with the set flag is what tells this side from Missing. Two
        // of them solve to BothCorrupted, but one beside a Missing side solves to BothEmpty.
        case Kind::Corrupted: return Data(std::nullopt, true);
        // The header is valid and the component list is empty. The cases expect such a side to
        // count as empty, so it loses to a side with a record.
        case Kind::NoRecords: return Data(SaveModel{{time, 8}, {}, meta});
        case Kind::Records: return Data(SaveModel{{time, 8}, {Level(2)}, meta});
    }
    // Reached only by a value outside the enumerators; it gives that path a return value too.
    return Data();
}

// None stands for a result that holds no save, as the cases expect for BothCorrupted and
// BothEmpty.
enum class Pick { None, Local, Remote };

// One row of the rule table. Status and pick are both needed, since Solved alone does not tell
// which side won.
struct Case {
    const char* name;
    SaveData local;
    SaveData remote;
    ConflictSolveStatus status;
    Pick pick;
};

// The case name is what ctest lists after the test name (the default would print raw bytes).
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class AutoConflictSolverCases : public ::testing::TestWithParam<Case> {};

TEST_P(AutoConflictSolverCases, ChoosesByTheRules) {
    const Case& c = GetParam();
    // The solver is a temporary made for this one call, so no case can depend on what an earlier
    // one left in it.
    ConflictSolveResult result = AutoConflictSolver().Solve(c.local, c.remote);
    EXPECT_EQ(result.Status, c.status);
    switch (c.pick) {
        case Pick::None:
            EXPECT_FALSE(result.Result.has_value());
            break;
        case Pick::Local:
            // The fatal form ends the test here when no save was picked; with EXPECT the next line
            // would dereference an empty optional.
            ASSERT_TRUE(result.Result.has_value());
            EXPECT_TRUE(result.Result->IsLocalSave);
            break;
        case Pick::Remote:
            ASSERT_TRUE(result.Result.has_value());
            EXPECT_FALSE(result.Result->IsLocalSave);
            break;
    }
}

const auto ten = SomeTime();
// One hour older than ten. Only the order of the two times matters to the cases.
const auto nine = SomeTime() - 1h;
const std::shared_ptr<const SaveMeta> progress5a = std::make_shared<ProgressMeta>(5);
// Held apart from progress5a on purpose, so that a comparison of pointers instead of values would
// fail the EqualMetas cases.
const std::shared_ptr<const SaveMeta> progress5b = std::make_shared<ProgressMeta>(5);
const std::shared_ptr<const SaveMeta> progress7 = std::make_shared<ProgressMeta>(7);

// The cases build up a ranking. Without records on either side there is no pick, and a single side
// with records wins. With records on both, the better meta decides before the time: progress7 at
// nine beats progress5a at ten. Equal metas fall back to the newer time, and equal times go to the
// local save. Without any meta the remote save wins, even when the local one is newer (ten against
// nine).
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoConflictSolverCases,
    ::testing::Values(
        Case{"BothCorrupted", Make<LocalSaveData>(Kind::Corrupted), Make<RemoteSaveData>(Kind::Corrupted),
             ConflictSolveStatus::BothCorrupted, Pick::None},
        Case{"BothMissing", Make<LocalSaveData>(Kind::Missing), Make<RemoteSaveData>(Kind::Missing),
             ConflictSolveStatus::BothEmpty, Pick::None},
        Case{"CorruptedAndMissing", Make<LocalSaveData>(Kind::Corrupted), Make<RemoteSaveData>(Kind::Missing),
             ConflictSolveStatus::BothEmpty, Pick::None},
        Case{"BothWithoutRecords", Make<LocalSaveData>(Kind::NoRecords), Make<RemoteSaveData>(Kind::NoRecords),
             ConflictSolveStatus::BothEmpty, Pick::None},
        Case{"OnlyRemote", Make<LocalSaveData>(Kind::Missing), Make<RemoteSaveData>(Kind::Records),
             ConflictSolveStatus::Solved, Pick::Remote},
        Case{"OnlyLocal", Make<LocalSaveData>(Kind::Records), Make<RemoteSaveData>(Kind::NoRecords),
             ConflictSolveStatus::Solved, Pick::Local},
        Case{"LocalCorruptedRemoteRecords", Make<LocalSaveData>(Kind::Corrupted), Make<RemoteSaveData>(Kind::Records),
             ConflictSolveStatus::Solved, Pick::Remote},
        Case{"NoMetasTakesRemote", Make<LocalSaveData>(Kind::Records, ten), Make<RemoteSaveData>(Kind::Records, nine),
             ConflictSolveStatus::Solved, Pick::Remote},
        Case{"EqualMetasNewerLocal", Make<LocalSaveData>(Kind::Records, ten, progress5a),
             Make<RemoteSaveData>(Kind::Records, nine, progress5b), ConflictSolveStatus::Solved, Pick::Local},
        Case{"EqualMetasNewerRemote", Make<LocalSaveData>(Kind::Records, nine, progress5a),
             Make<RemoteSaveData>(Kind::Records, ten, progress5b), ConflictSolveStatus::Solved, Pick::Remote},
        Case{"EqualMetasSameTimeLocal", Make<LocalSaveData>(Kind::Records, ten, progress5a),
             Make<RemoteSaveData>(Kind::Records, ten, progress5b), ConflictSolveStatus::Solved, Pick::Local},
        Case{"BetterLocalMeta", Make<LocalSaveData>(Kind::Records, nine, progress7),
             Make<RemoteSaveData>(Kind::Records, ten, progress5a), ConflictSolveStatus::Solved, Pick::Local},
        Case{"BetterRemoteMeta", Make<LocalSaveData>(Kind::Records, ten, progress5a),
             Make<RemoteSaveData>(Kind::Records, nine, progress7), ConflictSolveStatus::Solved, Pick::Remote},
        Case{"OnlyLocalMeta", Make<LocalSaveData>(Kind::Records, nine, progress5a),
             Make<RemoteSaveData>(Kind::Records, ten), ConflictSolveStatus::Solved, Pick::Local}),
    [](const auto& info) { return info.param.name; });

// The sides are chosen so that the rules of AutoConflictSolver would pick the local save. The
// remote-only solver must still return the missing remote one, which shows that it does not look
// at the contents.
TEST(FixedConflictSolvers, ForceTheirOrigin) {
    SaveData local = Make<LocalSaveData>(Kind::Records);
    SaveData remote = Make<RemoteSaveData>(Kind::Missing);
    auto forcedLocal = LocalOnlyConflictSolver().Solve(local, remote);
    EXPECT_EQ(forcedLocal.Status, ConflictSolveStatus::Forced);
    EXPECT_TRUE(forcedLocal.Result->IsLocalSave);
    auto forcedRemote = RemoteOnlyConflictSolver().Solve(local, remote);
    EXPECT_EQ(forcedRemote.Status, ConflictSolveStatus::Forced);
    EXPECT_FALSE(forcedRemote.Result->IsLocalSave);
    // A forced result is present even when the chosen side is empty, so callers cannot take a
    // filled Result as proof of records.
    EXPECT_TRUE(forcedRemote.Result->IsEmpty());
}

}  // namespace
}  // namespace Vorn::Saves::Testing

// The automatic conflict rules.
#include "src/saves/ConflictSolving.h"

namespace Vorn::Saves {

// Settles a pair of saves by elimination: the error and emptiness checks come first, so the code
// after them can dereference both Results, and timestamps matter only when the metas are equal.
ConflictSolveResult AutoConflictSolver::Solve(const SaveData& local, const SaveData& remote) const {
    if (local.HasErrors && remote.HasErrors) return {ConflictSolveStatus::BothCorrupted, std::nullopt};
    if (local.IsEmpty() && remote.IsEmpty()) return {ConflictSolveStatus::BothEmpty, std::nullopt};
    if (local.IsEmpty()) return {ConflictSolveStatus::Solved, remote};
    if (remote.IsEmpty()) return {ConflictSolveStatus::Solved, local};

    const SaveModel& l = *local.Result;
    const SaveModel& r = *remote.Result;
    // The >= gives a tie to local: timestamps 100 and 100 pick local, 100 and 101 pick remote.
    const SaveData& newer = l.Header.SaveTimestamp >= r.Header.SaveTimestamp ? local : remote;
    if (!l.Meta) return {ConflictSolveStatus::Solved, remote};
    if (l.Meta->IsEqualTo(r.Meta)) return {ConflictSolveStatus::Solved, newer};
    const CompareResult compared = l.Meta->CompareTo(r.Meta);
    if (compared.AreEqual || compared.BestOne == l.Meta) return {ConflictSolveStatus::Solved, local};
    return {ConflictSolveStatus::Solved, remote};
}

}  // namespace Vorn::Saves

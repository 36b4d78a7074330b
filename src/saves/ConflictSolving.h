// Choosing between the saves of the two origins.
#pragma once

#include <cstdint>
#include <optional>

#include "src/saves/SaveData.h"

namespace Vorn::Saves {

enum class ConflictSolveStatus : std::int32_t { Solved = 0, Forced = 1, NotSolved = 2, BothCorrupted = 3, BothEmpty = 4 };

struct ConflictSolveResult {
    ConflictSolveStatus Status = ConflictSolveStatus::NotSolved;
    std::optional<SaveData> Result;
};

class IAutoConflictSolver {
public:
    virtual ~IAutoConflictSolver() = default;
    virtual ConflictSolveResult Solve(const SaveData& local, const SaveData& remote) const = 0;
};

// Rules, in order: both with errors: BothCorrupted; both empty (a save with errors has no
// model and counts as empty): BothEmpty; one empty: Solved with the other; both with records:
// without a local meta the remote save, with equal metas the newer one (local on a tie),
// otherwise the one whose meta compares better (local when they compare equal).
class AutoConflictSolver : public IAutoConflictSolver {
public:
    ConflictSolveResult Solve(const SaveData& local, const SaveData& remote) const override;
};

// Always the local save.
class LocalOnlyConflictSolver : public IAutoConflictSolver {
public:
    ConflictSolveResult Solve(const SaveData& local, const SaveData&) const override {
        return {ConflictSolveStatus::Forced, local};
    }
};

// Always the remote save.
class RemoteOnlyConflictSolver : public IAutoConflictSolver {
public:
    ConflictSolveResult Solve(const SaveData&, const SaveData& remote) const override {
        return {ConflictSolveStatus::Forced, remote};
    }
};

}  // namespace Vorn::Saves

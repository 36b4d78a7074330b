// One save as read from an origin or as created for writing, and the result of reading one.
#pragma once

#include <optional>

#include "src/saves/SaveModel.h"

namespace Vorn::Saves {

// A value: copying it shares the (immutable) records.
struct SaveData {
    bool IsLocalSave = false;
    bool IsInitial = false;
    std::optional<SaveModel> Result;
    bool HasErrors = false;

    // No model, or a model without records.
    bool IsEmpty() const { return !Result.has_value() || Result->Components.empty(); }
};

// Read from the local origin, or created for writing.
struct LocalSaveData : SaveData {
    explicit LocalSaveData(std::optional<SaveModel> result = std::nullopt, bool hasErrors = false) {
        IsLocalSave = true;
        Result = std::move(result);
        HasErrors = hasErrors;
    }
};

// Read from the remote origin.
struct RemoteSaveData : SaveData {
    explicit RemoteSaveData(std::optional<SaveModel> result = std::nullopt, bool hasErrors = false) {
        Result = std::move(result);
        HasErrors = hasErrors;
    }
};

// Every saveable starts from its initial values.
struct InitialSaveData : SaveData {
    InitialSaveData() { IsInitial = true; }
};

struct SaveParsingResult {
    std::optional<Vorn::Saves::SaveModel> SaveModel;
    bool HasErrors = false;

    bool IsEmpty() const { return !SaveModel.has_value(); }

    static SaveParsingResult Empty() { return {}; }
    static SaveParsingResult Corrupted() { return {std::nullopt, true}; }
};

}  // namespace Vorn::Saves

// Turns a SaveModel into its JSON save document and back.
#pragma once

#include <optional>

#include "src/saves/SaveComponentAttribute.h"
#include "src/saves/SaveDocument.h"
#include "src/saves/SaveModel.h"

namespace Vorn::Saves {

class ISaveParser {
public:
    virtual ~ISaveParser() = default;
    // nullopt for no document; throws when the document cannot be read.
    virtual std::optional<SaveModel> FromJson(const std::optional<SaveDocument>& json) const = 0;
    virtual SaveDocument ToJson(const SaveModel& saveModel) const = 0;
};

// Every call works with a converter of its own over the record table, so calls may run on
// the worker pool and the main thread at once. Serializer rules: null members are neither
// written nor assigned; enumerations are written by the records as their names.
class SaveParser : public ISaveParser {
public:
    explicit SaveParser(const SaveComponentTable& table = SaveComponentTable::Global()) : table_(table) {}

    std::optional<SaveModel> FromJson(const std::optional<SaveDocument>& json) const override;
    SaveDocument ToJson(const SaveModel& saveModel) const override;

private:
    const SaveComponentTable& table_;
};

}  // namespace Vorn::Saves

// Runs the registered converters over a document before it is parsed.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "src/saves/IncrementalSaveConverter.h"

namespace Vorn::Saves {

class ISaveConverter {
public:
    virtual ~ISaveConverter() = default;
    virtual void AddConverter(std::unique_ptr<IncrementalSaveConverter> converter) = 0;
    // Changes `json` in place and returns it; nullopt stays nullopt.
    virtual std::optional<SaveDocument> ConvertToLatest(std::optional<SaveDocument> json) const = 0;
};

// Converters are added at install time and never removed; ConvertToLatest only reads them.
class SaveConverter : public ISaveConverter {
public:
    void AddConverter(std::unique_ptr<IncrementalSaveConverter> converter) override;
    // Applies, lowest GoalVersion first (equal goals in registration order), every converter
    // that can convert the document at its turn, and logs each one used.
    std::optional<SaveDocument> ConvertToLatest(std::optional<SaveDocument> json) const override;

private:
    std::vector<std::unique_ptr<IncrementalSaveConverter>> converters_;
};

}  // namespace Vorn::Saves

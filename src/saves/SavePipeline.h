// The read path from an origin's bytes to a SaveModel, and the indented JSON of a model.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "src/saves/SaveConverter.h"
#include "src/saves/SaveData.h"
#include "src/saves/SaveIo.h"
#include "src/saves/SavePacker.h"
#include "src/saves/SaveParser.h"

namespace Eng {
class Injector;
}

namespace Vorn::Saves {

class SavePipeline {
public:
    explicit SavePipeline(Eng::Injector& injector);
    SavePipeline(std::shared_ptr<ISavePacker> packer, std::shared_ptr<ISaveConverter> converter,
                 std::shared_ptr<ISaveParser> parser);

    // Reads, unpacks, converts and parses. Never fails: a failure of any step is logged
    // ("Error while processing save by <reader>: <error>") and gives a corrupted result.
    // NOTE: the reader is held by the coroutine until it completes.
    Eng::Task<SaveParsingResult> GetSaveModelAsync(std::shared_ptr<ISaveIoReader> reader,
                                                   std::optional<std::string> cid);
    // The model's document as indented JSON text.
    std::string ToJson(const SaveModel& model) const;
    // Why `raw` is not a save the read path can use (it fails to unpack, convert or parse),
    // or nullopt when it is. Logs as the read path does (the text fallback's warning).
    std::optional<std::string> FindProblem(std::string_view raw) const;

    ISavePacker& packer() const { return *packer_; }
    ISaveParser& parser() const { return *parser_; }

private:
    std::shared_ptr<ISavePacker> packer_;
    std::shared_ptr<ISaveConverter> converter_;
    std::shared_ptr<ISaveParser> parser_;
};

}  // namespace Vorn::Saves

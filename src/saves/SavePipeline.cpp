// The save read path.
#include "src/saves/SavePipeline.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "src/saves/TypeName.h"

namespace Vorn::Saves {

// Runs stored bytes through unpacking, conversion and parsing, in that order, so the parser sees
// only documents the converter has brought to the latest version. GetSaveModelAsync does this for
// a reader's bytes and reports an exception as a corrupted result, while FindProblem does it for
// bytes already in memory and returns the error text.
SavePipeline::SavePipeline(Eng::Injector& injector)
    : SavePipeline(injector.Resolve<ISavePacker>(), injector.Resolve<ISaveConverter>(),
                   injector.Resolve<ISaveParser>()) {}

SavePipeline::SavePipeline(std::shared_ptr<ISavePacker> packer, std::shared_ptr<ISaveConverter> converter,
                           std::shared_ptr<ISaveParser> parser)
    : packer_(std::move(packer)), converter_(std::move(converter)), parser_(std::move(parser)) {}

Eng::Task<SaveParsingResult> SavePipeline::GetSaveModelAsync(std::shared_ptr<ISaveIoReader> reader,
                                                              std::optional<std::string> cid) {
    std::exception_ptr failure;
    try {
        std::optional<std::string> raw = co_await reader->Read(std::move(cid));
        std::optional<SaveModel> model;
        // With nothing stored the model stays empty but the result is not marked corrupted, which
        // keeps a missing save apart from a broken one.
        if (raw) {
            auto json = packer_->Unpack(raw);
            json = converter_->ConvertToLatest(std::move(json));
            model = parser_->FromJson(json);
        }
        co_return SaveParsingResult{std::move(model), false};
    } catch (...) {
        // The success path has already returned inside the try, so the lines after this handler
        // run only on failure.
        failure = std::current_exception();
    }
    Eng::Log::Error("Error while processing save by " + TextForm(*reader) + ": " +
                    Eng::DescribeException(failure));
    co_return SaveParsingResult::Corrupted();
}

std::optional<std::string> SavePipeline::FindProblem(std::string_view raw) const {
    try {
        // The parsed model is discarded, as only an exception from one of the steps matters here.
        parser_->FromJson(converter_->ConvertToLatest(packer_->Unpack(std::string(raw))));
        return std::nullopt;
    } catch (const std::exception& error) {
        return Eng::DescribeException(error);
    }
}

std::string SavePipeline::ToJson(const SaveModel& model) const { return parser_->ToJson(model).dump(2); }

}  // namespace Vorn::Saves

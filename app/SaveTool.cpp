// The "mobrush save" tool for testers and tests.
#include "app/SaveTool.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf16.h"
#include "src/saves/DropOlderSavesConverter.h"
#include "src/saves/LocalSaveWorker.h"
#include "src/saves/SaveConverter.h"
#include "src/saves/SaveModelConverter.h"
#include "src/saves/SavePacker.h"
#include "src/saves/SaveParser.h"
#include "src/saves/SavePipeline.h"
#include "src/saves/Serialization.h"
#include "src/startup/SaveRecordRoster.h"

namespace Mobrush::App {

namespace {

namespace fs = std::filesystem;
using Vorn::Saves::SaveDocument;

struct SaveToolOptions {
    std::string dataDir;
    std::string file;
    std::string in;
    std::string out;
};

// The key material is a resource: look for it where the game would.
void UseGameResources() {
    if (const char* assets = std::getenv("MOBRUSH_ASSETS"); assets && *assets) Eng::Resources::SetRoot(assets);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "mobrush save: %s\n", message.c_str());
    return 1;
}

// Whether `bytes` can be meant as the text form of a save: UTF-16 little-endian JSON starts
// with an ASCII character (white space or "{"), after an optional byte-order mark.
bool LooksLikeUtf16Text(const std::string& bytes) {
    const std::size_t start = bytes.compare(0, 2, "\xff\xfe") == 0 ? 2 : 0;
    return bytes.size() >= start + 2 && static_cast<unsigned char>(bytes[start]) < 0x80 && bytes[start + 1] == '\0';
}

// The check the game's save workers make, over the game's own save records.
Eng::ContentCheck GameSaveCheck() {
    static Vorn::Saves::SaveComponentTable records;
    static const bool declared = (Vorn::Core::DeclareSaveRecords(records), true);
    (void)declared;
    auto converter = std::make_shared<Vorn::Saves::SaveConverter>();
    converter->AddConverter(
        std::make_unique<Vorn::Saves::DropOlderSavesConverter>(Vorn::Saves::Serialization::MinimumVersion()));
    auto packer = std::make_shared<Vorn::Saves::SavePacker>();
    auto pipeline = std::make_shared<const Vorn::Saves::SavePipeline>(
        packer, converter, std::make_shared<Vorn::Saves::SaveParser>(records));
    Eng::ContentCheck check = Vorn::Saves::LocalSaveWorker::CheckWith(pipeline);
    return [check, packer](std::string_view bytes) -> std::optional<std::string> {
        // The check's own log lines (the text fallback's warning) are the game's, not the tool's.
        Eng::Log::SetSinks({});
        auto problem = check(bytes);
        Eng::Log::SetSinks({std::make_shared<Eng::ConsoleLogSink>()});
        if (!problem || LooksLikeUtf16Text(std::string(bytes))) return problem;
        try {
            packer->Decrypt(std::string(bytes));
        } catch (const std::exception& decryption) {
            return std::string("it cannot be decrypted with this build's key (") + decryption.what() + ")";
        }
        return problem;
    };
}

// Prints the decrypted document of FILE, or of "save.dat" in the data folder read as the game
// reads it: its backup when the save itself is missing or unusable and the backup is not.
int Dump(const SaveToolOptions& options) {
    fs::path path;
    std::optional<std::string> bytes;
    if (!options.file.empty()) {
        path = options.file;
        bytes = Eng::Files::ReadAll(path);
    } else {
        path = (options.dataDir.empty() ? Eng::DefaultDataDir() : fs::path(options.dataDir)) /
               Vorn::Saves::LocalSaveWorker::FileName;
        if (auto read = Eng::Files::ReadWithBackup(path, GameSaveCheck())) {
            if (read->fromBackup) {
                const std::string why = read->problem.empty() ? "is missing" : "cannot be read (" + read->problem + ")";
                std::fprintf(stderr, "mobrush save: %s %s, showing %s\n", path.c_str(), why.c_str(),
                             Eng::Files::BackupPath(path).c_str());
            }
            bytes = std::move(read->bytes);
        }
    }
    if (!bytes) return Fail("no save file at " + path.string());
    Vorn::Saves::SaveDocument document;
    try {
        const Vorn::Saves::SavePacker packer;
        try {
            document = packer.Decrypt(*bytes);
        } catch (const Vorn::Saves::DuplicateMemberError&) {
            throw;
        } catch (const std::exception& decryption) {
            // Only bytes that can be meant as text are read as the text form: for any other
            // file the text reader's complaint would hide why it is no save.
            if (!LooksLikeUtf16Text(*bytes)) {
                return Fail(path.string() + " is not a readable save: it cannot be decrypted with this build's key (" +
                            decryption.what() + ")");
            }
            document = Vorn::Saves::ParseSaveText(Eng::Utf16LeToUtf8(*bytes), Vorn::Saves::SaveModelConverter::HeaderKey);
        }
    } catch (const std::exception& error) {
        return Fail(path.string() + " is not a readable save: " + error.what());
    }
    std::printf("%s\n", document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    return 0;
}

// Packs the JSON document of --in (as "save dump" prints it) into --out. A header's
// "saveDate" written as ISO-8601 text becomes the date-time the format holds.
int Pack(const SaveToolOptions& options) {
    auto text = Eng::Files::ReadAll(options.in);
    if (!text) return Fail("cannot read " + options.in);
    try {
        SaveDocument document = Vorn::Saves::ParseSaveText(*text, Vorn::Saves::SaveModelConverter::HeaderKey);
        auto header = document.find(Vorn::Saves::SaveModelConverter::HeaderKey);
        if (header != document.end()) {
            Vorn::Saves::SaveModelConverter::ReadHeader(*header);  // refuses a header the game cannot read
            auto date = header->find("saveDate");
            if (date != header->end() && date->is_string()) {
                *date = Vorn::Saves::SaveDateTime::FromUnixMillisecondsToDocument(
                    Vorn::Saves::SaveDateTime::ToUnixMilliseconds(*date));
            }
        }
        const std::string packed = Vorn::Saves::SavePacker().Pack(document);
        Eng::Files::SafeWrite(options.out, packed, {.keepBackup = true});
        std::printf("wrote %zu bytes to %s\n", packed.size(), options.out.c_str());
        return 0;
    } catch (const std::exception& error) {
        return Fail(options.in + ": " + error.what());
    }
}

}  // namespace

void AddSaveTool(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<SaveToolOptions>();
    CLI::App* save = app.add_subcommand("save", "Read or write save files (save.dat)");
    save->require_subcommand(1);

    CLI::App* dump = save->add_subcommand("dump", "Print a save file's document as indented JSON");
    CLI::Option* dataDir = dump->add_option("--data-dir", options->dataDir,
                                            "Data folder whose save.dat to print (default $XDG_DATA_HOME/mobrush)");
    dump->add_option("file", options->file, "The save file to print")->excludes(dataDir);
    dump->callback([options, &exitCode] {
        UseGameResources();
        exitCode = Dump(*options);
    });

    CLI::App* pack = save->add_subcommand("pack", "Write a save file from a JSON document");
    pack->add_option("--in", options->in, "The JSON document")->required();
    pack->add_option("--out", options->out, "The save file to write")->required();
    pack->callback([options, &exitCode] {
        UseGameResources();
        exitCode = Pack(*options);
    });
}

}  // namespace Mobrush::App

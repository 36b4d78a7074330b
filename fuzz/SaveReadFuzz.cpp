// The save read path on any bytes: "save.dat" as the game reads it (decryption, BSON, the
// UTF-16 text fallback, version conversion, the document's records, the time since the
// save), the same path behind a valid cipher layer so that the fuzzer reaches the BSON
// reader, and the BSON and text readers on their own.
//
// Promises checked beyond "no crash, no undefined behaviour": a save the read path accepts
// can be written again, and what is written reads back to the same records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "src/saves/BsonCodec.h"
#include "src/saves/DropOlderSavesConverter.h"
#include "src/saves/EncryptionHelper.h"
#include "src/saves/ISaveable.h"
#include "src/saves/SaveConverter.h"
#include "src/saves/SaveData.h"
#include "src/saves/SaveEncryptionSettings.h"
#include "src/saves/SaveInjector.h"
#include "src/saves/SavePacker.h"
#include "src/saves/SaveParser.h"
#include "src/saves/Saver.h"
#include "src/saves/SaveablesRegistry.h"

namespace Mobrush::Fuzz {
namespace {

using namespace Vorn::Saves;

// A record with every kind of member a save record holds, read with type checks only (a
// record's own conversions are its author's, not the save module's).
struct FuzzRecord : ISaveComponent {
    std::string name;
    double amount = 0;
    bool flag = false;
    std::vector<std::string> tags;

    bool operator==(const FuzzRecord& other) const {
        return name == other.name && (amount == other.amount || (amount != amount && other.amount != other.amount)) &&
               flag == other.flag && tags == other.tags;
    }
    friend void to_json(SaveDocument& json, const FuzzRecord& record) {
        json = {{"name", record.name}, {"amount", record.amount}, {"flag", record.flag}, {"tags", record.tags}};
    }
    friend void from_json(const SaveDocument& json, FuzzRecord& record) {
        if (auto it = json.find("name"); it != json.end()) record.name = it->get<std::string>();
        if (auto it = json.find("amount"); it != json.end()) record.amount = it->get<double>();
        if (auto it = json.find("flag"); it != json.end()) record.flag = it->get<bool>();
        if (auto it = json.find("tags"); it != json.end()) record.tags = it->get<std::vector<std::string>>();
    }
};

class FuzzSaveable : public ISaveableOf<FuzzRecord> {
public:
    void PrepareInitial() override { record = FuzzRecord{}; }
    void OnPostLoad(SaveTimeSpan timeSinceSave, Eng::UtcTime) override { since = timeSinceSave; }
    std::shared_ptr<FuzzRecord> Serialize() override { return std::make_shared<FuzzRecord>(record); }
    void Deserialize(const FuzzRecord& save, Eng::UtcTime) override { record = save; }

    FuzzRecord record;
    SaveTimeSpan since{};
};

struct Setup {
    SaveComponentTable table;
    SaveEncryptionSettings settings = SaveEncryptionSettings::Load();
    CipherKey key = EncryptionHelper::GenerateKey(settings.keyData, settings.salt, SavePacker::encKeySize / 8);
    SavePacker packer{settings};
    SaveConverter converter;
    std::unique_ptr<SaveParser> parser;
    std::shared_ptr<SaveablesRegistry> registry = std::make_shared<SaveablesRegistry>();
    std::shared_ptr<FuzzSaveable> saveable = std::make_shared<FuzzSaveable>();
    std::unique_ptr<Saver> saver;

    Setup() {
        table.Declare<FuzzRecord>({"LevelSave"});
        converter.AddConverter(std::make_unique<DropOlderSavesConverter>(8));
        parser = std::make_unique<SaveParser>(table);
        registry->Register(saveable);
        auto injector = std::make_shared<SaveInjector>(table);
        injector->AutoRegisterSaves();
        saver = std::make_unique<Saver>(registry, injector);
    }
};

Setup& Shared() {
    static Setup setup;
    return setup;
}

// What StartProcessingSavesCommand and WaitAndApplySaveCommand do with the bytes of a file.
void ReadAsTheGameDoes(const std::string& raw) {
    Setup& s = Shared();
    std::optional<SaveModel> model;
    try {
        model = s.parser->FromJson(s.converter.ConvertToLatest(s.packer.Unpack(raw)));
    } catch (const std::exception&) {
        return;  // an unreadable origin: logged and treated as corrupted
    }
    if (!model) return;
    try {
        s.saver->LoadFromSave(RemoteSaveData(*model));
    } catch (const std::exception&) {
        return;  // "Critical error occured during save applying"
    }
    // The next save of this state is written and read back whole.
    std::string written;
    try {
        written = s.packer.Pack(s.parser->ToJson(s.saver->CreateSave().Result.value()));
    } catch (const std::exception& error) {
        Broken(std::string("a save the game read cannot be written again: ") + error.what());
    }
    try {
        auto again = s.parser->FromJson(s.converter.ConvertToLatest(s.packer.Unpack(written)));
        const auto& records = again.value().Components;
        if (records.size() != 1 || !(dynamic_cast<const FuzzRecord&>(*records[0]) == s.saveable->record)) {
            Broken("a written save reads back with other records");
        }
    } catch (const std::exception& error) {
        Broken(std::string("a written save does not read back: ") + error.what());
    }
}

}  // namespace
}  // namespace Mobrush::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Mobrush::Fuzz;
    using namespace Vorn::Saves;
    const std::string raw(Text(data, size));
    Setup& s = Shared();

    // The file as it is.
    ReadAsTheGameDoes(raw);

    // The bytes as the plaintext of a packed save: they reach the BSON reader.
    std::string packed;
    auto encryptor = EncryptionHelper::Encryptor(s.key, packed, SavePacker::encKeySize);
    encryptor.Write(raw);
    encryptor.Finish();
    ReadAsTheGameDoes(packed);

    // The readers on their own.
    try {
        SaveDocument document = BsonCodec::Decode(raw, "header");
        try {
            BsonCodec::Encode(document);
        } catch (const std::runtime_error&) {
            // Some decoded values have no BSON form of their own (a timestamp past 63 bits).
        }
    } catch (const std::exception&) {
    }
    try {
        ParseSaveText(raw, "header");
    } catch (const std::exception&) {
    }
    return 0;
}

// Writes and reads the save document.
#include "src/saves/SaveModelConverter.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/JsonText.h"
#include "src/saves/SaveClock.h"

namespace Vorn::Saves {

SaveModelConverter::SaveModelConverter(const SaveComponentTable& table)
    : classes_(table.DeclaredClasses()) {
    for (const auto& recordClass : *classes_) byName_[recordClass.attribute.Name] = &recordClass;
    // A class is written under the name that still maps to it; if the class was declared
    // under several names, the last of them.
    for (const auto& recordClass : *classes_) {
        if (byName_[recordClass.attribute.Name] == &recordClass) byType_[recordClass.type] = &recordClass;
    }
}

SaveDocument SaveModelConverter::WriteHeader(const SerializationHeader& header) {
    SaveDocument json = SaveDocument::object();
    json["saveDate"] = SaveDateTime::ToDocument(header.SaveTimestamp);
    json["serializationVersion"] = header.Version;
    return json;
}

std::int32_t SaveModelConverter::ReadVersion(const SaveDocument& header) {
    if (!header.is_object()) throw std::runtime_error("Save header is not an object");
    auto it = header.find("serializationVersion");
    if (it == header.end() || it->is_null()) return 0;
    std::int64_t value = 0;
    bool ok = false;
    if (it->is_number_unsigned()) {
        ok = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        value = ok ? static_cast<std::int64_t>(it->get<std::uint64_t>()) : 0;
    } else if (it->is_number_integer()) {
        value = it->get<std::int64_t>();
        ok = true;
    } else if (it->is_number_float()) {
        const double number = it->get<double>();
        ok = std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e10;
        value = ok ? static_cast<std::int64_t>(number) : 0;
    } else if (it->is_string()) {
        const auto& text = it->get_ref<const std::string&>();
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        ok = error == std::errc() && end == text.data() + text.size() && !text.empty();
    }
    if (!ok || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw std::runtime_error("Invalid serialization version in save header: " + Eng::JsonExcerpt(*it));
    }
    return static_cast<std::int32_t>(value);
}

SerializationHeader SaveModelConverter::ReadHeader(const SaveDocument& header) {
    if (!header.is_object()) throw std::runtime_error("Save header is not an object");
    SerializationHeader result;
    auto date = header.find("saveDate");
    if (date != header.end() && !date->is_null()) {
        try {
            result.SaveTimestamp = SaveDateTime::FromDocument(*date);
        } catch (const std::exception& error) {
            throw std::runtime_error(std::string("Invalid saveDate in save header: ") + error.what());
        }
    }
    result.Version = ReadVersion(header);
    return result;
}

SaveDocument SaveModelConverter::Write(const SaveModel& model) const {
    SaveDocument document = SaveDocument::object();
    document[HeaderKey] = WriteHeader(model.Header);
    for (const auto& record : model.Components) {
        if (!record) continue;
        const auto& component = *record;
        auto it = byType_.find(std::type_index(typeid(component)));
        if (it == byType_.end()) continue;
        SaveDocument json = it->second->write(*record);
        RemoveNullMembers(json);
        document[it->second->attribute.Name] = std::move(json);
    }
    return document;
}

// Reading: members in document order (a document holds each member name once: the BSON and
// text decoders refuse a second "header" with "Duplicate header in save file"); a member under a known name
// is read as its class and a later member of the same class replaces the earlier record (in
// the earlier one's place); other members are ignored. Without "header", the header is a new
// one of now and the current version. The meta stays none.
SaveModel SaveModelConverter::Read(const SaveDocument& document) const {
    if (!document.is_object()) throw std::runtime_error("Save document is not an object");
    SaveModel model;
    bool headerSeen = false;
    std::unordered_map<std::type_index, std::size_t> positions;
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() == HeaderKey) {
            headerSeen = true;
            model.Header = ReadHeader(it.value());
            continue;
        }
        auto known = byName_.find(it.key());
        if (known == byName_.end()) continue;
        const SaveComponentClass& recordClass = *known->second;
        std::shared_ptr<ISaveComponent> record;
        if (!it.value().is_null()) {
            SaveDocument json = it.value();
            RemoveNullMembers(json);
            try {
                record = recordClass.read(json);
            } catch (const std::exception& error) {
                throw std::runtime_error("Could not read \"" + it.key() + "\" as " +
                                         recordClass.qualifiedName + ": " + error.what());
            }
        }
        if (!record) throw std::runtime_error("Type " + recordClass.qualifiedName + " is not ISaveComponent!");
        auto [position, added] = positions.try_emplace(recordClass.type, model.Components.size());
        if (added) {
            model.Components.push_back(std::move(record));
        } else {
            model.Components[position->second] = std::move(record);
        }
    }
    if (!headerSeen) model.Header = SerializationHeader::New(UtcNow());
    return model;
}

}  // namespace Vorn::Saves

// The mapping between a SaveModel and its JSON save document.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "src/saves/SaveComponentAttribute.h"
#include "src/saves/SaveDocument.h"
#include "src/saves/SaveModel.h"

namespace Vorn::Saves {

// The name map is built once, at construction, from the table's declared classes; a later
// class declared under the same name replaces the earlier one. Stateless afterwards, so one
// converter may serve several threads.
class SaveModelConverter {
public:
    static constexpr const char* HeaderKey = "header";

    explicit SaveModelConverter(const SaveComponentTable& table = SaveComponentTable::Global());

    // "header" first, then every record whose exact class is in the name map, in list order,
    // under its name. Records of other classes are left out without a message.
    SaveDocument Write(const SaveModel& model) const;
    // Reads the members in document order (see the .cpp for the rules). Throws
    // std::runtime_error with the reason when the document cannot be read.
    SaveModel Read(const SaveDocument& document) const;

    static SaveDocument WriteHeader(const SerializationHeader& header);
    static SerializationHeader ReadHeader(const SaveDocument& header);
    // An integer member that may also be written as its text ("8"); a missing member is 0.
    static std::int32_t ReadVersion(const SaveDocument& header);

private:
    std::shared_ptr<const SaveComponentTable::Classes> classes_;
    std::unordered_map<std::string, const SaveComponentClass*> byName_;
    std::unordered_map<std::type_index, const SaveComponentClass*> byType_;
};

}  // namespace Vorn::Saves

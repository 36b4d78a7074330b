// The table of save record classes and the names they are saved under.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "src/saves/ISaveComponent.h"
#include "src/saves/SaveComponentInjector.h"
#include "src/saves/SaveDocument.h"
#include "src/saves/TypeName.h"

namespace Vorn::Saves {

// The record's member name in the save document.
struct SaveComponentAttribute {
    std::string Name;
};

// One declared record class and how it is written and read.
struct SaveComponentClass {
    SaveComponentAttribute attribute;
    std::type_index type;
    std::string qualifiedName;
    // The JSON object of a record of exactly this class.
    std::function<SaveDocument(const ISaveComponent&)> write;
    // A record of this class from its JSON object (nulls already removed). A result that is
    // null means the class is not a save record and fails the reading.
    std::function<std::shared_ptr<ISaveComponent>(const SaveDocument&)> read;
    std::function<std::unique_ptr<SaveComponentInjectorBase>()> makeInjector;
};

namespace Detail {

template <class T>
concept ReadableRecord = requires(const SaveDocument& document, T& record) { document.get_to(record); } ||
                         requires(const nlohmann::json& document, T& record) { document.get_to(record); };

template <class T>
SaveDocument RecordToDocument(const T& record) {
    if constexpr (std::is_constructible_v<SaveDocument, const T&>) {
        return SaveDocument(record);
    } else {
        return SaveDocument(nlohmann::json(record));
    }
}

template <class T>
void RecordFromDocument(const SaveDocument& document, T& record) {
    if constexpr (requires { document.get_to(record); }) {
        document.get_to(record);
    } else {
        nlohmann::json(document).get_to(record);
    }
}

}  // namespace Detail

// The C++ form of marking record classes: every class that may appear in a save is declared
// here once with its name, in the order the saves module should discover them. The order
// is what the injectors' registration log lists.
// The table is read by the save module's installer and, on worker threads, by the parser;
// the first read freezes it. Declaring a new class after that throws std::logic_error
// (repeating an identical declaration is ignored, so several test fixtures may declare the
// same records). Thread-safe.
class SaveComponentTable {
public:
    using Classes = std::vector<SaveComponentClass>;

    template <class T>
    void Declare(SaveComponentAttribute attribute) {
        static_assert(std::is_base_of_v<ISaveComponent, T>, "a save record derives from ISaveComponent");
        static_assert(std::is_default_constructible_v<T>, "a save record has a constructor without arguments");
        Declare(SaveComponentClass{
            std::move(attribute), std::type_index(typeid(T)), QualifiedTypeName<T>(),
            [](const ISaveComponent& record) {
                return Detail::RecordToDocument(static_cast<const T&>(record));
            },
            [](const SaveDocument& document) -> std::shared_ptr<ISaveComponent> {
                auto record = std::make_shared<T>();
                Detail::RecordFromDocument(document, *record);
                return record;
            },
            [] { return std::unique_ptr<SaveComponentInjectorBase>(std::make_unique<SaveComponentInjector<T>>()); }});
    }
    void Declare(SaveComponentClass recordClass);

    // Every declared class in declaration order (a class declared twice is listed twice).
    // Freezes the table.
    std::shared_ptr<const Classes> DeclaredClasses() const;
    bool frozen() const;

    // The program's table, which the save module uses.
    static SaveComponentTable& Global();

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Classes> classes_ = std::make_shared<Classes>();
    mutable bool frozen_ = false;
};

}  // namespace Vorn::Saves

// Reading and writing configuration values as JSON, one codec per declared C++ type.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Vorn::Configs {

// Member order of the text is kept, so that a later duplicate or a later case-insensitive
// match wins the way it reads.
using Json = nlohmann::ordered_json;

// A configuration text that does not fit its declared type.
class ConfigParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Detail {
// ASCII-only comparison: member names are identifiers.
bool EqualsIgnoreCase(const std::string& a, const std::string& b);
// Fills the "Cannot deserialize the JSON ... into type" messages, so its result has to read well
// in the middle of a sentence.
std::string JsonKindName(const Json& json);
// "Path 'a.b'" suffix for error texts; empty path gives nothing.
std::string PathSuffix(const std::string& path);
// Record and map reads extend the path with this before handing a member to its codec, so a
// failure deep in nested values can name its whole route.
std::string JoinPath(const std::string& path, const std::string& member);
std::string IndexPath(const std::string& path, std::size_t index);
// Being [[noreturn]] lets callers such as the enumeration read, Make and Resolve end on a call to
// it without returning a value.
[[noreturn]] void Fail(const std::string& what, const std::string& path);
}  // namespace Detail

// Primary template: a type without a codec does not compile where it is read.
template <class T, class Enable = void>
struct JsonCodec;

// ---------------------------------------------------------------------------------------------
// Records: a registration table of members, in declaration order.

// Specialise `JsonRecord<T>` with `static const JsonRecordDescription<T>& Description();` to make
// a record readable. Member names of the text match exactly first, then ignoring letter case;
// text members the record does not have are ignored; a null leaves the member as constructed.
template <class T>
class JsonRecordDescription {
public:
    explicit JsonRecordDescription(std::string typeName) : typeName_(std::move(typeName)) {}

    // Adds one member. `C` may be a base class of T, so a derived record lists inherited members.
    template <class M, class C>
        requires std::is_base_of_v<C, T>
    JsonRecordDescription& Member(std::string name, M C::*field) {
        // The member's type M is known only here, so both lambdas capture the member pointer and
        // bind to JsonCodec<M>. After that, entries of differing member types fit in one vector. A
        // member type without a codec fails to compile at this registration.
        Entry entry;
        entry.name = std::move(name);
        entry.read = [field](const Json& json, T& target, const std::string& path) {
            JsonCodec<M>::Read(json, target.*field, path);
        };
        entry.write = [field](const T& source) { return JsonCodec<M>::Write(source.*field); };
        entries_.push_back(std::move(entry));
        return *this;
    }

    const std::string& TypeName() const { return typeName_; }

    // Walks the text, not the registered entries, so a member the text leaves out keeps its
    // constructed value. Writes go straight into `target`: if a later member fails, the earlier
    // ones are already changed. With a member "Speed", the text {"Speed": 1, "speed": 2} assigns 1
    // and then 2, because both keys find the same entry.
    void Read(const Json& json, T& target, const std::string& path) const {
        if (!json.is_object()) {
            Detail::Fail("Cannot deserialize the JSON " + Detail::JsonKindName(json) +
                             " into type '" + typeName_ + "' because the type requires a JSON object",
                         path);
        }
        for (auto it = json.begin(); it != json.end(); ++it) {
            const Entry* entry = Find(it.key());
            if (entry == nullptr || it.value().is_null()) continue;
            // The path takes the key as the text spells it, not the registered name, so an error
            // points at what was really written.
            entry->read(it.value(), target, Detail::JoinPath(path, it.key()));
        }
    }

    // Writes each registered member, in registration order because Json keeps insertion order. An
    // empty optional or pointer becomes a null member, which Read skips, so it comes back as the
    // constructed default.
    Json Write(const T& source) const {
        Json json = Json::object();
        for (const Entry& entry : entries_) json[entry.name] = entry.write(source);
        return json;
    }

private:
    struct Entry {
        std::string name;
        std::function<void(const Json&, T&, const std::string&)> read;
        std::function<Json(const T&)> write;
    };

    // Two full passes, so an exact match late in the table beats a case-insensitive one earlier.
    // With members "id" and "ID", the text "ID" finds the second, while "Id" has no exact match
    // and finds the first. The pointer refers into `entries_` and is valid only until another
    // member is added.
    const Entry* Find(const std::string& name) const {
        for (const Entry& entry : entries_) {
            if (entry.name == name) return &entry;
        }
        for (const Entry& entry : entries_) {
            if (Detail::EqualsIgnoreCase(entry.name, name)) return &entry;
        }
        return nullptr;
    }

    // Used for error texts and TypeName() only; it never appears in the written JSON.
    std::string typeName_;
    std::vector<Entry> entries_;
};

// Left undefined on purpose of the concept below: a type without a specialisation makes
// JsonRecordType false instead of stopping the build.
template <class T>
struct JsonRecord;

// The specialisation of JsonRecord<T> must be visible before this is first checked for T, since
// the answer for a type has to stay the same throughout the program.
template <class T>
concept JsonRecordType = requires { JsonRecord<T>::Description(); };

template <class T>
struct JsonCodec<T, std::enable_if_t<JsonRecordType<T>>> {
    static std::string TypeName() { return JsonRecord<T>::Description().TypeName(); }
    static void Read(const Json& json, T& target, const std::string& path) {
        JsonRecord<T>::Description().Read(json, target, path);
    }
    static Json Write(const T& source) { return JsonRecord<T>::Description().Write(source); }
};

// ---------------------------------------------------------------------------------------------
// Enumerations: written as their names; integer values are read as well.

// Specialise `JsonEnum<E>` with `static const JsonEnumDescription<E>& Description();`.
template <class E>
class JsonEnumDescription {
public:
    // The order of `names` matters when two names share a value: reading accepts both, but Write
    // gives the first one listed.
    JsonEnumDescription(std::string typeName, std::vector<std::pair<std::string, E>> names)
        : typeName_(std::move(typeName)), names_(std::move(names)) {}

    const std::string& TypeName() const { return typeName_; }

    // Numbers are taken without looking them up in `names_`, so a value with no name is still
    // accepted. The underlying type needs its own codec; among those in this header are Int32 and
    // Int64.
    void Read(const Json& json, E& target, const std::string& path) const {
        using U = std::underlying_type_t<E>;
        // True for signed and unsigned integers but not for 2.0, which is a floating-point value
        // and ends in the conversion error below.
        if (json.is_number_integer()) {
            U value{};
            JsonCodec<U>::Read(json, value, path);
            target = static_cast<E>(value);
            return;
        }
        if (!json.is_string()) {
            Detail::Fail("Error converting value " + Eng::JsonExcerpt(json) + " to type '" + typeName_ + "'",
                         path);
        }
        const auto& text = json.get_ref<const std::string&>();
        for (const auto& [name, value] : names_) {
            if (name == text) {
                target = value;
                return;
            }
        }
        // Runs only once no name matched exactly, so names that differ just in letter case can
        // still be told apart.
        for (const auto& [name, value] : names_) {
            if (Detail::EqualsIgnoreCase(name, text)) {
                target = value;
                return;
            }
        }
        Detail::Fail("Requested value '" + Eng::Excerpt(text) + "' was not found in '" + typeName_ + "'", path);
    }

    // A value without a name is written as its number, which Read takes back. With only Low = 0
    // and High = 1 listed, 1 gives "High" and 5 gives 5.
    Json Write(E value) const {
        for (const auto& [name, named] : names_) {
            if (named == value) return name;
        }
        return static_cast<std::underlying_type_t<E>>(value);
    }

private:
    std::string typeName_;
    std::vector<std::pair<std::string, E>> names_;
};

template <class E>
struct JsonEnum;

// Selected for every enumeration, so using one that has no JsonEnum specialisation is a compile
// error in these bodies.
template <class E>
struct JsonCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() { return JsonEnum<E>::Description().TypeName(); }
    static void Read(const Json& json, E& target, const std::string& path) {
        JsonEnum<E>::Description().Read(json, target, path);
    }
    static Json Write(E value) { return JsonEnum<E>::Description().Write(value); }
};

// ---------------------------------------------------------------------------------------------
// Base-typed members: a "$type" member names the concrete type, "Qualified.Name, Module".

// Specialise `JsonPolymorphic<Base>` with `static const JsonTypeTable<Base>& Types();`. Only the
// listed types can be made, so a text can never make the program build something unexpected.
template <class Base>
class JsonTypeTable {
public:
    explicit JsonTypeTable(std::string baseTypeName) : baseTypeName_(std::move(baseTypeName)) {}

    // Registers a concrete type; `qualifiedName` uses "." between namespaces.
    template <class Derived>
        requires std::is_base_of_v<Base, Derived> && JsonRecordType<Derived>
    JsonTypeTable& Add(std::string qualifiedName, std::string moduleName) {
        // The entry remembers how to build, fill and write Derived, so Make and Write can work
        // from a table lookup without knowing the concrete type.
        Entry entry;
        entry.qualifiedName = std::move(qualifiedName);
        entry.moduleName = std::move(moduleName);
        entry.type = std::type_index(typeid(Derived));
        entry.make = [](const Json& json, const std::string& path) -> std::shared_ptr<Base> {
            auto made = std::make_shared<Derived>();
            // Receives the whole object, "$type" included; the record read ignores that member
            // like any other it has not registered.
            JsonCodec<Derived>::Read(json, *made, path);
            return made;
        };
        entry.write = [](const Base& value) {
            // The downcast is valid because JsonTypeTable::Write calls this only after the
            // object's dynamic type has compared equal to Derived.
            return JsonCodec<Derived>::Write(static_cast<const Derived&>(value));
        };
        entries_.push_back(std::move(entry));
        return *this;
    }

    const std::string& BaseTypeName() const { return baseTypeName_; }

    // Picks the concrete type from "$type", then lets that entry build and fill the object.
    // Without "$type" the text is read as Base itself, provided Base is a concrete record.
    std::shared_ptr<Base> Make(const Json& json, const std::string& path) const {
        if (!json.is_object()) {
            Detail::Fail("Cannot deserialize the JSON " + Detail::JsonKindName(json) +
                             " into type '" + baseTypeName_ + "' because the type requires a JSON object",
                         path);
        }
        const Json* typeMember = nullptr;
        // The lookup is case-sensitive, unlike that of record members, and a null "$type" counts
        // as absent.
        if (auto it = json.find("$type"); it != json.end() && !it->is_null()) typeMember = &*it;
        if (typeMember == nullptr) {
            // Must be decided at compile time: make_shared<Base> would not compile for an abstract
            // Base.
            if constexpr (!std::is_abstract_v<Base> && JsonRecordType<Base>) {
                auto made = std::make_shared<Base>();
                JsonCodec<Base>::Read(json, *made, path);
                return made;
            } else {
                Detail::Fail("Could not create an instance of type " + baseTypeName_ +
                                 ". Type is an interface or abstract class and cannot be instantiated",
                             path);
            }
        }
        if (!typeMember->is_string()) Detail::Fail("The \"$type\" member must be a text", path);
        const Entry& entry = Resolve(typeMember->get_ref<const std::string&>(), path);
        return entry.make(json, path);
    }

    // Matches the exact dynamic type, so a class derived from a registered one does not use its
    // parent's entry. For typeid to see the dynamic type, Base needs at least one virtual
    // function.
    Json Write(const Base& value) const {
        for (const Entry& entry : entries_) {
            if (entry.type == std::type_index(typeid(value))) {
                // "$type" goes in before the members, and since Json keeps insertion order it also
                // comes first in the text.
                Json json = Json::object();
                json["$type"] = entry.qualifiedName + ", " + entry.moduleName;
                const Json members = entry.write(value);
                for (auto it = members.begin(); it != members.end(); ++it) json[it.key()] = *it;
                return json;
            }
        }
        // An object that is exactly Base needs no entry: it is written without "$type", and Make
        // reads such a text as Base again.
        if constexpr (!std::is_abstract_v<Base> && JsonRecordType<Base>) {
            return JsonCodec<Base>::Write(value);
        } else {
            throw ConfigParseError("Type not registered under " + baseTypeName_);
        }
    }

private:
    struct Entry {
        std::string qualifiedName;
        std::string moduleName;
        // std::type_index has no default constructor, so void stands here until Add sets the real
        // type.
        std::type_index type = std::type_index(typeid(void));
        std::function<std::shared_ptr<Base>(const Json&, const std::string&)> make;
        std::function<Json(const Base&)> write;
    };

    const Entry& Resolve(const std::string& text, const std::string& path) const;

    std::string baseTypeName_;
    std::vector<Entry> entries_;
};

namespace Detail {
std::string Trim(const std::string& text);
}

// Type names compare case-sensitively. "Game.Door, Core, Extra" gives the name "Game.Door" and the
// module "Core"; plain "Game.Door" leaves the module empty and takes the first entry of that name,
// whatever its module. The returned reference points into `entries_`, so the table must not grow
// while it is in use.
template <class Base>
const typename JsonTypeTable<Base>::Entry& JsonTypeTable<Base>::Resolve(
    const std::string& text, const std::string& path) const {
    // "Name, Module" with an optional module part; the module part, when given, must match.
    std::string name = text;
    std::string module;
    if (auto comma = text.find(','); comma != std::string::npos) {
        name = text.substr(0, comma);
        module = text.substr(comma + 1);
        // Anything from a second comma on is dropped and plays no part in the match.
        if (auto second = module.find(','); second != std::string::npos) module.resize(second);
    }
    name = Detail::Trim(name);
    module = Detail::Trim(module);
    for (const Entry& entry : entries_) {
        if (entry.qualifiedName == name && (module.empty() || entry.moduleName == module)) {
            return entry;
        }
    }
    Detail::Fail("Type specified in JSON '" + Eng::Excerpt(text) + "' is not known as a '" + baseTypeName_ + "'",
                 path);
}

template <class Base>
struct JsonPolymorphic;

template <class T>
concept JsonPolymorphicType = requires { JsonPolymorphic<T>::Types(); };

// Reading makes a new object and replaces the pointer only after the read succeeds, so other
// holders of the old object see no change and a failure leaves `target` as it was.
template <class T>
struct JsonCodec<std::shared_ptr<T>> {
    static std::string TypeName() { return JsonCodec<T>::TypeName(); }
    static void Read(const Json& json, std::shared_ptr<T>& target, const std::string& path) {
        // A type with a type table goes through "$type"; any other is built as T itself and must
        // be default-constructible.
        if constexpr (JsonPolymorphicType<T>) {
            target = JsonPolymorphic<T>::Types().Make(json, path);
        } else {
            auto made = std::make_shared<T>();
            JsonCodec<T>::Read(json, *made, path);
            target = std::move(made);
        }
    }
    static Json Write(const std::shared_ptr<T>& value) {
        if (!value) return nullptr;
        if constexpr (JsonPolymorphicType<T>) {
            return JsonPolymorphic<T>::Types().Write(*value);
        } else {
            return JsonCodec<T>::Write(*value);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Scalars.

template <>
struct JsonCodec<bool> {
    static std::string TypeName() { return "Boolean"; }
    static void Read(const Json& json, bool& target, const std::string& path);
    static Json Write(bool value) { return value; }
};

// Enumerations with this underlying type, the usual one for a plain `enum class`, also send their
// integer values through this Read.
template <>
struct JsonCodec<std::int32_t> {
    static std::string TypeName() { return "Int32"; }
    static void Read(const Json& json, std::int32_t& target, const std::string& path);
    static Json Write(std::int32_t value) { return value; }
};

template <>
struct JsonCodec<std::int64_t> {
    static std::string TypeName() { return "Int64"; }
    static void Read(const Json& json, std::int64_t& target, const std::string& path);
    static Json Write(std::int64_t value) { return value; }
};

template <>
struct JsonCodec<float> {
    static std::string TypeName() { return "Single"; }
    static void Read(const Json& json, float& target, const std::string& path);
    static Json Write(float value);
};

template <>
struct JsonCodec<double> {
    static std::string TypeName() { return "Double"; }
    static void Read(const Json& json, double& target, const std::string& path);
    static Json Write(double value) { return value; }
};

template <>
struct JsonCodec<std::string> {
    static std::string TypeName() { return "String"; }
    static void Read(const Json& json, std::string& target, const std::string& path);
    static Json Write(const std::string& value) { return value; }
};

// ---------------------------------------------------------------------------------------------
// Containers.

// An absent value: null reads as none (the member's default), anything else as the value.
template <class T>
struct JsonCodec<std::optional<T>> {
    static std::string TypeName() { return JsonCodec<T>::TypeName(); }
    // Null leaves `target` untouched instead of clearing it. The value is read into a local first,
    // so a failed read does not leave a half-filled optional.
    static void Read(const Json& json, std::optional<T>& target, const std::string& path) {
        if (json.is_null()) return;
        T value{};
        JsonCodec<T>::Read(json, value, path);
        target = std::move(value);
    }
    static Json Write(const std::optional<T>& value) {
        if (!value) return nullptr;
        return JsonCodec<T>::Write(*value);
    }
};

// NOTE: a null element fails the read: a list has no default to keep for it, and a hole in a
// list of level records would only fail later, far from the text that caused it.
template <class T>
struct JsonCodec<std::vector<T>> {
    // Nests with the element type: a vector of vectors of std::int32_t gives "List<List<Int32>>".
    static std::string TypeName() { return "List<" + JsonCodec<T>::TypeName() + ">"; }
    static void Read(const Json& json, std::vector<T>& target, const std::string& path) {
        if (!json.is_array()) {
            Detail::Fail("Cannot deserialize the JSON " + Detail::JsonKindName(json) +
                             " into type '" + TypeName() + "' because the type requires a JSON array",
                         path);
        }
        // Filled aside and moved in at the end, so the text replaces the old list instead of
        // adding to it, and one bad element leaves `target` unchanged.
        std::vector<T> values;
        values.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            const std::string elementPath = Detail::IndexPath(path, i);
            // Checked before the element's codec runs, because some codecs, such as the one for
            // std::optional, would accept a null.
            if (json[i].is_null()) Detail::Fail("A list element is null", elementPath);
            T value{};
            JsonCodec<T>::Read(json[i], value, elementPath);
            values.push_back(std::move(value));
        }
        target = std::move(values);
    }
    static Json Write(const std::vector<T>& values) {
        // Starts as an array so that an empty vector gives [] and not null, which Read would
        // refuse.
        Json json = Json::array();
        for (const T& value : values) json.push_back(JsonCodec<T>::Write(value));
        return json;
    }
};

// A map from text to a value; a member whose value is null is left out.
template <class T>
struct JsonCodec<std::map<std::string, T>> {
    static std::string TypeName() { return "Dictionary<String, " + JsonCodec<T>::TypeName() + ">"; }
    // Keys are kept exactly as spelled, so "a" and "A" are two entries. The result replaces the
    // old map whole: a key whose value is null is gone afterwards, even if `target` held it
    // before.
    static void Read(const Json& json, std::map<std::string, T>& target, const std::string& path) {
        if (!json.is_object()) {
            Detail::Fail("Cannot deserialize the JSON " + Detail::JsonKindName(json) +
                             " into type '" + TypeName() + "' because the type requires a JSON object",
                         path);
        }
        std::map<std::string, T> values;
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (it.value().is_null()) continue;
            T value{};
            JsonCodec<T>::Read(it.value(), value, Detail::JoinPath(path, it.key()));
            values[it.key()] = std::move(value);
        }
        target = std::move(values);
    }
    // Members come out sorted by key, the order of std::map, not in the order of the text they
    // were read from.
    static Json Write(const std::map<std::string, T>& values) {
        Json json = Json::object();
        for (const auto& [key, value] : values) json[key] = JsonCodec<T>::Write(value);
        return json;
    }
};

// Asks only for Read and TypeName, not Write. Constraining a template with it turns a missing
// codec into an unmet constraint at the call.
template <class T>
concept JsonReadable = requires(const Json& json, T& target, const std::string& path) {
    JsonCodec<T>::Read(json, target, path);
    JsonCodec<T>::TypeName();
};

}  // namespace Vorn::Configs

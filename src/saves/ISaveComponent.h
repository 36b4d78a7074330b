// The mark of a save record class.
#pragma once

namespace Vorn::Saves {

// A save record: a plain class with a constructor without arguments, written as a JSON
// object by its to_json/from_json pair (found by argument-dependent lookup, for
// nlohmann::ordered_json to keep declaration order, or for nlohmann::json, which writes the
// members sorted). Enumerations are written as their names (NLOHMANN_JSON_SERIALIZE_ENUM).
// A record is only written or read once its class is declared in a SaveComponentTable.
// NOTE: a record handed to the saver is serialized on a worker thread; never change it after
// it was returned from Serialize().
class ISaveComponent {
public:
    virtual ~ISaveComponent() = default;
};

}  // namespace Vorn::Saves

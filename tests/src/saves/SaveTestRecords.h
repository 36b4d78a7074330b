// Save records and helpers shared by the save module's tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/saves/SaveComponentAttribute.h"
#include "src/saves/SaveModel.h"

namespace Vorn::Saves::Testing {

enum class Mood { Calm, Angry };
NLOHMANN_JSON_SERIALIZE_ENUM(Mood, {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}})

struct TestLevelSave : ISaveComponent {
    std::int32_t Level = 1;
    Mood mood = Mood::Calm;
    friend void to_json(SaveDocument& j, const TestLevelSave& s) { j = {{"Level", s.Level}, {"mood", s.mood}}; }
    friend void from_json(const SaveDocument& j, TestLevelSave& s) {
        s.Level = j.value("Level", 1);
        if (j.contains("mood")) j.at("mood").get_to(s.mood);
    }
};

struct TestAccount {
    std::string currency;
    double amount = 0;
    std::int64_t spent = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(TestAccount, currency, amount, spent)
};

// Written through nlohmann::json (not ordered), as a record author may do.
struct TestWalletSave : ISaveComponent {
    std::vector<TestAccount> accounts;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(TestWalletSave, accounts)
};

struct TestAdsSave : ISaveComponent {
    bool ShouldDisable = false;
    std::string note = "none";
    friend void to_json(SaveDocument& j, const TestAdsSave& s) {
        j = {{"ShouldDisable", s.ShouldDisable}, {"note", s.note}};
    }
    friend void from_json(const SaveDocument& j, TestAdsSave& s) {
        s.ShouldDisable = j.at("ShouldDisable").get<bool>();
        if (j.contains("note")) s.note = j.at("note").get<std::string>();
    }
};

// Never declared in any table.
struct UndeclaredSave : ISaveComponent {
    int value = 0;
    friend void to_json(SaveDocument& j, const UndeclaredSave& s) { j = {{"value", s.value}}; }
    friend void from_json(const SaveDocument& j, UndeclaredSave& s) { s.value = j.at("value").get<int>(); }
};

// A table with the three records under the program's names.
inline void DeclareTestRecords(SaveComponentTable& table) {
    table.Declare<TestLevelSave>({"LevelSave"});
    table.Declare<TestWalletSave>({"Wallet"});
    table.Declare<TestAdsSave>({"Ads"});
}

inline std::shared_ptr<TestLevelSave> Level(int level) {
    auto s = std::make_shared<TestLevelSave>();
    s->Level = level;
    return s;
}
inline std::shared_ptr<TestWalletSave> Wallet(std::string currency, double amount, std::int64_t spent) {
    auto s = std::make_shared<TestWalletSave>();
    s->accounts.push_back({std::move(currency), amount, spent});
    return s;
}
inline std::shared_ptr<TestAdsSave> Ads(bool disable) {
    auto s = std::make_shared<TestAdsSave>();
    s->ShouldDisable = disable;
    return s;
}

// The program's table knows the test records in every test of this executable (re-declaring
// them is harmless once the table is in use).
inline const bool kTestRecordsDeclared = (DeclareTestRecords(SaveComponentTable::Global()), true);

// 2023-11-14T22:13:20.123Z
inline Eng::UtcTime SomeTime() {
    return Eng::UtcTime(std::chrono::milliseconds(1'700'000'000'123));
}

}  // namespace Vorn::Saves::Testing

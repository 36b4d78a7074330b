// Saveables that record what the saver does to them, for the save module's tests.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "src/saves/ISaveable.h"
#include "src/saves/SaveableComponent.h"
#include "tests/src/saves/SaveTestRecords.h"

namespace Vorn::Saves::Testing {

using CallLog = std::vector<std::string>;

// Stands in for saveable objects so that tests can see and steer what the saver does with them.
// The recording template appends its name and the called method to a log that several instances
// can share, which makes the order across objects visible, and its public fields set what it
// returns or how it fails. The two services below instead keep small real state and request a save
// whenever a command changes it.
template <class T>
class RecordingSaveable : public ISaveableOf<T> {
public:
    RecordingSaveable(std::string name, std::shared_ptr<CallLog> log) : name_(std::move(name)), log_(std::move(log)) {}

    void PrepareInitial() override { log_->push_back(name_ + ".PrepareInitial"); }
    void OnPostLoad(SaveTimeSpan since, Eng::UtcTime now) override {
        log_->push_back(name_ + ".OnPostLoad");
        timeSinceSave = since;
        postLoadNow = now;
    }
    // Returns a copy, so changing toSave later does not alter a save already made. The call is
    // logged even when null is returned.
    std::shared_ptr<T> Serialize() override {
        log_->push_back(name_ + ".Serialize");
        return returnNull ? nullptr : std::make_shared<T>(toSave);
    }
    // Logs before it may throw, so a refused record still shows up as a call, while received stays
    // empty.
    void Deserialize(const T& save, Eng::UtcTime lastSaveTime) override {
        log_->push_back(name_ + ".Deserialize");
        if (failDeserialize) throw std::runtime_error("record refused");
        received = save;
        receivedSaveTime = lastSaveTime;
    }

    T toSave;
    bool returnNull = false;
    bool failDeserialize = false;
    std::optional<T> received;
    Eng::UtcTime receivedSaveTime{};
    SaveTimeSpan timeSinceSave{};
    Eng::UtcTime postLoadNow{};

private:
    std::string name_;
    std::shared_ptr<CallLog> log_;
};

// A service in the style of the level provider: its level survives restarts.
class TestLevelService : public SaveableComponent<TestLevelSave> {
public:
    explicit TestLevelService(Eng::Injector& injector) : SaveableComponent(injector) {}

    int level() const { return level_; }
    // The state changes before the save is requested, so a save made from this request holds the
    // new level.
    void MoveTo(int level) {
        level_ = level;
        ScheduleSave();
    }
    std::shared_ptr<TestLevelSave> Serialize() override { return Level(level_); }
    void Deserialize(const TestLevelSave& save, Eng::UtcTime) override { level_ = save.Level; }

private:
    int level_ = 0;
};

class TestAdsService : public SaveableComponent<TestAdsSave> {
public:
    explicit TestAdsService(Eng::Injector& injector) : SaveableComponent(injector) {}

    bool disabled() const { return disabled_; }
    int postLoads() const { return postLoads_; }
    void Disable() {
        disabled_ = true;
        ScheduleSave();
    }
    std::shared_ptr<TestAdsSave> Serialize() override { return Ads(disabled_); }
    void Deserialize(const TestAdsSave& save, Eng::UtcTime) override { disabled_ = save.ShouldDisable; }
    // Counts calls, so tests can tell one load from several.
    void OnPostLoad(SaveTimeSpan, Eng::UtcTime) override { ++postLoads_; }

private:
    bool disabled_ = false;
    int postLoads_ = 0;
};

}  // namespace Vorn::Saves::Testing

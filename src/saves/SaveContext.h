// What blocks saving, and the switch that adds and lifts a block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

namespace Vorn::Saves {

enum class SaveBlockingContext : std::int32_t { Initial = 0, Tutorial = 1, Reloading = 2, Debug = 3 };
enum class SaveBehaviour : std::int32_t { SaveDisabled = 0, SaveEnabled = 1 };

std::string ToString(SaveBlockingContext context);

class ISaveContext {
public:
    virtual ~ISaveContext() = default;
    // In the order the blocks were added; a context may be listed more than once.
    virtual const std::vector<SaveBlockingContext>& SaveBlockers() const = 0;
    virtual bool IsBlocked() const = 0;
    virtual void ApplyBehaviour(SaveBehaviour saveBehaviour, SaveBlockingContext context) = 0;
};

// Starts blocked by Initial, which the start sequence lifts once the save was applied.
// Main thread.
class SaveContext : public ISaveContext {
public:
    const std::vector<SaveBlockingContext>& SaveBlockers() const override { return blockers_; }
    bool IsBlocked() const override { return !blockers_.empty(); }
    // SaveDisabled adds one block of `context`; SaveEnabled removes one, and logs an error
    // when `context` was not blocking. Other values do nothing.
    void ApplyBehaviour(SaveBehaviour saveBehaviour, SaveBlockingContext context) override;

private:
    std::vector<SaveBlockingContext> blockers_{SaveBlockingContext::Initial};
};

}  // namespace Vorn::Saves

template <>
struct Eng::EnumNames<Vorn::Saves::SaveBlockingContext> {
    static constexpr std::pair<Vorn::Saves::SaveBlockingContext, std::string_view> kNames[] = {
        {Vorn::Saves::SaveBlockingContext::Initial, "Initial"},
        {Vorn::Saves::SaveBlockingContext::Tutorial, "Tutorial"},
        {Vorn::Saves::SaveBlockingContext::Reloading, "Reloading"},
        {Vorn::Saves::SaveBlockingContext::Debug, "Debug"}};
};

template <>
struct Eng::EnumNames<Vorn::Saves::SaveBehaviour> {
    static constexpr std::pair<Vorn::Saves::SaveBehaviour, std::string_view> kNames[] = {
        {Vorn::Saves::SaveBehaviour::SaveDisabled, "SaveDisabled"},
        {Vorn::Saves::SaveBehaviour::SaveEnabled, "SaveEnabled"}};
};

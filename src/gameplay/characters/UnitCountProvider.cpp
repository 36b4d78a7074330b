// The unit count store.
#include "src/gameplay/characters/UnitCountProvider.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Characters {

namespace {

// Counts are 32-bit; a crowd grown past that by gates stays at the largest count rather than
// wrapping to a negative one.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

UnitCountProvider::UnitCountProvider(Eng::Injector& injector)
    : levelProvider_(injector.Resolve<LevelBased::ILevelProvider>()),
      levelConfigs_(injector.TryResolve<LevelBased::LevelBasedConfigs>()),
      bus_(injector.Resolve<Eng::SignalBus>()) {}

UnitCountProvider::~UnitCountProvider() { Dispose(); }

// The handler captures a raw this, so the subscription must not outlive the store; the destructor
// calls Dispose for that.
void UnitCountProvider::Initialize() {
    readyToken_ = bus_->Subscribe<LevelBased::LevelReadyToStart>([this] { ResetForCurrentLevel(); });
}

void UnitCountProvider::Dispose() {
    if (readyToken_) bus_->TryUnsubscribe(readyToken_);
    // Clearing the token lets Dispose run again from the destructor without a second unsubscribe.
    readyToken_ = {};
}

void UnitCountProvider::ResetForCurrentLevel() {
    const auto level = levelProvider_->CurrentLevel();
    if (!level) throw std::logic_error("The unit counts cannot be reset: there is no current level");
    const std::int32_t initial = level->Config().InitialUnits;
    // Both crowds start equal, and the amount listeners are not told of the reset.
    counts_ = {initial, initial};
    hasCounts_ = true;
}

std::size_t UnitCountProvider::IndexOf(CharacterType type) const {
    if (!hasCounts_) throw std::logic_error("There are no unit counts before the first level is ready");
    const auto index = static_cast<std::size_t>(type);
    if (index >= counts_.size()) throw std::invalid_argument("Unknown character type " + std::to_string(index));
    return index;
}

void UnitCountProvider::Take(const CharacterPtr& character, std::int32_t amount) {
    std::int32_t& count = counts_[IndexOf(character->Type())];
    // With a count of 5, an amount of 8 takes 5 and -3 takes 0. The max keeps the upper bound from
    // falling below 0 when Add has left a negative count, since clamp needs ordered bounds.
    const std::int32_t taken = std::clamp(amount, 0, std::max(count, 0));
    count -= taken;
    // Announced after the count is stored, so a listener that calls GetByType reads the new value.
    onAmountChanged_(character, -taken);
}

void UnitCountProvider::Add(const CharacterPtr& character, std::int32_t amount) {
    std::int32_t& count = counts_[IndexOf(character->Type())];
    // Summed in 64 bits so that it cannot overflow: 2147483640 plus 10 is held at 2147483647.
    const std::int32_t after = Saturated(static_cast<std::int64_t>(count) + amount);
    // What listeners get is the change that really happened, 7 in that example rather than 10.
    const std::int32_t applied = Saturated(static_cast<std::int64_t>(after) - count);
    count = after;
    onAmountChanged_(character, applied);
}

void UnitCountProvider::TakeAllFor(const CharacterPtr& character) {
    std::int32_t& count = counts_[IndexOf(character->Type())];
    const std::int32_t previous = count;
    count = 0;
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    onAmountChanged_(character, Saturated(-static_cast<std::int64_t>(previous)));
}

std::int32_t UnitCountProvider::GetByType(CharacterType type) const {
    return counts_[IndexOf(type)];
}

void UnitCountProvider::CleanUp() {
    // hasCounts_ stays as it was, so after a level GetByType returns 0 instead of throwing.
    counts_ = {0, 0};
}

}  // namespace Halvren::Mobrush::Characters

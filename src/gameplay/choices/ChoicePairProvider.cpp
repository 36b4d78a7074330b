// The player's pairs.
#include "src/gameplay/choices/ChoicePairProvider.h"

#include <stdexcept>

#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Choices {

// Draws random pairs in the number the current level's config sets. The held list is refilled
// through the LevelStarted subscription, while callers of the create methods get pairs that are
// not stored here. Destruction also disposes, since the subscribed handler captures this object.
ChoicePairProvider::ChoicePairProvider(Eng::Injector& injector)
    : factory_(injector.Resolve<RandomChoiceFactory>()),
      levelProvider_(injector.Resolve<LevelBased::ILevelProvider>()),
      bus_(injector.Resolve<Eng::SignalBus>()) {}

ChoicePairProvider::~ChoicePairProvider() { Dispose(); }

void ChoicePairProvider::Initialize() {
    startedToken_ = bus_->Subscribe<LevelBased::LevelStarted>([this] { InitChoicePairs(); });
}

void ChoicePairProvider::Dispose() {
    if (startedToken_) bus_->TryUnsubscribe(startedToken_);
    // Clearing the token makes a second Dispose, such as the destructor's, do nothing.
    startedToken_ = {};
}

std::vector<ChoicePair> ChoicePairProvider::CreateChoicePairs() {
    const std::int32_t count = GetChoicePairsCount();
    std::vector<ChoicePair> pairs;
    if (count > 0) pairs.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) pairs.push_back(CreateChoicePair());
    return pairs;
}

ChoicePair ChoicePairProvider::CreateChoicePair() {
    // Separate statements fix the draw order; as two constructor arguments the calls could run in
    // either order.
    ChoicePtr positive = factory_->CreatePositive();
    ChoicePtr negative = factory_->CreateNegative();
    return ChoicePair(std::move(positive), std::move(negative));
}

// The new list is complete before the assignment, so a throw while drawing leaves the old one in
// place.
void ChoicePairProvider::InitChoicePairs() { choicePairs_ = CreateChoicePairs(); }

std::int32_t ChoicePairProvider::GetChoicePairsCount() const {
    const auto level = levelProvider_->CurrentLevel();
    if (!level) throw std::logic_error("There is no current level to take the number of choice pairs from");
    return level->Config().ChoicePairs;
}

}  // namespace Halvren::Mobrush::Choices

// The bot's decision.
#include "src/gameplay/choices/ChooseGenerator.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Random.h"

namespace Halvren::Mobrush::Choices {

namespace {

// Picks the bot's positive and negative choice from fresh random candidates. Each candidate side
// gets a number for its worth, each side is sorted from worst to best, and a roll against the
// level's difficulty decides which half of the order to draw from. Crowd counts and difficulty are
// read anew during each decision, so the result follows the state of play. Arithmetic runs in 64
// bits and is clamped here to the 32-bit estimate.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Sorts pointers into the estimations, so no shared pointer is copied until the order is settled.
// The estimations must outlive the call, and the member pointer selects which side is compared and
// returned.
std::vector<ChoicePtr> SortedBy(const std::vector<EstimatedChoicePair>& estimations,
                                const EstimatedChoice EstimatedChoicePair::*side) {
    std::vector<const EstimatedChoice*> order;
    order.reserve(estimations.size());
    for (const auto& pair : estimations) order.push_back(&(pair.*side));
    std::stable_sort(order.begin(), order.end(),
                     [](const EstimatedChoice* a, const EstimatedChoice* b) { return a->Estimation < b->Estimation; });
    std::vector<ChoicePtr> sorted;
    sorted.reserve(order.size());
    for (const EstimatedChoice* e : order) sorted.push_back(e->Choice);
    return sorted;
}

}  // namespace

ChooseGenerator::ChooseGenerator(Eng::Injector& injector)
    : pairs_(injector.Resolve<IChoicePairProvider>()),
      counts_(injector.Resolve<Characters::IUnitCountProvider>()),
      levelProvider_(injector.Resolve<LevelBased::ILevelProvider>()) {}

ChoicePair ChooseGenerator::Generate() {
    const std::vector<EstimatedChoicePair> estimations = GetChoicesEstimations(pairs_->CreateChoicePairs());
    // Named locals keep the positive pick first. Each pick takes two random draws, so swapping
    // these lines would change the outcome for the same random sequence.
    ChoicePtr positive = GetPositiveChoice(estimations);
    ChoicePtr negative = GetNegativeChoice(estimations);
    return ChoicePair(std::move(positive), std::move(negative));
}

std::vector<EstimatedChoicePair> ChooseGenerator::GetChoicesEstimations(const std::vector<ChoicePair>& pairs) const {
    std::vector<EstimatedChoicePair> estimations;
    estimations.reserve(pairs.size());
    for (const ChoicePair& pair : pairs) {
        EstimatedChoice negative{pair.NegativeChoice(), EstimateNegative(*pair.NegativeChoice())};
        EstimatedChoice positive{pair.PositiveChoice(), EstimatePositive(*pair.PositiveChoice())};
        estimations.emplace_back(std::move(positive), std::move(negative));
    }
    return estimations;
}

std::vector<ChoicePtr> ChooseGenerator::GetSortedByPositive(const std::vector<EstimatedChoicePair>& estimations) const {
    return SortedBy(estimations, &EstimatedChoicePair::PositiveChoice);
}

std::vector<ChoicePtr> ChooseGenerator::GetSortedByNegative(const std::vector<EstimatedChoicePair>& estimations) const {
    return SortedBy(estimations, &EstimatedChoicePair::NegativeChoice);
}

ChoicePtr ChooseGenerator::GetPositiveChoice(const std::vector<EstimatedChoicePair>& estimations) const {
    return GetChoice(GetSortedByPositive(estimations));
}

ChoicePtr ChooseGenerator::GetNegativeChoice(const std::vector<EstimatedChoicePair>& estimations) const {
    return GetChoice(GetSortedByNegative(estimations));
}

ChoicePtr ChooseGenerator::GetChoice(const std::vector<ChoicePtr>& choices) const {
    const std::int32_t index = GetIndex(static_cast<std::int32_t>(choices.size()));
    // With no candidates GetIndex returns 0, which this check turns into an exception instead of a
    // read past the end.
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size())
        throw std::out_of_range("The bot has no candidate choice to pick (" + std::to_string(choices.size()) +
                                " candidates)");
    return choices[static_cast<std::size_t>(index)];
}

// With count 5, half is 2: the better picks are indexes 2 to 4 and the worse ones 0 and 1.
// Difficulty 3 takes the better half on rolls 0 to 3, four times in ten; 9 or more always takes
// it, and a negative difficulty never does. A single candidate gives index 0 either way.
std::int32_t ChooseGenerator::GetIndex(std::int32_t count) const {
    const std::int32_t difficulty = GetDifficulty();
    const std::int32_t roll = Eng::Random::Range(0, 10);
    const std::int32_t half = count / 2;
    return roll <= difficulty ? Eng::Random::Range(half, count) : Eng::Random::Range(0, half);
}

std::int32_t ChooseGenerator::GetDifficulty() const {
    const auto level = levelProvider_->CurrentLevel();
    if (!level) throw std::logic_error("There is no current level to take the bot's difficulty from");
    return level->Config().Difficulty;
}

std::int32_t ChooseGenerator::EstimatePositive(const Choice& choice) const {
    if (choice.Operation() == Operation::Plus) return choice.Number();
    // Widened before multiplying: 50000 units times 50000 is 2500000000, which Saturated lowers to
    // 2147483647 instead of overflowing.
    const std::int64_t bot = counts_->GetByType(CharacterType::Bot);
    return Saturated(bot * choice.Number());
}

std::int32_t ChooseGenerator::EstimateNegative(const Choice& choice) const {
    return choice.Operation() == Operation::Subtract ? EstimateSubtractOperation(choice)
                                                     : EstimateDivideOperation(choice);
}

std::int32_t ChooseGenerator::EstimateSubtractOperation(const Choice& choice) const {
    const std::int64_t player = counts_->GetByType(CharacterType::Player);
    // Against 30 player units, Subtract 20 is worth 20, while Subtract 30 leaves 0 and so gets the
    // win value, sorting last among the negatives.
    return IsWin(player - choice.Number()) ? kWinEstimation : choice.Number();
}

std::int32_t ChooseGenerator::EstimateDivideOperation(const Choice& choice) const {
    const std::int64_t player = counts_->GetByType(CharacterType::Player);
    // Integer division rounds down, which favours the bot: 10 units divided by 3 leave 3, a loss
    // of 7, and 2 units divided by 3 leave 0, a win.
    const std::int64_t quotient = choice.Number() == 0 ? 0 : player / choice.Number();
    return IsWin(quotient) ? kWinEstimation : Saturated(player - quotient);
}

}  // namespace Halvren::Mobrush::Choices

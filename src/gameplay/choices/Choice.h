// A choice: an operation with a whole number, aimed at one crowd; and a pair of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "src/gameplay/choices/Operation.h"
#include "src/levels/Character.h"

namespace Halvren::Mobrush::Choices {

// Mutable and shared (std::shared_ptr<Choice>) by the panel button, the choice maker and the
// gate that it ends on. The target is Player until a chooser is applied.
//
// NOTE: the accessor's name hides the enumeration inside the class; the type is written with
// its namespace here.
class Choice {
public:
    Choice(Choices::Operation operation, std::int32_t number) : operation_(operation), number_(number) {}

    Choices::Operation Operation() const { return operation_; }
    std::int32_t Number() const { return number_; }
    CharacterType TargetCharacterType() const { return target_; }
    void SetTargetCharacterType(CharacterType target) { target_ = target; }

    bool IsPositive() const { return Choices::IsPositive(operation_); }
    // The chooser for a positive choice, the other crowd for a negative one.
    CharacterType CalculateTargetCharacterType(CharacterType chooser) const;
    // Aims the choice by CalculateTargetCharacterType.
    void SetChooser(CharacterType chooser) { target_ = CalculateTargetCharacterType(chooser); }
    static CharacterType GetOpposite(CharacterType type) { return Opposite(type); }

    // "Operation = Multiply, Number = 2".
    std::string ToString() const;

private:
    Choices::Operation operation_;
    std::int32_t number_;
    CharacterType target_ = CharacterType::Player;
};

using ChoicePtr = std::shared_ptr<Choice>;

// A positive choice and a negative one, fixed when made. Cheap to copy (it shares its
// choices).
class ChoicePair {
public:
    ChoicePair(ChoicePtr positiveChoice, ChoicePtr negativeChoice)
        : positive_(std::move(positiveChoice)), negative_(std::move(negativeChoice)) {}

    const ChoicePtr& PositiveChoice() const { return positive_; }
    const ChoicePtr& NegativeChoice() const { return negative_; }

private:
    ChoicePtr positive_;
    ChoicePtr negative_;
};

// A choice with what it is worth to the bot.
struct EstimatedChoice {
    ChoicePtr Choice;
    std::int32_t Estimation = 0;
};

struct EstimatedChoicePair {
    EstimatedChoicePair(EstimatedChoice positiveChoice, EstimatedChoice negativeChoice)
        : PositiveChoice(std::move(positiveChoice)), NegativeChoice(std::move(negativeChoice)) {}

    EstimatedChoice PositiveChoice;
    EstimatedChoice NegativeChoice;
};

}  // namespace Halvren::Mobrush::Choices

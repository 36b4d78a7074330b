// Which slots of a gate have received a choice.
#pragma once

#include <cstdint>

#include "src/gameplay/choices/Choice.h"

namespace Halvren::Mobrush::Gates {

// One lane of one gate: whether its positive and its negative slot are taken.
struct BoosterState {
    bool IsPositiveSet = false;
    bool IsNegativeSet = false;
};

// A new instance for every gate view (bound per injection). The lane of a choice is the
// bot's when the choice targets the bot, else the player's; its slot is the negative one for
// a negative operation, else the positive one.
class Gate {
public:
    // Its index in the level's gate list; both lanes start empty.
    void Init(std::int32_t id);
    std::int32_t Id() const { return id_; }

    // The choice's slot on the choice's lane is still free.
    bool IsAvailable(const Choices::Choice& choice) const;
    // Takes the choice's slot.
    void UpdateBoosterState(const Choices::Choice& choice);
    BoosterState& GetBoosterState(const Choices::Choice& choice);
    const BoosterState& GetBoosterState(const Choices::Choice& choice) const;
    // Takes all four slots: no choice can be placed here any more.
    void DisableBoosters();

    const BoosterState& PlayerBoosterState() const { return player_; }
    const BoosterState& BotBoosterState() const { return bot_; }

private:
    std::int32_t id_ = 0;
    BoosterState player_;
    BoosterState bot_;
};

}  // namespace Halvren::Mobrush::Gates

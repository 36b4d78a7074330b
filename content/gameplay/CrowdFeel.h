// How a crowd answers what happens to it: swelling with a sparkle when it gains units,
// squeezing with a puff when it loses them, its count label popping, and a cheer when it wins.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/render/PanelPulse.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/UnitCrowd.h"
#include "src/gameplay/characters/CharacterView.h"
#include "src/gameplay/characters/IUnitCountProvider.h"

namespace Mobrush::Content::Gameplay {

// On the crowd template beside its CharacterView. It only listens: a change of its crowd's
// count (after the view has spawned or removed units for it, since it subscribes later) and
// the level's start, finish and ending. Nothing it does reaches the count, the units'
// transforms or the game's random source, so the game plays the same with or without it.
//   A gain before the finish    the crowd swells outward, sparks fly, the label pops.
//   A loss before the finish    the crowd squeezes in, a puff of smoke, the label pops.
//   From the finish on           losses are the fight's, one unit at a time, and show with
//                                the units' own splashes; the crowd does not squeeze for them.
//   A count of 0                 the label (the object of labelPop) goes, and comes back with
//                                units: a wiped-out crowd's "0" would sit on the winner's count.
//   LevelEnding                  a crowd with units left (the winner) cheers for cheerSeconds,
//                                about the wait before the level's window opens.
class CrowdFeel : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Halvren::Mobrush::Characters::CharacterView> characterView;
    Eng::Ref<Eng::UnitCrowd> crowd;
    Eng::Ref<Eng::PanelPulse> labelPop;
    Eng::Ref<Eng::ParticleSystem> puff;
    float cheerSeconds = 1.4f;
    Eng::Color sparkColour{1.0f, 0.92f, 0.45f, 1.0f};
    Eng::Color puffColour{0.92f, 0.92f, 0.95f, 0.85f};

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    // The swell (> 0) or squeeze (< 0) a change of `amount` on a crowd of `count` units now
    // shows: stronger for a bigger share of the crowd, within 0.12 to 0.45 either way.
    static float BurstStrength(std::int32_t amount, std::int32_t count);

private:
    void OnAmountChanged(const Halvren::Mobrush::Characters::CharacterPtr& character, std::int32_t amount);
    void OnLevelEnding();
    bool IsMine(const Halvren::Mobrush::Characters::CharacterPtr& character) const;

    std::shared_ptr<Halvren::Mobrush::Characters::IUnitCountProvider> counts_;
    std::shared_ptr<Eng::SignalBus> bus_;
    Halvren::Mobrush::Characters::AmountChangedEvent::Id listener_ = 0;
    Eng::SignalToken startedToken_, finishToken_, endingToken_;
    bool fighting_ = false;
};

}  // namespace Mobrush::Content::Gameplay

// The panel of choice pairs shown while a level runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "engine/di/Container.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "src/gameplay/choices/IChoicePairProvider.h"
#include "src/gameplay/panel/ChoicePanelAnimator.h"
#include "src/gameplay/panel/ChoicePairView.h"
#include "src/levels/ILevelProvider.h"

namespace Halvren::Mobrush::Panel {

// In the game window (it must start after LevelStarted made the level's pairs). When it
// starts it shows one card per pair of the level, side by side by `horizontalLayoutGroup`;
// while the stored flag "TutorialWatched" is false it shows one fresh pair instead. A card
// whose two buttons are used is replaced: the layout is switched off for good, the used card
// drops away and the two visible cards end on the left and right spots (two new cards after
// the tutorial's single one). New cards appear at `spawnPoint` with fresh pairs.
class ChoicesPanelView : public Eng::Component, public Eng::IInjectable {
public:
    // The stored flag the tutorial sets once it was watched.
    static constexpr const char* kTutorialWatchedKey = "TutorialWatched";

    // Set in the template.
    Eng::Ref<ChoicePanelAnimator> choicePanelAnimator;
    Eng::Ref<Eng::HorizontalLayoutGroup> horizontalLayoutGroup;
    // The registered path of the pair card template.
    std::string choicePairTemplate;
    Eng::Ref<Eng::Transform> spawnPoint;

    void Inject(Eng::Injector& injector) override;
    void Start() override;

    void CreateChoicePairViews();
    void CreateOneChoicePairView();
    bool IsTutorial() const;
    void MoveChoicePair(ChoicePairView& pair);
    void CreateLeftChoice(ChoicePairView& pair, std::size_t index);
    void CreateRightChoice(ChoicePairView& pair);
    void CreateTwoChoices(ChoicePairView& pair, std::size_t index);
    // A new card under the panel at the spawn point, not yet listed or given a pair.
    ChoicePairView& CreateChoicePairView();
    // Lists the card at `index`, hears when it is used, and gives it a fresh pair.
    void InsertNewChoice(std::size_t index, ChoicePairView& view);
    // -1 when the card is not on the panel.
    int GetPairIndex(const ChoicePairView& pair) const;

    std::vector<Eng::Ref<ChoicePairView>> ChoicePairViews;

private:
    // A card under the panel (placed by the layout), initialised and listed at the end.
    void AddCard(const Choices::ChoicePair& pair);
    ChoicePairView& Instantiate();
    void Listen(ChoicePairView& view);

    std::shared_ptr<LevelBased::ILevelProvider> levelProvider_;  // held, not read
    std::shared_ptr<Choices::IChoicePairProvider> pairs_;
    // The container outlives every scene object.
    Eng::Container* container_ = nullptr;
};

}  // namespace Halvren::Mobrush::Panel

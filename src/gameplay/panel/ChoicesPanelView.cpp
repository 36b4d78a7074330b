// The choice panel.
#include "src/gameplay/panel/ChoicesPanelView.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/di/Instantiation.h"
#include "src/sounds/StoredPreferenceValue.h"

namespace Halvren::Mobrush::Panel {

// Keeps the choice cards on the panel and replaces one when it is used up. Start fills
// ChoicePairViews, and each listed card reports its use through the handler added by Listen, which
// leads to MoveChoicePair. That method picks one of three replacements by the used card's place in
// the list; each makes its new cards, hands the motion to the animator and then updates the list.
// Inject must come first, since the pair provider and the container are used without a check.
void ChoicesPanelView::Inject(Eng::Injector& injector) {
    levelProvider_ = injector.TryResolve<LevelBased::ILevelProvider>();
    pairs_ = injector.Resolve<Choices::IChoicePairProvider>();
    container_ = &injector.container();
}

void ChoicesPanelView::Start() {
    if (IsTutorial())
        CreateOneChoicePairView();
    else
        CreateChoicePairViews();
}

// A flag that was never stored reads as the default false, so a first run counts as the tutorial.
bool ChoicesPanelView::IsTutorial() const {
    return !Vorn::Sound::StoredPreferenceValue<bool>(kTutorialWatchedKey, false).Value();
}

void ChoicesPanelView::CreateChoicePairViews() {
    for (const Choices::ChoicePair& pair : pairs_->GetChoicePairs()) AddCard(pair);
}

void ChoicesPanelView::CreateOneChoicePairView() { AddCard(pairs_->CreateChoicePair()); }

void ChoicesPanelView::AddCard(const Choices::ChoicePair& pair) {
    ChoicePairView& view = Instantiate();
    view.Init(pair);
    Listen(view);
    ChoicePairViews.emplace_back(view);
}

ChoicePairView& ChoicesPanelView::Instantiate() {
    const Eng::Template* card = Eng::Templates::Find(choicePairTemplate);
    if (!card) throw std::logic_error("The pair template '" + choicePairTemplate + "' of the choice panel is not registered");
    Eng::GameObject& made = Eng::InstantiateInjected(*container_, *card, &transform());
    ChoicePairView* view = made.GetComponent<ChoicePairView>();
    if (!view) {
        // The object was already made under the panel, so it is removed before the throw;
        // otherwise an unlisted card would stay there.
        Eng::Destroy(made);
        throw std::runtime_error("The pair template '" + choicePairTemplate + "' has no ChoicePairView");
    }
    return *view;
}

void ChoicesPanelView::Listen(ChoicePairView& view) {
    // The panel is looked up at each call, so a card that reports after the panel is gone has no
    // effect.
    view.OnPairUsed().Add([self = Eng::Ref<ChoicesPanelView>(this)](ChoicePairView& used) {
        if (auto* panel = self.Get()) panel->MoveChoicePair(used);
    });
}

void ChoicesPanelView::MoveChoicePair(ChoicePairView& pair) {
    // An active layout would place the cards in its own row and work against the animated moves.
    if (auto* layout = horizontalLayoutGroup.Get()) layout->SetEnabled(false);
    const int index = GetPairIndex(pair);
    if (index < 0) return;
    // With cards [A, B], using B keeps A and adds one card; using A keeps B and adds one card; a
    // lone card leaves nothing to keep, so two are made.
    if (index != 0)
        CreateRightChoice(pair);
    else if (ChoicePairViews.size() > 1)
        CreateLeftChoice(pair, 0);
    else
        CreateTwoChoices(pair, 0);
}

void ChoicesPanelView::CreateRightChoice(ChoicePairView& pair) {
    ChoicePairView& made = CreateChoicePairView();
    if (auto* animator = choicePanelAnimator.Get(); animator && ChoicePairViews.front())
        animator->MoveTwoChoices(pair, *ChoicePairViews.front(), made);
    // The used card must still be listed, as an index of -1 would erase before the first element;
    // MoveChoicePair has checked this. With B used, [A, B] becomes [A] and then [A, C].
    ChoicePairViews.erase(ChoicePairViews.begin() + GetPairIndex(pair));
    InsertNewChoice(1, made);
}

// Needs at least two listed cards. With A used from [A, B], B goes to the left spot and the new
// card C to the right, while the list becomes [B] and then [C, B]. List order is therefore not
// screen order; with two cards the one that remains goes left whichever index was used.
void ChoicesPanelView::CreateLeftChoice(ChoicePairView& pair, std::size_t index) {
    ChoicePairView& made = CreateChoicePairView();
    if (auto* animator = choicePanelAnimator.Get(); animator && ChoicePairViews.at(1))
        animator->MoveTwoChoices(pair, *ChoicePairViews.at(1), made);
    ChoicePairViews.erase(ChoicePairViews.begin() + static_cast<std::ptrdiff_t>(index));
    InsertNewChoice(index, made);
}

void ChoicesPanelView::CreateTwoChoices(ChoicePairView& pair, std::size_t index) {
    ChoicePairView& left = CreateChoicePairView();
    ChoicePairView& right = CreateChoicePairView();
    if (auto* animator = choicePanelAnimator.Get()) animator->MoveTwoChoices(pair, left, right);
    // The list goes from [A] to empty, then [left], then [left, right].
    ChoicePairViews.erase(ChoicePairViews.begin() + static_cast<std::ptrdiff_t>(index));
    InsertNewChoice(index, left);
    InsertNewChoice(index + 1, right);
}

ChoicePairView& ChoicesPanelView::CreateChoicePairView() {
    ChoicePairView& view = Instantiate();
    if (auto* spawn = spawnPoint.Get()) view.transform().SetPosition(spawn->position());
    return view;
}

void ChoicesPanelView::InsertNewChoice(std::size_t index, ChoicePairView& view) {
    // An index past the end is cut to the size and so appends: 3 in a list of one card becomes 1.
    index = std::min(index, ChoicePairViews.size());
    ChoicePairViews.insert(ChoicePairViews.begin() + static_cast<std::ptrdiff_t>(index), Eng::Ref<ChoicePairView>(view));
    Listen(view);
    view.Init(pairs_->CreateChoicePair());
}

int ChoicesPanelView::GetPairIndex(const ChoicePairView& pair) const {
    // Cards are matched by address, so two cards showing equal pairs are still told apart.
    for (std::size_t i = 0; i < ChoicePairViews.size(); ++i)
        if (ChoicePairViews[i].GetUnchecked() == &pair) return static_cast<int>(i);
    return -1;
}

}  // namespace Halvren::Mobrush::Panel

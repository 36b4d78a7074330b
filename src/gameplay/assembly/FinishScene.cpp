// The finish of a level.
#include "src/gameplay/assembly/FinishScene.h"

#include "engine/core/GameObject.h"
#include "src/gameplay/characters/CharacterTargetMovement.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Assembly {

// Turns a trigger entry into a run in two stages. StartFinishScene finds the crowd view above the
// collider and announces the finish, MoveToTarget sends the crowd to its side's end point, and the
// arrival callback hands it to MoveInsideOther, which aims it at the other crowd. References are
// checked again between the stages, because objects may be destroyed in the meantime.
void FinishScene::Inject(Eng::Injector& injector) {
    levelViews_ = injector.Resolve<ILevelViewProvider>();
    bus_ = injector.Resolve<Eng::SignalBus>();
}

void FinishScene::Start() {
    if (auto* source = triggerSource.Get())
        enterListener_ = source->OnEnter().Add([this](Eng::Collider& other) { StartFinishScene(other); });
}

void FinishScene::OnDestroy() {
    // The listener captures a plain this, so it has to be removed before the component is gone.
    if (auto* source = triggerSource.Get(); source && enterListener_) source->OnEnter().Remove(enterListener_);
    enterListener_ = 0;
}

void FinishScene::StartFinishScene(Eng::Collider& other) {
    auto* view = other.gameObject().GetComponentInParent<Characters::CharacterView>();
    if (!view || !view->character()) return;
    const Eng::Ref<Characters::CharacterView> crowd(view);
    bus_->Fire<LevelBased::LevelFinish>();
    // A LevelFinish handler may have taken the crowd away.
    if (auto* still = crowd.Get()) MoveToTarget(*still);
}

void FinishScene::MoveToTarget(Characters::CharacterView& characterView) {
    const bool isPlayer = CharacterTypeExtension::IsPlayer(characterView.character()->Type());
    auto* end = (isPlayer ? playerTarget : botTarget).Get();
    if (!end) return;
    // Arrival can come after this component was destroyed, so the callback holds a checked
    // reference instead of this.
    characterView.MoveToPoint(*end, [self = Eng::Ref<FinishScene>(this)](Characters::CharacterView& arrived) {
        if (auto* finish = self.Get()) finish->MoveInsideOther(arrived);
    });
}

void FinishScene::MoveInsideOther(Characters::CharacterView& characterView) {
    // The level view is asked for on arrival and not when the trigger fires, so the target is
    // looked up among the crowds present at that moment.
    const Eng::Ref<MobrushLevel> level = levelViews_->Level();
    if (!level) return;
    const bool isPlayer = CharacterTypeExtension::IsPlayer(characterView.character()->Type());
    // The sides are crossed: a player crowd gets the bot's view as its target, and a bot crowd
    // gets the player's.
    auto* other = (isPlayer ? level->Bot() : level->Player()).Get();
    auto* mover = characterView.characterTargetMovement.Get();
    if (!other || !mover) return;
    if (auto* otherRoot = other->root.Get()) mover->EnableMovement(*otherRoot);
}

}  // namespace Halvren::Mobrush::Assembly

// Applying picks.
#include "src/gameplay/makers/ChoiceMaker.h"

#include <stdexcept>

namespace Halvren::Mobrush::Makers {

ChoiceMaker::ChoiceMaker(Eng::Injector& injector, CharacterType chooser)
    : gates_(injector.Resolve<Gates::IGateProvider>()), chooser_(chooser) {}

void ChoiceMaker::MakeChoice(const Choices::ChoicePtr& choice) {
    if (!choice) throw std::invalid_argument("No choice to make");
    // The chooser must be set before the gates see the choice, because the target that results
    // from it picks the lane. This changes the caller's choice object itself.
    choice->SetChooser(chooser_);
    gates_->SetBooster(*choice);
}

}  // namespace Halvren::Mobrush::Makers

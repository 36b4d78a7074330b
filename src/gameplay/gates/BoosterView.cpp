// A booster slot.
#include "src/gameplay/gates/BoosterView.h"

namespace Halvren::Mobrush::Gates {

// The operation and number are stored before the UI is looked up, so a slot without a UI still
// reports the new content through its accessors.
void BoosterView::UpdateBoosterView(Choices::Operation type, std::int32_t number) {
    operation_ = type;
    value_ = number;
    if (auto* ui = boosterUI.Get()) {
        ui->EnableMaterialByOperation(type);
        ui->SetValue(type, number);
        ui->StopAnimation();
        ui->ShowHit();
    }
}

void BoosterView::SetupBoosterView() {
    if (auto* ui = boosterUI.Get()) ui->EnableMaterialByOperation(operation_);
}

}  // namespace Halvren::Mobrush::Gates

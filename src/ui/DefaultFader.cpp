// Immediate fades.
#include "src/ui/DefaultFader.h"

namespace Vorn::Ui {

// Both fades call onFinished before they return; an empty callback is skipped.
void DefaultFader::FadeIn(Finished onFinished) {
    if (onFinished) onFinished();
}

void DefaultFader::FadeOut(Finished onFinished) {
    if (onFinished) onFinished();
}

}  // namespace Vorn::Ui

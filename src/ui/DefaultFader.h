// The fader of a window without animation: it finishes at once.
#pragma once

#include "src/ui/UiFader.h"

namespace Vorn::Ui {

class DefaultFader : public UiFader {
public:
    void FadeIn(Finished onFinished) override;
    void FadeOut(Finished onFinished) override;
};

}  // namespace Vorn::Ui

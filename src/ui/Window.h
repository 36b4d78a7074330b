// The base of every window: its open and close sequence through its fader.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEvent.h"
#include "src/ui/IWindowOptions.h"
#include "src/ui/UiElement.h"
#include "src/ui/UiFader.h"

namespace Vorn::Ui {

// Sequence (each step waits for the fader):
//   Show:  activate the object if needed, Opening, fade in, then IsHidden = false, Opened,
//          OnWindowOpened().
//   Hide:  IsHidden = true, fade out, then deactivate the object.
//   Close: (nothing for a static window, one already closing or one already destroyed)
//          BeforeClosing(), Closing, fade out, then Closed and destroy the object (if it
//          still exists). So a window's closing steps run once.
// The events run their listeners in the order they were added, over a copy of the list.
// When the window wakes, its fader is the UiFader on its object, or a DefaultFader added to
// it. Everything runs on the main thread.
class Window : public UiElement {
public:
    // Set in the template: a dimming background behind the window even when the caller did
    // not ask for one.
    bool showBackground = false;
    bool ShowBack() const { return showBackground; }

    Eng::UiEvent<>& Opening() { return opening_; }
    Eng::UiEvent<>& Opened() { return opened_; }
    Eng::UiEvent<>& Closing() { return closing_; }
    Eng::UiEvent<>& Closed() { return closed_; }

    UiFader* Fader() const { return fader_.Get(); }
    // True from the start of Close (a window that is closing is no longer open).
    bool IsClosing() const { return isClosing_; }

    virtual bool CloseOnBackgroundClick() const { return false; }
    virtual bool TransparentBack() const { return false; }
    virtual bool IsStatic() const { return false; }
    // Asked of the template before the window is made (where it is put).
    virtual bool IsPopup() const { return false; }
    virtual void OnWindowOpened() {}
    virtual void Hide();
    virtual void BeforeClosing() {}
    // This base takes no options: it logs an error and does not show the window.
    virtual void ShowWithOptions(std::shared_ptr<IWindowOptions> options);

    void Show();
    void Close();
    // Sets the window's anchored position to the point of its parent canvas under a world
    // point as the main camera sees it. Nothing without a camera or a canvas.
    void AnchorToPoint(const Eng::Vec3& worldPoint);

    // "name (Type.Name)", the window's text form in log lines.
    std::string Describe() const;

    void Awake() override;

private:
    UiFader* EnsureFader();

    Eng::Ref<UiFader> fader_;
    bool faderChosen_ = false;
    bool isClosing_ = false;
    Eng::UiEvent<> opening_;
    Eng::UiEvent<> opened_;
    Eng::UiEvent<> closing_;
    Eng::UiEvent<> closed_;
};

}  // namespace Vorn::Ui

// Binding the UI builder.
#include "src/ui/UiInstaller.h"

#include "src/ui/UiBuilder.h"

namespace Vorn::Ui {

void UiInstaller::InstallBindings() {
    container().BindInterfacesAndSelfTo<UiBuilder, IWindowsChecker>().AsSingle();
}

}  // namespace Vorn::Ui

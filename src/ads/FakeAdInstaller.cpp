// The placeholder ad provider's module.
#include "src/ads/FakeAdInstaller.h"

#include "src/ads/FakeAdProvider.h"

namespace Halvren::Core::Advertising {

void FakeAdInstaller::InstallBindings() {
    if (container().HasBinding<IAdProvider>()) return;
    container().Bind<IAdProvider>().To<FakeAdProvider>().AsSingle();
}

}  // namespace Halvren::Core::Advertising

// The splash screen service.
#pragma once

#include <functional>

namespace Halvren::Flow {

class ISplash {
public:
    virtual ~ISplash() = default;
    virtual void Init() = 0;
    // `duration` in seconds; `onComplete` when the view says it is done (it may never say).
    virtual void Show(std::function<void()> onComplete, float duration) = 0;
    virtual void Remove(std::function<void()> onComplete, float duration) = 0;
};

}  // namespace Halvren::Flow

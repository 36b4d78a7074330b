// Creates the post-processor a property declaration names.
#pragma once

#include <memory>

#include "src/configs/ConfigPostProcessing.h"

namespace Vorn::Configs {

class PostProcessorsFactory {
public:
    virtual ~PostProcessorsFactory() = default;
    // A new instance on every call; fails with an ArgumentError when the kind is not a
    // post-processor.
    virtual std::unique_ptr<IConfigPostProcessor> Create(const PostProcessorType& postProcessorType);
};

}  // namespace Vorn::Configs

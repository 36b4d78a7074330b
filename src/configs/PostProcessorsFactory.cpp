// Creates the post-processor a property declaration names.
#include "src/configs/PostProcessorsFactory.h"

#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {

// Asks the given kind whether it is a post-processor before requesting an instance from it, so any
// other kind ends in an ArgumentError and CreateInstance is not reached.
std::unique_ptr<IConfigPostProcessor> PostProcessorsFactory::Create(
    const PostProcessorType& postProcessorType) {
    if (!postProcessorType.IsPostProcessor()) {
        throw ArgumentError("Argument should be a subtype of IConfigPostProcessor",
                            "postProcessorType");
    }
    return postProcessorType.CreateInstance();
}

}  // namespace Vorn::Configs

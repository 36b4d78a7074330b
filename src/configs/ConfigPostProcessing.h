// Post-processing of configuration objects: the per-property post-processors and the
// object-wide hook.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

namespace Vorn::Configs {

class Configurable;
class ConfigPropertyInfo;

// Runs after a property was filled. `container` is the configuration object.
class IConfigPostProcessor {
public:
    virtual ~IConfigPostProcessor() = default;
    virtual void Process(Configurable& container, const ConfigPropertyInfo& property) = 0;
};

class EmptyPostProcessor : public IConfigPostProcessor {
public:
    void Process(Configurable&, const ConfigPropertyInfo&) override {}
};

// Implemented by a configuration object that wants one call after all its properties were
// filled and post-processed.
class IPostProcessable {
public:
    virtual ~IPostProcessable() = default;
    virtual void PostProcess() = 0;
};

// The kind of post-processor a declaration names. A kind made from a type that is not an
// IConfigPostProcessor with an argument-less constructor has no way to be created, and the
// factory refuses it.
class PostProcessorType {
public:
    template <class T>
    static PostProcessorType Of(std::string name) {
        PostProcessorType type;
        type.name_ = std::move(name);
        if constexpr (std::is_base_of_v<IConfigPostProcessor, T> &&
                      std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            type.create_ = [] { return std::unique_ptr<IConfigPostProcessor>(std::make_unique<T>()); };
        }
        return type;
    }

    const std::string& Name() const { return name_; }
    bool IsPostProcessor() const { return static_cast<bool>(create_); }
    // Creates a new post-processor; only valid when IsPostProcessor().
    std::unique_ptr<IConfigPostProcessor> CreateInstance() const { return create_(); }

private:
    std::string name_;
    std::function<std::unique_ptr<IConfigPostProcessor>()> create_;
};

inline PostProcessorType EmptyPostProcessorType() {
    return PostProcessorType::Of<EmptyPostProcessor>("Vorn.Configs.EmptyPostProcessor");
}

}  // namespace Vorn::Configs

// Configuration classes in C++ form: per class, its properties in a fixed order, each with
// its declaration, a setter and a JSON parse for its declared type.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/di/TypeName.h"
#include "src/configs/ConfigPropertyAttribute.h"
#include "src/configs/IConfigParser.h"
#include "src/configs/JsonCodec.h"

namespace Vorn::Configs {

class Configurable;

// One public property of a configuration class.
class ConfigPropertyInfo {
public:
    // Parses a text with the given parser and sets the property on the object.
    using ParseAndSet =
        std::function<void(const IConfigParser& parser, Configurable& obj, const std::string& text)>;
    using Getter = std::function<Json(const Configurable& obj)>;

    ConfigPropertyInfo(std::string name, std::string typeName,
                       std::shared_ptr<const ConfigPropertyAttribute> declaration,
                       ParseAndSet parseAndSet, Getter getter)
        : name_(std::move(name)),
          typeName_(std::move(typeName)),
          declaration_(std::move(declaration)),
          parseAndSet_(std::move(parseAndSet)),
          getter_(std::move(getter)) {}

    const std::string& Name() const { return name_; }
    const std::string& TypeName() const { return typeName_; }
    // The declaration, or none for a property that is not filled from configuration.
    const ConfigPropertyAttribute* Declaration() const { return declaration_.get(); }
    // The parse-and-set step of the declared type; empty when the type has no JSON parse.
    const ParseAndSet& ParseAndSetter() const { return parseAndSet_; }
    // The current value as JSON; empty for a property whose type has no codec.
    const Getter& ValueGetter() const { return getter_; }
    // "TypeName Name", the property's text form in error texts.
    std::string ToString() const { return typeName_ + " " + name_; }

private:
    std::string name_;
    std::string typeName_;
    std::shared_ptr<const ConfigPropertyAttribute> declaration_;
    ParseAndSet parseAndSet_;
    Getter getter_;
};

// The description of one configuration class.
class ConfigClassInfo {
public:
    ConfigClassInfo(std::string qualifiedName, std::vector<ConfigPropertyInfo> properties)
        : qualifiedName_(std::move(qualifiedName)), properties_(std::move(properties)) {}

    // "Namespace.Class" with "." between the parts.
    const std::string& QualifiedName() const { return qualifiedName_; }
    // The class's own name without its namespace.
    std::string Name() const { return Eng::ShortTypeName(qualifiedName_); }
    // Every public property, in the class's order.
    const std::vector<ConfigPropertyInfo>& Properties() const { return properties_; }

private:
    std::string qualifiedName_;
    std::vector<ConfigPropertyInfo> properties_;
};

// Base of every configuration object. One instance of each configuration class exists.
class Configurable {
public:
    virtual ~Configurable() = default;
    virtual const ConfigClassInfo& ClassInfo() const = 0;
    // Every property whose type has a codec, by name, in property order.
    Json ToJson() const;
};

// Builds the description of configuration class T (derived from Configurable), property by
// property in the class's order:
//
//   static const ConfigClassInfo info = ConfigClassBuilder<LevelBasedConfigs>("Halvren.LevelBased.LevelBasedConfigs")
//       .Property("LevelsOrder", &LevelBasedConfigs::LevelsOrder, &LevelBasedConfigs::SetLevelsOrder,
//                 ConfigJsonPropertyAttribute("levels_order"))
//       .Build();
template <class T>
class ConfigClassBuilder {
public:
    explicit ConfigClassBuilder(std::string qualifiedName) : qualifiedName_(std::move(qualifiedName)) {}

    // A property with a getter and a setter and the declaration `D` (either kind).
    template <class M, class D>
        requires std::is_base_of_v<ConfigPropertyAttribute, D> && JsonReadable<M>
    ConfigClassBuilder& Property(std::string name, const M& (T::*getter)() const,
                                 void (T::*setter)(M), D declaration) {
        return Add<M>(std::move(name), getter, setter,
                      std::make_shared<const D>(std::move(declaration)));
    }

    // A public property that is not filled from configuration (an injected collaborator, say).
    ConfigClassBuilder& Property(std::string name, std::string typeName) {
        properties_.emplace_back(std::move(name), std::move(typeName), nullptr, nullptr, nullptr);
        return *this;
    }

    ConfigClassInfo Build() { return ConfigClassInfo(qualifiedName_, std::move(properties_)); }

private:
    template <class M>
    ConfigClassBuilder& Add(std::string name, const M& (T::*getter)() const, void (T::*setter)(M),
                            std::shared_ptr<const ConfigPropertyAttribute> declaration) {
        ConfigPropertyInfo::ParseAndSet parseAndSet =
            [setter](const IConfigParser& parser, Configurable& obj, const std::string& text) {
                (static_cast<T&>(obj).*setter)(parser.ParseJson<M>(text));
            };
        ConfigPropertyInfo::Getter get = [getter](const Configurable& obj) {
            return JsonCodec<M>::Write((static_cast<const T&>(obj).*getter)());
        };
        properties_.emplace_back(std::move(name), JsonCodec<M>::TypeName(), std::move(declaration),
                                 std::move(parseAndSet), std::move(get));
        return *this;
    }

    std::string qualifiedName_;
    std::vector<ConfigPropertyInfo> properties_;
};

}  // namespace Vorn::Configs

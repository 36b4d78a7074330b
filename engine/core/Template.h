// Templates: named builders of object trees, registered under resource paths, and
// instantiation with the engine's injection hook.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace Eng {

using TemplateBuilder = std::function<void(GameObject& root)>;

class Template {
public:
    Template(std::string path, TemplateBuilder builder)
        : path_(std::move(path)), builder_(std::move(builder)) {}

    const std::string& path() const { return path_; }
    // The last segment of the path; instances take it as their name.
    std::string name() const;
    // Builds a new detached tree (inactive, not injected).
    std::unique_ptr<GameObject> Build() const;
    // Runs the builder on an object made by the caller, which becomes the template's root:
    // for a root that must live in a chosen scene and be injected before it wakes.
    void BuildInto(GameObject& root) const { builder_(root); }
    // A read-only instance, built once on first use and never activated or injected: for
    // questions asked before instantiation (a window's kind, a row's height).
    const GameObject& Prototype() const;

private:
    std::string path_;
    TemplateBuilder builder_;
    mutable std::unique_ptr<GameObject> prototype_;
};

// Process-wide registry. Registering a path again replaces its builder (and forgets its
// prototype); the Template found before stays valid and builds with the new builder.
class Templates {
public:
    static void Register(const std::string& path, TemplateBuilder builder);
    static const Template* Find(const std::string& path);
    static bool Exists(const std::string& path) { return Find(path) != nullptr; }
    // Paths registered under `folder` ("Levels/Generated"), sorted.
    static std::vector<std::string> List(const std::string& folder);
    static void Unregister(const std::string& path);
};

// Builds the template under `parent` (or as a root of the active scene): the tree is built
// inactive, the engine's object hook runs over it (injection), then it is activated (Awake,
// OnEnable). Under a tree that is not in a loaded scene yet (inside a template or scene
// builder) the hook is left to whoever attaches that tree, so nothing is injected twice.
// When the hook throws, the new tree is destroyed and the error passes on. Throws
// std::runtime_error when the path is not registered.
GameObject& Instantiate(const Template& tpl, Transform* parent = nullptr);
GameObject& Instantiate(const Template& tpl, Transform* parent, const Vec3& position,
                        const Quat& rotation);
GameObject& Instantiate(const std::string& path, Transform* parent = nullptr);

// Attaches a detached tree under `parent` (null: the active scene), runs the object hook
// and activates it, as Instantiate does.
GameObject& InstantiateTree(std::unique_ptr<GameObject> root, GameObject* parent);

}  // namespace Eng

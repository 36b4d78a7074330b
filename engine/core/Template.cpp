// Template registry and instantiation.
#include "engine/core/Template.h"

#include <map>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace Eng {

namespace {
std::map<std::string, std::unique_ptr<Template>>& Registry() {
    static std::map<std::string, std::unique_ptr<Template>> registry;
    return registry;
}
}  // namespace

std::string Template::name() const {
    const auto slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

std::unique_ptr<GameObject> Template::Build() const {
    auto root = GameObject::CreateDetached(name());
    builder_(*root);
    return root;
}

const GameObject& Template::Prototype() const {
    if (!prototype_) prototype_ = Build();
    return *prototype_;
}

void Templates::Register(const std::string& path, TemplateBuilder builder) {
    auto& entry = Registry()[path];
    // A template found before keeps its address: whoever holds it builds the new tree.
    if (entry)
        *entry = Template(path, std::move(builder));
    else
        entry = std::make_unique<Template>(path, std::move(builder));
}

const Template* Templates::Find(const std::string& path) {
    auto it = Registry().find(path);
    return it == Registry().end() ? nullptr : it->second.get();
}

std::vector<std::string> Templates::List(const std::string& folder) {
    std::vector<std::string> out;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const auto& [path, tpl] : Registry())
        if (path.rfind(prefix, 0) == 0) out.push_back(path);
    return out;
}

void Templates::Unregister(const std::string& path) { Registry().erase(path); }

GameObject& InstantiateTree(std::unique_ptr<GameObject> root, GameObject* parent) {
    // Attach inactive so that nothing wakes before the hook has injected every component.
    const bool wasActive = root->activeSelf_;
    root->activeSelf_ = false;
    GameObject& ref = *root;
    if (parent) {
        parent->AdoptChild(std::move(root), parent->children_.size());
    } else {
        Scene& scene = Engine::Current().scenes().EnsureActiveScene();
        scene.AdoptRoot(std::move(root), scene.roots_.size());
    }
    // Under a tree that is still being built (a template or scene builder), whoever attaches
    // that tree runs the hook over all of it: running it here too would inject twice.
    const Scene* scene = ref.scene();
    if (const auto& hook = Engine::Current().objectHook(); hook && scene && scene->isLoaded()) {
        try {
            hook(ref);
        } catch (...) {
            // A tree that could not be injected never wakes up and is not left behind.
            DestroyImmediate(ref);
            throw;
        }
    }
    ref.SetActive(wasActive);
    return ref;
}

GameObject& Instantiate(const Template& tpl, Transform* parent) {
    return InstantiateTree(tpl.Build(), parent ? &parent->gameObject() : nullptr);
}

GameObject& Instantiate(const Template& tpl, Transform* parent, const Vec3& position,
                        const Quat& rotation) {
    auto root = tpl.Build();
    GameObject& ref = *root;
    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    // The pose is world space, as given; set it once the parent is known.
    const bool wasActive = root->activeSelf();
    root->SetActive(false);
    InstantiateTree(std::move(root), parentObject);
    ref.transform().SetPositionAndRotation(position, rotation);
    ref.SetActive(wasActive);
    return ref;
}

GameObject& Instantiate(const std::string& path, Transform* parent) {
    const Template* tpl = Templates::Find(path);
    if (!tpl) throw std::runtime_error("Template '" + path + "' is not registered");
    return Instantiate(*tpl, parent);
}

}  // namespace Eng

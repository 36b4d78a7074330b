// Texture records and the cache of textures loaded from resources.
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <atomic>

namespace Eng {

namespace {
// Gives textures a process-wide identity and loads PNG textures once per resource path. Ids come
// from an atomic counter, so textures built on different threads still get distinct ones, while
// new pixels keep the id and raise the version.
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(std::string name, Bitmap bitmap, TextureFilter filter)
    : name_(std::move(name)), bitmap_(std::move(bitmap)), filter_(filter),
      id_(nextTextureId.fetch_add(1)) {}

void Texture::SetBitmap(Bitmap bitmap) {
    bitmap_ = std::move(bitmap);
    ++version_;
}

TexturePtr TextureCache::Get(const std::string& resourcePath) {
    if (auto it = textures_.find(resourcePath); it != textures_.end()) return it->second;
    TexturePtr texture;
    const auto file = Resources::Locate(resourcePath);
    if (!file) {
        Log::Error("<color=red>Sprite not found: " + resourcePath + "</color>");
    } else {
        try {
            texture = std::make_shared<Texture>(resourcePath, Bitmap::LoadPng(*file));
        } catch (const std::exception& e) {
            Log::Error(std::string("<color=red>") + e.what() + "</color>");
        }
    }
    // Failures are stored as null too, so the next request returns early without another lookup or
    // log line until the cache is cleared.
    textures_.emplace(resourcePath, texture);
    return texture;
}

}  // namespace Eng

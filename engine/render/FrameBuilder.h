// Gathers what the open scenes show into a RenderFrame: cameras, the light and atmosphere,
// mesh renderers and units grouped by mesh, blob shadows, glowing panels, particles, world
// texts and the UI of the canvases. Needs no GL.
#pragma once

#include "engine/render/Font.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Eng {

class Camera;
class Graphic;
class Image;
class Text;

// Main thread only. Keeps its buffers between frames, so a steady scene builds without
// allocating.
class FrameBuilder {
public:
    FrameBuilder();
    ~FrameBuilder();

    // Replaces the contents of `frame` with what the scenes show on a target of
    // width x height pixels (normally the screen's size).
    void Build(RenderFrame& frame, int width, int height);

    TextureCache& textures() { return textures_; }
    // The font of a text's font name (empty: the engine's font); null when it cannot be
    // loaded, which is logged once per name.
    Font* FontFor(const std::string& name);

private:
    void CollectMeshes(RenderFrame& frame);
    void CollectUnitsAndShadows(RenderFrame& frame);
    void CollectPanels(RenderFrame& frame);
    void CollectParticles(RenderFrame& frame);
    void CollectWorldTexts(RenderFrame& frame, const Camera* camera);
    void CollectUi(RenderFrame& frame);
    void AddImage(QuadBuilder& out, Image& image);
    void AddText(QuadBuilder& out, Text& text);
    // Text quads carry atlas pixels until the frame is complete: a later text may still
    // grow the atlas. This turns them into texture coordinates.
    void FinishTextCoordinates(std::vector<QuadBatch>& batches);

    TextureCache textures_;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;  // null: failed
    std::unordered_map<std::uint64_t, std::size_t> opaqueIndex_, transparentIndex_, unitIndex_;
};

}  // namespace Eng

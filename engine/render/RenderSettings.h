// What the renderer spends on looks: anti-aliasing, sky and fog, shadows.
#pragma once

namespace Eng {

// Set on the Renderer; takes effect from the next frame. The defaults are the game's look.
struct RenderSettings {
    // Samples per pixel of multisampled drawing; 1 (0) draws without it. Clamped to what the
    // device offers. The frame is resolved into the surface before anyone reads it.
    // kAutomatic: 4 on a GPU, none on a software rasteriser (llvmpipe, SwiftShader), where
    // multisampling doubles the cost of a frame; a tiled phone GPU resolves on chip for little.
    // NOTE: it belongs to the quality level that draws the world at full resolution; a level
    // that scales the world down (QualitySettings) draws without it, whatever this asks.
    static constexpr int kAutomatic = -1;
    int msaaSamples = kAutomatic;
    // The scene's Atmosphere (sky gradient and distance fog); off: clear colour, no fog.
    bool atmosphere = true;
    // Blob shadows of BlobShadow components and units.
    bool blobShadows = true;
};

}  // namespace Eng

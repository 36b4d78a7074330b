// What the renderer spends on looks: anti-aliasing, sky and fog, shadows.
#pragma once

namespace Eng {

// Set on the Renderer; takes effect from the next frame. The defaults are the game's look.
struct RenderSettings {
    // Samples per pixel of multisampled drawing; 1 (or less) draws without it. Clamped to what
    // the device offers. The frame is resolved into the surface before anyone reads it.
    int msaaSamples = 4;
    // The scene's Atmosphere (sky gradient and distance fog); off: clear colour, no fog.
    bool atmosphere = true;
    // Blob shadows of BlobShadow components and units.
    bool blobShadows = true;
};

// The settings of a quality level: 0 the cheapest, 2 the full look.
RenderSettings RenderSettingsForQuality(int level);

}  // namespace Eng

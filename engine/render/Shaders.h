// GLSL ES 3.00 sources of the renderer's programs (the WebGL2 subset).
#pragma once

namespace Eng::Shaders {

// Distance fog shared by the world programs. The vertex works out its depth along the
// camera's view (which interpolates exactly across a triangle of any size, so the ground can be
// two triangles); the fragment turns it into fog: `uFog` is (start, 1 / (end - start),
// strength), a strength of 0 switches it off. The fog colour is the sky's horizon, so far
// things fade into the sky behind them.
#define MOBRUSH_FOG_VERTEX_GLSL                                                      \
    "uniform highp vec3 uCameraPosition;\n"                                          \
    "uniform highp vec3 uCameraForward;\n"                                           \
    "float FogDepth(highp vec3 world) { return dot(world - uCameraPosition, uCameraForward); }\n"
#define MOBRUSH_FOG_GLSL                                                             \
    "uniform vec3 uFogColor;\n"                                                      \
    "uniform highp vec3 uFog;\n"                                                     \
    "float FogAmount(highp float depth) {\n"                                         \
    "    float f = clamp((depth - uFog.x) * uFog.y, 0.0, 1.0);\n"                    \
    "    return f * f * (3.0 - 2.0 * f) * uFog.z;\n"                                 \
    "}\n"

// The scene's light: Lambert from the directional light, and an ambient from the sky above and
// the ground below (tops brighter than undersides).
#define MOBRUSH_LIGHT_GLSL                                                            \
    "uniform vec3 uLightDirection;\n"                                                 \
    "uniform vec3 uLightColor;\n"                                                     \
    "uniform vec3 uAmbient;\n"                                                        \
    "float Diffuse(vec3 n) { return max(dot(n, -uLightDirection), 0.0); }\n"         \
    "vec3 Ambient(vec3 n) { return uAmbient * (0.8 + 0.3 * n.y); }\n"

// Instanced lit meshes: per-vertex position, normal, uv; per-instance model matrix and colour.
inline constexpr const char* kLitVertex = "#version 300 es\n"
    MOBRUSH_FOG_VERTEX_GLSL
    R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
flat out vec4 vColor;
out highp float vFogDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // Inverse-transpose of a rotation-and-scale matrix without its inverse: dividing by the
    // squared axis lengths undoes the scale twice applied.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vColor = aColor;
    vec4 world = model * vec4(aPosition, 1.0);
    vFogDepth = FogDepth(world.xyz);
    // NOTE: bracketed so that each vertex pays two matrix-vector products; left to right the
    // compiler multiplies the two matrices first, for every vertex of every instance.
    gl_Position = uViewProjection * world;
}
)";

// The scene's light, then fog.
inline constexpr const char* kLitFragment = "#version 300 es\n"
    "precision mediump float;\n"
    MOBRUSH_FOG_GLSL
    MOBRUSH_LIGHT_GLSL
    R"(in vec3 vNormal;
flat in vec4 vColor;
in highp float vFogDepth;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 c = vColor.rgb * (Ambient(n) + uLightColor * Diffuse(n));
    fragColor = vec4(mix(c, uFogColor, FogAmount(vFogDepth)), vColor.a);
}
)";

// Crowd units: per-instance rows of a 3 x 4 model matrix and a colour. Units are small on the
// screen and many, and a software rasteriser pays for every value a triangle interpolates: the
// light and fog are worked out per vertex, and the face is two values. The fragment paints two
// eyes on the mesh's +z side from its own coordinates, so the face costs no triangles.
inline constexpr const char* kUnitVertex = "#version 300 es\n"
    MOBRUSH_FOG_VERTEX_GLSL
    MOBRUSH_FOG_GLSL
    MOBRUSH_LIGHT_GLSL
    R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aRow0;
layout(location = 4) in vec4 aRow1;
layout(location = 5) in vec4 aRow2;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vLit;
flat out float vAlpha;
// The mesh's own x and y where it faces forward; elsewhere an x no eye is near, so the eyes
// stop at the sides.
out vec2 vFace;
void main() {
    vec4 p = vec4(aPosition, 1.0);
    vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
    mat3 m = mat3(aRow0.x, aRow1.x, aRow2.x, aRow0.y, aRow1.y, aRow2.y, aRow0.z, aRow1.z, aRow2.z);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
    vec3 c = aColor.rgb * (Ambient(n) + uLightColor * Diffuse(n));
    vLit = mix(c, uFogColor, FogAmount(FogDepth(world)));
    vAlpha = aColor.a;
    vFace = vec2(aNormal.z > 0.2 ? aPosition.x : 8.0, aPosition.y);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// `uEyes`: x the eyes' distance from the middle, y their height, z their radius (mesh units).
inline constexpr const char* kUnitFragment = R"(#version 300 es
precision mediump float;
in vec3 vLit;
flat in float vAlpha;
in vec2 vFace;
uniform vec3 uEyes;
out vec4 fragColor;
void main() {
    vec3 c = vLit;
    vec2 q = vec2(abs(vFace.x) - uEyes.x, vFace.y - uEyes.y);
    float aa = uEyes.z * 0.18;
    float white = 1.0 - smoothstep(uEyes.z - aa, uEyes.z + aa, length(q));
    if (white > 0.0) {
        float pupil = 1.0 - smoothstep(0.55 * uEyes.z - aa, 0.55 * uEyes.z + aa, length(q - vec2(0.0, -0.12 * uEyes.z)));
        c = mix(c, vec3(0.97), white);
        c = mix(c, vec3(0.07, 0.08, 0.13), pupil);
    }
    fragColor = vec4(c, vAlpha);
}
)";

// The sky: one triangle over the whole view at the far plane, drawn after the opaque world
// with the depth test so only the pixels nothing covers pay for it. Each corner carries its
// point on the far plane (affine across the screen, so it interpolates exactly); each pixel's
// view ray picks its colour from the gradient, so the horizon sits where the world's horizon
// is.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform highp mat4 uInverseViewProjection;
out highp vec3 vFar;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vFar = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vFar;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar - uCameraPosition);
    float t = smoothstep(0.0, 0.6, max(dir.y, 0.0));
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(t)), 1.0);
}
)";

// Blob shadows: a corner of [-1, 1]^2 per vertex; per instance the centre with the opacity and
// the half size with the yaw's cosine and sine.
inline constexpr const char* kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreOpacity;
layout(location = 2) in vec4 aSizeYaw;
uniform mat4 uViewProjection;
out vec2 vCorner;
flat out float vOpacity;
void main() {
    vec2 local = aCorner * aSizeYaw.xy;
    vec2 turned = vec2(local.x * aSizeYaw.z + local.y * aSizeYaw.w, local.y * aSizeYaw.z - local.x * aSizeYaw.w);
    // Just above the ground and the stripes painted on it.
    vec3 world = vec3(aCentreOpacity.x + turned.x, aCentreOpacity.y + 0.03, aCentreOpacity.z + turned.y);
    vCorner = aCorner;
    vOpacity = aCentreOpacity.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// No discard and no fog: what the shadow does not darken it blends away, and the depth test
// can then drop the pixels under the bodies before shading them; shadows lie near the camera.
inline constexpr const char* kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
flat in float vOpacity;
uniform vec3 uShadowColor;
out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    float a = max(1.0 - r2, 0.0);
    fragColor = vec4(uShadowColor, a * a * vOpacity);
}
)";

// Glowing panels: a unit quad (corner in xy, uv) per vertex; per instance the model matrix,
// the fill, the rim and (rim width across, glow, flash, rim width up).
inline constexpr const char* kPanelVertex = "#version 300 es\n"
    MOBRUSH_FOG_VERTEX_GLSL
    R"(layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aModel0;
layout(location = 2) in vec4 aModel1;
layout(location = 3) in vec4 aModel2;
layout(location = 4) in vec4 aModel3;
layout(location = 5) in vec4 aFill;
layout(location = 6) in vec4 aRim;
layout(location = 7) in vec4 aParams;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vFill;
out vec4 vRim;
out vec4 vParams;
out highp float vFogDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aCorner, 0.0, 1.0);
    vUv = aCorner + 0.5;
    vFill = aFill;
    vRim = aRim;
    vParams = aParams;
    vFogDepth = FogDepth(world.xyz);
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kPanelFragment = "#version 300 es\n"
    "precision mediump float;\n"
    MOBRUSH_FOG_GLSL
    R"(in vec2 vUv;
in vec4 vFill;
in vec4 vRim;
in vec4 vParams;
in highp float vFogDepth;
out vec4 fragColor;
void main() {
    vec2 e = min(vUv, 1.0 - vUv) / max(vParams.xw, vec2(1e-4));
    float edge = min(e.x, e.y);  // in rim widths from the outer edge
    float aa = fwidth(edge) * 0.75 + 1e-4;
    float rim = 1.0 - smoothstep(1.0 - aa, 1.0 + aa, edge);
    // Light gathers along the rim inside the face, and at the bottom of the face.
    float inner = exp(-max(edge - 1.0, 0.0) * 0.9);
    float glow = vParams.y;
    vec3 face = vFill.rgb * (1.0 + 0.35 * glow) + (vRim.rgb - vFill.rgb) * inner * 0.45;
    face += vec3(0.12) * smoothstep(0.45, 1.0, vUv.y);
    float faceAlpha = vFill.a * (0.8 + 0.35 * (1.0 - vUv.y)) + 0.18 * glow + 0.25 * inner * vFill.a;
    vec3 c = mix(face, vRim.rgb, rim);
    float a = mix(clamp(faceAlpha, 0.0, 1.0), vRim.a, rim);
    float flash = vParams.z;
    c = mix(c, vec3(1.0), flash * 0.85);
    a = mix(a, 1.0, flash * 0.5);
    fragColor = vec4(mix(c, uFogColor, FogAmount(vFogDepth)), a);
}
)";

// Camera-facing particle quads: per-vertex corner, per-instance centre + size and colour.
inline constexpr const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec4 p = uView * vec4(aCentreSize.xyz, 1.0);
    p.xy += aCorner * aCentreSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uProjection * p;
}
)";

inline constexpr const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float r = length(vCorner) * 2.0;
    float a = 1.0 - smoothstep(0.8, 1.0, r);
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Textured triangles for UI and text; a distance-field texture keeps glyph edges sharp at
// any size, and its dilation draws outlines. World labels take the fog; the overlay has none.
inline constexpr const char* kQuadVertex = "#version 300 es\n"
    MOBRUSH_FOG_VERTEX_GLSL
    R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aDilate;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out float vDilate;
out highp float vFogDepth;
void main() {
    vUv = aUv;
    vColor = aColor;
    vDilate = aDilate;
    vFogDepth = FogDepth(aPosition);
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = "#version 300 es\n"
    "precision mediump float;\n"
    MOBRUSH_FOG_GLSL
    R"(in vec2 vUv;
in vec4 vColor;
in float vDilate;
in highp float vFogDepth;
uniform sampler2D uTexture;
uniform int uDistanceField;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uDistanceField == 1) {
        float w = max(fwidth(t.a) * 0.7, 0.001);
        float edge = 0.5 - vDilate;
        float a = smoothstep(edge - w, edge + w, t.a);
        fragColor = vec4(vColor.rgb, vColor.a * a);
    } else {
        fragColor = t * vColor;
    }
    if (fragColor.a <= 0.0) discard;
    float fog = FogAmount(vFogDepth);
    fragColor = vec4(mix(fragColor.rgb, uFogColor, fog), fragColor.a * (1.0 - 0.5 * fog));
}
)";

#undef MOBRUSH_FOG_GLSL
#undef MOBRUSH_FOG_VERTEX_GLSL
#undef MOBRUSH_LIGHT_GLSL

}  // namespace Eng::Shaders

// GLSL ES 3.00 sources of the renderer's programs (the WebGL2 subset).
#pragma once

namespace Eng::Shaders {

// Instanced lit meshes: per-vertex position, normal, uv; per-instance model matrix and colour.
inline constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    // Inverse-transpose of a rotation-and-scale matrix without its inverse: dividing by the
    // squared axis lengths undoes the scale twice applied.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(s2, vec3(1e-8)));
    vColor = aColor;
    // NOTE: bracketed so that each vertex pays two matrix-vector products; left to right the
    // compiler multiplies the two matrices first, for every vertex of every instance.
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

inline constexpr const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    fragColor = vec4(vColor.rgb * (uAmbient + uLightColor * diffuse), vColor.a);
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
// any size.
inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uDistanceField;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    if (uDistanceField == 1) {
        float w = max(fwidth(t.a) * 0.7, 0.001);
        float a = smoothstep(0.5 - w, 0.5 + w, t.a);
        fragColor = vec4(vColor.rgb, vColor.a * a);
    } else {
        fragColor = t * vColor;
    }
    if (fragColor.a <= 0.0) discard;
}
)";

}  // namespace Eng::Shaders

// Gradient noise on the integer lattice: a fixed permutation picks one of eight gradients per
// lattice point; the four surrounding contributions are blended with a quintic fade.
#include "src/sounds/PerlinNoise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Vorn::Sound {

namespace {

// A fixed shuffle of 0..255 (made once with a seeded shuffle); lookups wrap at 256.
constexpr std::array<std::uint8_t, 256> kPermutation = {
     98,   9, 242, 213,  53, 114,  28, 118,  79, 240,  89,  97, 193,  46, 204, 144,
    196,  56,  51, 148, 172, 203, 102, 135,  55,  85,  95, 105, 198, 161, 176, 137,
    207, 122,  66, 149, 227, 211, 124,  36, 111, 170, 133,  49,  14, 106,  34,  68,
     93, 224,  73,  92, 157, 150, 180,  94,  27,  67,   6,  62, 179, 195,  61, 143,
    225, 220,  23, 209, 199, 158,  71, 202, 250,  18,  20, 120,  29, 229, 177, 234,
     12, 245, 226,  50,  47, 116,  82, 233,  52, 128,  44,  48, 152, 197, 194, 139,
    184,  84, 100,  37, 140, 167, 236,  96, 215,  90,  17, 252, 153, 186, 159,  57,
    217, 205, 173,   4, 206,  81,  21,  69, 189,  38,  88,  33,  80,  86, 238,  31,
    115,   3,  58, 255, 129, 104,  41, 138, 154,  40, 127, 109, 232, 168,   1, 178,
    145, 163, 237, 200,  63, 171, 210, 222, 183, 228,  16,  39, 113,  13,  59, 246,
    169,   2, 247,  83, 110, 248, 164, 123, 156, 219,  72,  43, 103, 218,  99,  60,
    254, 121, 101, 112, 175,  32, 155, 185, 249, 146, 134,  22,  77, 231, 151, 214,
     15, 188, 251,  65, 208, 191,  75, 107, 212,  91, 147,  54, 117, 243,   0, 119,
    160, 223, 126, 190, 239,  24,   5, 230,  78, 108, 174,  64,  45, 253, 182, 235,
    192, 241,  74, 162,   8, 136, 244, 221, 132, 125, 216,  19,  10, 130,  76, 165,
     11,  87, 181,   7, 131,  70, 166, 141,  42,  30,  25,  26, 201, 187, 142,  35,
};

std::uint8_t Perm(int i) { return kPermutation[static_cast<std::size_t>(i & 255)]; }

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The dot product of the offset with one of eight unit-length-or-diagonal gradients.
float Grad(std::uint8_t hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int xi = static_cast<int>(static_cast<long long>(fx) & 255);
    const int yi = static_cast<int>(static_cast<long long>(fy) & 255);
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);

    const std::uint8_t aa = Perm(Perm(xi) + yi);
    const std::uint8_t ab = Perm(Perm(xi) + yi + 1);
    const std::uint8_t ba = Perm(Perm(xi + 1) + yi);
    const std::uint8_t bb = Perm(Perm(xi + 1) + yi + 1);

    const float x1 = Grad(aa, dx, dy) + u * (Grad(ba, dx - 1.0f, dy) - Grad(aa, dx, dy));
    const float x2 = Grad(ab, dx, dy - 1.0f) + u * (Grad(bb, dx - 1.0f, dy - 1.0f) - Grad(ab, dx, dy - 1.0f));
    const float n = x1 + v * (x2 - x1);
    // The diagonal gradients reach at most 1 in magnitude on the plane.
    return std::clamp((n + 1.0f) * 0.5f, 0.0f, 1.0f);
}

}  // namespace Vorn::Sound

// stb_perlin's code for the web build: the desktop links Debian's libstb, built from the same
// header, which has no web build.
#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

// The OpenGL ES 3.0 entry points the renderer uses, and the error type for GL failures.
#pragma once

#include <GLES3/gl3.h>

#include <stdexcept>
#include <string>

namespace Eng {

// A GL call or object creation failed (shader compile, framebuffer incomplete...).
class GlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws GlError naming `where` when the GL error flag is set; clears every pending flag.
void CheckGl(const char* where);

}  // namespace Eng

// GL error checks.
#include "engine/render/Gl.h"

#include <cstdio>

namespace Eng {

void CheckGl(const char* where) {
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return;
    // Several flags can be pending; drain them so the next check starts clean.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", first);
    throw GlError(std::string("GL error ") + code + " in " + where);
}

}  // namespace Eng

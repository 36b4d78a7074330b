// A linked GLSL ES 3.00 program with cached uniform locations.
#pragma once

#include "engine/render/Gl.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Eng {

// Needs a current GL context for its whole life. Attribute locations are fixed in the
// shader sources (layout(location = n)), so no binding step is needed.
class ShaderProgram {
public:
    // Throws GlError with the compiler's or linker's log when a stage fails.
    ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    GLuint handle() const { return program_; }

    // -1 when the program has no such uniform (the compiler may drop unused ones).
    GLint Location(const std::string& uniform);
    void Set(const std::string& uniform, int value);
    void Set(const std::string& uniform, float value);
    void Set(const std::string& uniform, const Vec2& value);
    void Set(const std::string& uniform, const Vec3& value);
    void Set(const std::string& uniform, const Vec4& value);
    void Set(const std::string& uniform, const Mat4& value);

private:
    std::string name_;
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace Eng

// Shader compilation and linking.
#include "engine/render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace Eng {

namespace {

// Turns a vertex and a fragment source into one linked GL program, then sets its uniforms by name
// through a cache of locations. A stage that does not compile, or a program that does not link,
// ends in a GlError carrying the driver's log, with the GL objects made so far deleted first.
GLuint Compile(const std::string& name, GLenum stage, std::string_view source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // The length is passed explicitly because a string_view need not end in a NUL.
    const GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint logLength = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
        // The extra byte keeps the buffer non-empty and terminated even when the driver reports a
        // log length of 0.
        std::vector<char> log(static_cast<std::size_t>(logLength) + 1, '\0');
        glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        glDeleteShader(shader);
        throw GlError("Shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                      " does not compile: " + log.data());
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string name, std::string_view vertexSource,
                             std::string_view fragmentSource)
    : name_(std::move(name)) {
    const GLuint vs = Compile(name_, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // A constructor that throws never reaches its destructor, so the vertex shader has to be
    // deleted here.
    try {
        fs = Compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL only marks an attached shader for deletion, and it goes once the program is deleted.
    // Doing this before the status check covers both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint logLength = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &logLength);
        std::vector<char> log(static_cast<std::size_t>(logLength) + 1, '\0');
        glGetProgramInfoLog(program_, logLength, nullptr, log.data());
        glDeleteProgram(program_);
        throw GlError("Shader " + name_ + " does not link: " + log.data());
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_) glDeleteProgram(program_);
}

// A name the program lacks, or one the linker dropped as unused, gives -1. That is cached too, so
// it is looked up once, and GL silently ignores a write to location -1.
GLint ShaderProgram::Location(const std::string& uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(program_, uniform.c_str());
    locations_.emplace(uniform, loc);
    return loc;
}

// glUniform calls write into the program currently in use, so this one must be current before any
// Set.
void ShaderProgram::Set(const std::string& uniform, int value) { glUniform1i(Location(uniform), value); }
void ShaderProgram::Set(const std::string& uniform, float value) { glUniform1f(Location(uniform), value); }
void ShaderProgram::Set(const std::string& uniform, const Vec2& value) {
    glUniform2fv(Location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const std::string& uniform, const Vec3& value) {
    glUniform3fv(Location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const std::string& uniform, const Vec4& value) {
    glUniform4fv(Location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::Set(const std::string& uniform, const Mat4& value) {
    // GL_FALSE means no transpose, as glm already stores matrices by column, the way GL reads
    // them.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace Eng

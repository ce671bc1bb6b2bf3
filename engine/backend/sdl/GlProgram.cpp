/*
 * Compiles and links a vertex and fragment shader pair and sets its uniforms by name. Build must
 * succeed before the other calls are useful, and Use must come before Set, because glUniform*
 * writes to the program in use. Set finds each uniform through Location, which asks GL once per
 * name.
 */
#include "engine/backend/sdl/GlProgram.h"

#include "engine/backend/sdl/GlApi.h"

#include <glm/gtc/type_ptr.hpp>

namespace eng {

namespace {
// Returns a shader the caller must delete, or 0 with the stage and log in error.
unsigned Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GlProgram::~GlProgram() {
    if (id_ != 0) {
        glDeleteProgram(id_);
    }
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) {
        return false;
    }
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; GL frees them once the program is deleted, so the
    // linked program keeps working.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    locations_.clear();
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Location(const char* name) {
    auto it = locations_.find(name);
    if (it != locations_.end()) {
        return it->second;
    }
    // An unknown or optimised-out name gives -1. That is cached too, and glUniform* silently
    // ignores it.
    const int loc = glGetUniformLocation(id_, name);
    locations_.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* name, float v) {
    glUniform1f(Location(name), v);
}
void GlProgram::Set(const char* name, int v) {
    glUniform1i(Location(name), v);
}
void GlProgram::Set(const char* name, const Vec2& v) {
    glUniform2fv(Location(name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const Vec3& v) {
    glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const Vec4& v) {
    glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const Mat4& m) {
    // No transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}

} // namespace eng

/*
 * Turns GLSL text into one linked GL program and hands out its uniform locations. Build() compiles
 * both stages through Compile(), links them, and stores the result in id_ only once everything
 * succeeded. Use() and Uniform() work on whatever id_ then holds, and the destructor deletes it,
 * so a GL context must be current throughout.
 */
#include "src/GlProgram.h"

#include <epoxy/gl.h>

#include <string>

namespace tg {

namespace {

GLuint Compile(GLenum stage, std::string_view defines, const char* source, std::string& error) {
    const std::string head = "#version 330 core\n" + std::string(defines) + "\n";
    const char* parts[2] = {head.c_str(), source};
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The zeroed last byte keeps the text terminated; cutting at the first newline makes the
        // reason a single line.
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        std::string line(log);
        if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
        error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + line;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view defines, const char* vertex, const char* fragment,
                      std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion, so the program keeps them until it is deleted
    // itself.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        std::string line(log);
        if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
        error = "link: " + line;
        glDeleteProgram(p);
        return false;
    }
    // Reached only after a good link: a failed rebuild leaves the previous program in place and
    // usable.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Uniform(const char* name) const {
    return id_ ? glGetUniformLocation(id_, name) : -1;
}

}  // namespace tg

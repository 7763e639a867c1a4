// A linked GLSL program. Ids are GL object names kept as plain integers so this header needs no GL.
#pragma once

#include <string>
#include <string_view>

namespace tg {

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles "#version 330 core", then `defines`, then each source. False with a one-line reason.
    bool Build(std::string_view defines, const char* vertex, const char* fragment, std::string& error);
    void Use() const;
    // -1 when the program has no such active uniform.
    int Uniform(const char* name) const;
    unsigned id() const { return id_; }

  private:
    unsigned id_ = 0;
};

}  // namespace tg

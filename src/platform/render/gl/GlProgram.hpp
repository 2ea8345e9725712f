#pragma once
// One linked shader program. Sources are written once in the GLES 3.0 /
// WebGL2 subset; the version line is chosen at run time.

#include <initializer_list>
#include <string>

#include "platform/render/gl/GlFunctions.hpp"

namespace ff {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Each stage's source is its parts in order, after the version line.
    // Start hands them to the driver (compile and link) without waiting for
    // the result, so a driver that compiles on threads of its own can work
    // while the caller does something else; Complete waits for it and says
    // what failed. Build does both.
    void Start(const GlFunctions& gl, bool gles, std::initializer_list<const char*> vertexParts,
               std::initializer_list<const char*> fragmentParts, const char* name);
    bool Complete(std::string& error);
    bool Build(const GlFunctions& gl, bool gles, std::initializer_list<const char*> vertexParts,
               std::initializer_list<const char*> fragmentParts, const char* name, std::string& error) {
        Start(gl, gles, vertexParts, fragmentParts, name);
        return Complete(error);
    }
    void Use() const { gl_->useProgram(id_); }
    GLint Uniform(const char* name) const { return gl_->getUniformLocation(id_, name); }

  private:
    void DeleteShaders();

    const GlFunctions* gl_ = nullptr;
    GLuint id_ = 0;
    GLuint vertex_ = 0, fragment_ = 0;  // until Complete
    const char* name_ = "";
};

}  // namespace ff

#pragma once
// One linked shader program. Sources are written once in the GLES 3.0 /
// WebGL2 subset; the version line is chosen at run time.

#include <initializer_list>
#include <string>

#include "platform/render/gl/GlFunctions.hpp"

namespace ff {

class GlProgramCache;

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
    // what failed. Build does both. With a cache (on), a program kept from
    // an earlier run is loaded instead of compiled, and one compiled is kept.
    void Start(const GlFunctions& gl, bool gles, std::initializer_list<const char*> vertexParts,
               std::initializer_list<const char*> fragmentParts, const char* name,
               const GlProgramCache* cache = nullptr);
    bool Complete(std::string& error);
    bool Build(const GlFunctions& gl, bool gles, std::initializer_list<const char*> vertexParts,
               std::initializer_list<const char*> fragmentParts, const char* name, std::string& error) {
        Start(gl, gles, vertexParts, fragmentParts, name);
        return Complete(error);
    }
    void Use() const { gl_->useProgram(id_); }
    // Whether Start found the program in its cache.
    bool FromCache() const { return fromCache_; }
    GLint Uniform(const char* name) const { return gl_->getUniformLocation(id_, name); }

  private:
    void DeleteShaders();

    const GlFunctions* gl_ = nullptr;
    GLuint id_ = 0;
    GLuint vertex_ = 0, fragment_ = 0;  // until Complete
    const char* name_ = "";
    const GlProgramCache* cache_ = nullptr;
    std::string cacheKey_;
    bool fromCache_ = false;
};

}  // namespace ff

/*
 * Builds a linked program from source text or takes it from the on-disk cache, with error handling
 * put off until the result is wanted. Start creates the GL objects and, unless the cache delivers,
 * issues compile and link without asking for their status; Complete asks, turns a failure into a
 * message and drops the shader objects. The cache pointer, key and fromCache_ carry the decision
 * from one to the other, so a program compiled here is stored only after it has linked.
 */
#include "platform/render/gl/GlProgram.hpp"

#include <algorithm>
#include <vector>

#include "platform/render/gl/GlProgramCache.hpp"

namespace ff {

namespace {

std::string InfoLog(const GlFunctions& gl, GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        gl.getProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        gl.getShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // Holds at least one zeroed byte, so an object without a log (length 0) yields an empty
    // string. The length GL reports already counts the terminator.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        gl.getProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    } else {
        gl.getShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    }
    return text.data();
}

constexpr size_t kMaxParts = 4;

const char* VersionLine(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Both stages' whole text: what a kept program must have been built from.
std::string ProgramSource(bool gles, std::initializer_list<const char*> vertexParts,
                          std::initializer_list<const char*> fragmentParts) {
    std::string text = VersionLine(gles);
    for (const char* part : vertexParts)
        text += part;
    // The null marks where the vertex stage ends; without it "ab" + "c" and "a" + "bc" would give
    // the same text and so the same cache key.
    text += '\0';
    for (const char* part : fragmentParts)
        text += part;
    return text;
}

GLuint StartShader(const GlFunctions& gl, GLenum type, bool gles, std::initializer_list<const char*> parts) {
    // The version line takes slot 0 because GLSL wants #version ahead of all other code.
    const char* sources[kMaxParts + 1] = {VersionLine(gles)};
    // More parts than room: the shader is left empty and fails to compile.
    const size_t count = parts.size() <= kMaxParts ? parts.size() : 0;
    std::copy_n(parts.begin(), count, sources + 1);
    const GLuint shader = gl.createShader(type);
    // Null lengths tell GL that each string is null-terminated. Two parts make three strings,
    // counting the version line.
    gl.shaderSource(shader, static_cast<GLsizei>(count + 1), sources, nullptr);
    gl.compileShader(shader);
    return shader;
}

bool Compiled(const GlFunctions& gl, GLuint shader) {
    GLint ok = 0;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok != 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (!gl_) return;
    DeleteShaders();
    if (id_) gl_->deleteProgram(id_);
}

// Zeroing the names makes a repeated call harmless, as when the destructor runs after Complete.
void GlProgram::DeleteShaders() {
    if (vertex_) gl_->deleteShader(vertex_);
    if (fragment_) gl_->deleteShader(fragment_);
    vertex_ = fragment_ = 0;
}

void GlProgram::Start(const GlFunctions& gl, bool gles, std::initializer_list<const char*> vertexParts,
                      std::initializer_list<const char*> fragmentParts, const char* name,
                      const GlProgramCache* cache) {
    gl_ = &gl;
    name_ = name;
    // A cache that is off counts as none, so the later checks need only test the pointer.
    cache_ = cache && cache->On() ? cache : nullptr;
    fromCache_ = false;
    id_ = gl.createProgram();
    if (cache_) {
        cacheKey_ = cache_->Key(ProgramSource(gles, vertexParts, fragmentParts));
        fromCache_ = cache_->Load(id_, cacheKey_);
        if (fromCache_) return;
        // A refused binary may leave the program in any state: start afresh.
        gl.deleteProgram(id_);
        id_ = gl.createProgram();
        // Has to be set before the link, since the hint takes effect there; Store relies on it to
        // get a binary.
        gl.programParameteri(id_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    vertex_ = StartShader(gl, GL_VERTEX_SHADER, gles, vertexParts);
    fragment_ = StartShader(gl, GL_FRAGMENT_SHADER, gles, fragmentParts);
    gl.attachShader(id_, vertex_);
    gl.attachShader(id_, fragment_);
    gl.linkProgram(id_);
}

bool GlProgram::Complete(std::string& error) {
    if (!gl_ || !id_) {
        error = std::string(name_) + ": never started";
        return false;
    }
    const GlFunctions& gl = *gl_;
    // Mesa's disk cache can report a compile success for stale source; the link
    // status is the one to trust. The compile logs say more when it failed.
    GLint linked = 0;
    gl.getProgramiv(id_, GL_LINK_STATUS, &linked);
    if (!linked && fromCache_) {
        // A cached program has no shader objects, so there are no compile logs to quote.
        error = std::string(name_) + ": the kept program would not load";
        gl.deleteProgram(id_);
        id_ = 0;
        return false;
    }
    if (!linked) {
        if (!Compiled(gl, vertex_)) {
            error = std::string(name_) + " vertex shader: " + InfoLog(gl, vertex_, false);
        } else if (!Compiled(gl, fragment_)) {
            error = std::string(name_) + " fragment shader: " + InfoLog(gl, fragment_, false);
        } else {
            error = std::string(name_) + " link: " + InfoLog(gl, id_, true);
        }
        DeleteShaders();
        gl.deleteProgram(id_);
        id_ = 0;
        return false;
    }
    // Skipped for a loaded program, whose file is already on disk.
    if (cache_ && !fromCache_) cache_->Store(id_, cacheKey_);
    DeleteShaders();
    return true;
}

}  // namespace ff

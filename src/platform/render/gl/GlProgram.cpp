#include "platform/render/gl/GlProgram.hpp"

#include <algorithm>
#include <vector>

namespace ff {

namespace {

std::string InfoLog(const GlFunctions& gl, GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        gl.getProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        gl.getShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        gl.getProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    } else {
        gl.getShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    }
    return text.data();
}

constexpr size_t kMaxParts = 4;

GLuint Compile(const GlFunctions& gl, GLenum type, bool gles, std::initializer_list<const char*> parts,
               std::string& error) {
    const char* sources[kMaxParts + 1] = {
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n"};
    if (parts.size() > kMaxParts) {
        error = "too many shader parts";
        return 0;
    }
    std::copy(parts.begin(), parts.end(), sources + 1);
    const GLuint shader = gl.createShader(type);
    gl.shaderSource(shader, static_cast<GLsizei>(parts.size() + 1), sources, nullptr);
    gl.compileShader(shader);
    GLint ok = 0;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error =
            (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(gl, shader, false);
        gl.deleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (gl_ && id_) gl_->deleteProgram(id_);
}

bool GlProgram::Build(const GlFunctions& gl, bool gles, std::initializer_list<const char*> vertexParts,
                      std::initializer_list<const char*> fragmentParts, const char* name,
                      std::string& error) {
    gl_ = &gl;
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, gles, vertexParts, error);
    const GLuint fs = vs ? Compile(gl, GL_FRAGMENT_SHADER, gles, fragmentParts, error) : 0;
    if (!vs || !fs) {
        if (vs) gl.deleteShader(vs);
        error = std::string(name) + " " + error;
        return false;
    }
    id_ = gl.createProgram();
    gl.attachShader(id_, vs);
    gl.attachShader(id_, fs);
    gl.linkProgram(id_);
    gl.deleteShader(vs);
    gl.deleteShader(fs);
    // Mesa's disk cache can report a compile success for stale source; the link
    // status is the one to trust.
    GLint linked = 0;
    gl.getProgramiv(id_, GL_LINK_STATUS, &linked);
    if (!linked) {
        error = std::string(name) + " link: " + InfoLog(gl, id_, true);
        gl.deleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

}  // namespace ff

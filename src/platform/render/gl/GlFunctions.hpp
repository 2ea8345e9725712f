/*
 * Two macro lists name each GL function in one row, and GlFunctions expands them into a table of
 * function pointers. Load expands the same lists a second time to fill that table, so the members
 * and the lookups cannot drift apart. The render passes keep a pointer to the table and call GL
 * through it, also in their destructors, so it must outlive them. Load needs the GL context to be
 * current, and has to succeed before a pass is started with the table.
 */
#pragma once
// The GL entry points the renderer uses, loaded at run time from the current
// context through the window's loader (GLX, EGL, the offscreen driver, WebGL2
// alike). Everything in the main list is in both GL 3.3 core and GLES 3.0.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

namespace ff {

// Looks up a GL function of the current context by name; null when it has none.
using GlProcLoader = void* (*)(const char* name);

// Each row holds the pointer type, the member name and the GL symbol, and X is whatever macro the
// user of the list passes in. The row for glClear becomes "PFNGLCLEARPROC clear = nullptr;" in the
// struct and a lookup of the string "glClear" in Load. A new function therefore needs one row and
// no other change. Load tries the rows from top to bottom and stops at the first symbol the loader
// cannot find, so a function that some supported context lacks belongs in the optional list
// instead. Each line but the last must end in a backslash.
#define FF_GL_FUNCTION_LIST(X)                                                              \
    X(PFNGLGETSTRINGPROC, getString, glGetString)                                           \
    X(PFNGLGETINTEGERVPROC, getIntegerv, glGetIntegerv)                                     \
    X(PFNGLGETERRORPROC, getError, glGetError)                                              \
    X(PFNGLVIEWPORTPROC, viewport, glViewport)                                              \
    X(PFNGLCLEARCOLORPROC, clearColor, glClearColor)                                        \
    X(PFNGLCLEARPROC, clear, glClear)                                                       \
    X(PFNGLENABLEPROC, enable, glEnable)                                                    \
    X(PFNGLDISABLEPROC, disable, glDisable)                                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, blendFuncSeparate, glBlendFuncSeparate)                   \
    X(PFNGLDEPTHMASKPROC, depthMask, glDepthMask)                                           \
    X(PFNGLDEPTHFUNCPROC, depthFunc, glDepthFunc)                                           \
    X(PFNGLCULLFACEPROC, cullFace, glCullFace)                                              \
    X(PFNGLFRONTFACEPROC, frontFace, glFrontFace)                                           \
    X(PFNGLPIXELSTOREIPROC, pixelStorei, glPixelStorei)                                     \
    X(PFNGLREADPIXELSPROC, readPixels, glReadPixels)                                        \
    X(PFNGLFINISHPROC, finish, glFinish)                                                    \
    X(PFNGLFLUSHPROC, flush, glFlush)                                                       \
    X(PFNGLGENBUFFERSPROC, genBuffers, glGenBuffers)                                        \
    X(PFNGLDELETEBUFFERSPROC, deleteBuffers, glDeleteBuffers)                               \
    X(PFNGLBINDBUFFERPROC, bindBuffer, glBindBuffer)                                        \
    X(PFNGLBUFFERDATAPROC, bufferData, glBufferData)                                        \
    X(PFNGLBUFFERSUBDATAPROC, bufferSubData, glBufferSubData)                               \
    X(PFNGLGENVERTEXARRAYSPROC, genVertexArrays, glGenVertexArrays)                         \
    X(PFNGLDELETEVERTEXARRAYSPROC, deleteVertexArrays, glDeleteVertexArrays)                \
    X(PFNGLBINDVERTEXARRAYPROC, bindVertexArray, glBindVertexArray)                         \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, enableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, vertexAttribPointer, glVertexAttribPointer)             \
    X(PFNGLVERTEXATTRIBDIVISORPROC, vertexAttribDivisor, glVertexAttribDivisor)             \
    X(PFNGLCREATESHADERPROC, createShader, glCreateShader)                                  \
    X(PFNGLSHADERSOURCEPROC, shaderSource, glShaderSource)                                  \
    X(PFNGLCOMPILESHADERPROC, compileShader, glCompileShader)                               \
    X(PFNGLGETSHADERIVPROC, getShaderiv, glGetShaderiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, getShaderInfoLog, glGetShaderInfoLog)                      \
    X(PFNGLDELETESHADERPROC, deleteShader, glDeleteShader)                                  \
    X(PFNGLCREATEPROGRAMPROC, createProgram, glCreateProgram)                               \
    X(PFNGLATTACHSHADERPROC, attachShader, glAttachShader)                                  \
    X(PFNGLLINKPROGRAMPROC, linkProgram, glLinkProgram)                                     \
    X(PFNGLGETPROGRAMIVPROC, getProgramiv, glGetProgramiv)                                  \
    X(PFNGLGETPROGRAMINFOLOGPROC, getProgramInfoLog, glGetProgramInfoLog)                   \
    X(PFNGLDELETEPROGRAMPROC, deleteProgram, glDeleteProgram)                               \
    X(PFNGLUSEPROGRAMPROC, useProgram, glUseProgram)                                        \
    X(PFNGLGETUNIFORMLOCATIONPROC, getUniformLocation, glGetUniformLocation)                \
    X(PFNGLUNIFORM1IPROC, uniform1i, glUniform1i)                                           \
    X(PFNGLUNIFORM1FPROC, uniform1f, glUniform1f)                                           \
    X(PFNGLUNIFORM2FPROC, uniform2f, glUniform2f)                                           \
    X(PFNGLUNIFORM3FPROC, uniform3f, glUniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, uniform4f, glUniform4f)                                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, uniformMatrix4fv, glUniformMatrix4fv)                      \
    X(PFNGLGENTEXTURESPROC, genTextures, glGenTextures)                                     \
    X(PFNGLDELETETEXTURESPROC, deleteTextures, glDeleteTextures)                            \
    X(PFNGLBINDTEXTUREPROC, bindTexture, glBindTexture)                                     \
    X(PFNGLACTIVETEXTUREPROC, activeTexture, glActiveTexture)                               \
    X(PFNGLTEXIMAGE2DPROC, texImage2D, glTexImage2D)                                        \
    X(PFNGLTEXPARAMETERIPROC, texParameteri, glTexParameteri)                               \
    X(PFNGLDRAWARRAYSPROC, drawArrays, glDrawArrays)                                        \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, drawElementsInstanced, glDrawElementsInstanced)       \
    X(PFNGLGENFRAMEBUFFERSPROC, genFramebuffers, glGenFramebuffers)                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, deleteFramebuffers, glDeleteFramebuffers)                \
    X(PFNGLBINDFRAMEBUFFERPROC, bindFramebuffer, glBindFramebuffer)                         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, framebufferRenderbuffer, glFramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, checkFramebufferStatus, glCheckFramebufferStatus)    \
    X(PFNGLGENRENDERBUFFERSPROC, genRenderbuffers, glGenRenderbuffers)                      \
    X(PFNGLDELETERENDERBUFFERSPROC, deleteRenderbuffers, glDeleteRenderbuffers)             \
    X(PFNGLBINDRENDERBUFFERPROC, bindRenderbuffer, glBindRenderbuffer)                      \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, renderbufferStorageMultisample,              \
      glRenderbufferStorageMultisample)                                                     \
    X(PFNGLBLITFRAMEBUFFERPROC, blitFramebuffer, glBlitFramebuffer)

// Entry points a context may lack (WebGL2 has no program binaries); null then.
#define FF_GL_OPTIONAL_FUNCTION_LIST(X)                                \
    X(PFNGLPROGRAMBINARYPROC, programBinary, glProgramBinary)          \
    X(PFNGLGETPROGRAMBINARYPROC, getProgramBinary, glGetProgramBinary) \
    X(PFNGLPROGRAMPARAMETERIPROC, programParameteri, glProgramParameteri)

// A plain table that owns nothing: copying it copies the pointers, which remain tied to the
// context they were loaded from. Before Load each entry is null and must not be called. When Load
// returns false, the rows ahead of the missing one are filled but the later ones and the optional
// ones were not tried, so the table is not fit for use. When it returns true, the main entries are
// set, while an optional entry may still be null and needs a test before the call.
struct GlFunctions {
// The type is already a pointer type, so no star is needed, and the GL symbol goes unused here
// since only Load looks it up. The null initialiser is what lets a caller tell an absent optional
// function from a present one. The macro is undefined right after use so that it does not leak
// into files that include this header.
#define FF_GL_DECLARE(type, field, name) type field = nullptr;
    // Both lists expand into the same struct, so a member name may occur only once across the two.
    // The declaring macro supplies the semicolon for each row, which is why none follows the list.
    // At a call site optional and main entries look alike; only the list a row stands in tells
    // which ones need a null test.
    FF_GL_FUNCTION_LIST(FF_GL_DECLARE)
    FF_GL_OPTIONAL_FUNCTION_LIST(FF_GL_DECLARE)
#undef FF_GL_DECLARE

    // Fills every entry through `getProc`; on failure names the first missing one.
    bool Load(GlProcLoader getProc, const char** missing);
};

}  // namespace ff

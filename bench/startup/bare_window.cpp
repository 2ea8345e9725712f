// The yardstick for the game's cold start: the least an SDL2 + OpenGL program
// does to show a frame. Opens a window with a GL 3.3 core context (ES 3.0
// where core is missing, like the game), clears it, swaps once and exits.
// Links nothing of the game. Signals its first frame the way the game does
// (one byte to the pipe FF_FIRST_FRAME_FD names, after the swap and a finish).

#include <GL/glcorearb.h>
#include <SDL.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

SDL_GLContext OpenContext(SDL_Window*& window, bool gles) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return nullptr;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    return context;
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = nullptr;
    SDL_GLContext context = OpenContext(window, false);
    if (!context) context = OpenContext(window, true);
    if (!context) {
        std::fprintf(stderr, "bare-window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    const auto clearColor = reinterpret_cast<PFNGLCLEARCOLORPROC>(SDL_GL_GetProcAddress("glClearColor"));
    const auto clear = reinterpret_cast<PFNGLCLEARPROC>(SDL_GL_GetProcAddress("glClear"));
    clearColor(0.45f, 0.62f, 0.82f, 1.0f);
    clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (const char* fd = std::getenv("FF_FIRST_FRAME_FD"); fd && *fd) {
        reinterpret_cast<PFNGLFINISHPROC>(SDL_GL_GetProcAddress("glFinish"))();
        const char byte = 1;
        if (write(std::atoi(fd), &byte, 1) != 1)
            std::fprintf(stderr, "bare-window: cannot signal the first frame\n");
        close(std::atoi(fd));
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

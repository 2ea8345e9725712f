/* The stb implementations the renderer uses, in one unit of our own on the
   desktop and in the browser alike: on the desktop, Debian's libstb would be
   one more shared library for the loader to open and bind at every start. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

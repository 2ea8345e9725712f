/* The stb implementations the renderer uses; the desktop takes them from
   Debian's compiled libstb instead. */
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

/* stb's PNG reader, which only the tests use (to look at the game's
   screenshots); the game's own stb units are in cmake/StbImplementation.c. */
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "app/window_icon.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <cstdio>
#include <limits>

namespace app {

namespace {
// Far beyond any icon; keeps a damaged header from asking for gigabytes.
constexpr int kMaxImageSide = 4096;
}  // namespace

DecodedImage decode_image_rgba(std::span<const unsigned char> file) {
    DecodedImage image;
    if (file.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        image.error = "file too large";
        return image;
    }
    const int length = static_cast<int>(file.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(file.data(), length, &width, &height, &channels) == 0) {
        image.error = stbi_failure_reason();
        return image;
    }
    if (width > kMaxImageSide || height > kMaxImageSide) {
        image.error = "image too large";
        return image;
    }
    stbi_uc* pixels = stbi_load_from_memory(file.data(), length, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        image.error = stbi_failure_reason();
        return image;
    }
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

void set_window_icon(SDL_Window* window) {
    DecodedImage icon = decode_image_rgba(kWindowIconPng);
    if (!icon.error.empty()) {
        std::fprintf(stderr, "Could not decode application icon: %s\n", icon.error.c_str());
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        std::fprintf(stderr, "Could not create application icon: %s\n", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace app

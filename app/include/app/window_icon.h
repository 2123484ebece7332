#pragma once
// The program's window icon: a PNG of our own built into the program (tools/make_window_icon.py
// draws it), decoded when the window is made.

#include <SDL2/SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace app {

// The PNG file as the program carries it.
extern const std::span<const unsigned char> kWindowIconPng;

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width x height pixels, 8 bits each of R, G, B and A
    std::string error;               // the decoder's reason when nothing was decoded
};

// Any image file stb_image reads, converted to RGBA.
DecodedImage decode_image_rgba(std::span<const unsigned char> file);

// Gives the window the icon. A failure prints one line and leaves the window without an icon.
void set_window_icon(SDL_Window* window);

}  // namespace app

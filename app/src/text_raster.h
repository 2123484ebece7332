#pragma once
// Text drawn from the embedded scalable font into an SDL surface, at any pixel height, for the one
// window that has no renderer behind it (the start-up message when the system's box fails).

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace app {

class TextRaster {
public:
    // `pixel_height` from the top of the highest glyph to the bottom of the lowest.
    explicit TextRaster(float pixel_height);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    int line_height() const { return line_height_; }
    int width(std::string_view text) const;
    // The words of `text` in lines no wider than `width` (a word wider than that is broken between
    // its characters, at least one on each line); a newline in the text always starts a line.
    std::vector<std::string> wrap(std::string_view text, int width) const;
    // Draws one line with its top at `y`, blending `colour` (0xRRGGBB) over the pixels of a
    // surface of 32 bits a pixel (others are left as they are).
    void draw(SDL_Surface* surface, int x, int y, std::string_view line, Uint32 colour) const;

private:
    // The bytes of the longest start of `text` no wider than `width`: whole characters, at least one.
    std::size_t fitting_prefix(std::string_view text, int width) const;

    std::unique_ptr<stbtt_fontinfo> font_;
    float scale_ = 0.0f;
    int ascent_ = 0;
    int line_height_ = 0;
};

}  // namespace app

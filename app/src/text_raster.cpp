#include "text_raster.h"

#include "app/ui_font.h"

// Its own copy: ImGui's library carries another, built as static functions too.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// One code point of UTF-8 text, advancing `at`; a broken sequence reads as its first byte.
int next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (length == 1 || at + length > text.size()) {
        ++at;
        return lead;
    }
    int code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return code;
}
}  // namespace

TextRaster::TextRaster(float pixel_height) : font_(std::make_unique<stbtt_fontinfo>()) {
    stbtt_InitFont(font_.get(), kUiFontTtf.data(), stbtt_GetFontOffsetForIndex(kUiFontTtf.data(), 0));
    scale_ = stbtt_ScaleForPixelHeight(font_.get(), pixel_height);
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(font_.get(), &ascent_, &descent, &gap);
    line_height_ = static_cast<int>(std::ceil((ascent_ - descent + gap) * scale_));
    ascent_ = static_cast<int>(std::round(ascent_ * scale_));
}

TextRaster::~TextRaster() = default;

int TextRaster::width(std::string_view text) const {
    float x = 0.0f;
    for (std::size_t at = 0; at < text.size();) {
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(font_.get(), next_code_point(text, at), &advance, &bearing);
        x += advance * scale_;
    }
    return static_cast<int>(std::ceil(x));
}

std::size_t TextRaster::fitting_prefix(std::string_view text, int width) const {
    std::size_t fits = 0;
    for (std::size_t at = 0; at < text.size();) {
        next_code_point(text, at);
        if (fits != 0 && this->width(text.substr(0, at)) > width) {
            break;
        }
        fits = at;
    }
    return fits;
}

std::vector<std::string> TextRaster::wrap(std::string_view text, int width) const {
    std::vector<std::string> lines;
    std::size_t paragraph_start = 0;
    while (paragraph_start <= text.size()) {
        const std::size_t paragraph_end = std::min(text.find('\n', paragraph_start), text.size());
        std::string line;
        for (std::size_t at = paragraph_start; at < paragraph_end;) {
            const std::size_t word_end = std::min(text.find(' ', at), paragraph_end);
            const std::string_view word = text.substr(at, word_end - at);
            const std::string joined = line.empty() ? std::string(word) : line + " " + std::string(word);
            if (!line.empty() && this->width(joined) > width) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = joined;
            }
            // A word wider than a whole line (a long path, say) is broken where the line ends
            // rather than cut off by the window's edge.
            for (std::size_t fits = 0;
                 this->width(line) > width && (fits = fitting_prefix(line, width)) < line.size();) {
                lines.push_back(line.substr(0, fits));
                line.erase(0, fits);
            }
            at = word_end + 1;
        }
        lines.push_back(line);
        paragraph_start = paragraph_end + 1;
    }
    return lines;
}

void TextRaster::draw(SDL_Surface* surface, int x, int y, std::string_view line, Uint32 colour) const {
    SDL_Surface* target = surface;
    if (target->format->BytesPerPixel != 4) {
        return;  // window surfaces are 32 bits a pixel
    }
    if (SDL_MUSTLOCK(target)) {
        SDL_LockSurface(target);
    }
    const SDL_PixelFormat* format = target->format;
    const Uint8 red = (colour >> 16) & 0xFF;
    const Uint8 green = (colour >> 8) & 0xFF;
    const Uint8 blue = colour & 0xFF;
    float pen = static_cast<float>(x);
    for (std::size_t at = 0; at < line.size();) {
        const int code = next_code_point(line, at);
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(font_.get(), code, &advance, &bearing);
        int w = 0;
        int h = 0;
        int left = 0;
        int top = 0;
        const float shift = pen - std::floor(pen);
        unsigned char* glyph =
            stbtt_GetCodepointBitmapSubpixel(font_.get(), scale_, scale_, shift, 0.0f, code, &w, &h, &left, &top);
        const int origin_x = static_cast<int>(std::floor(pen)) + left;
        const int origin_y = y + ascent_ + top;
        for (int row = 0; row < h; ++row) {
            const int py = origin_y + row;
            if (py < 0 || py >= target->h) {
                continue;
            }
            for (int column = 0; column < w; ++column) {
                const int px = origin_x + column;
                const unsigned coverage = glyph[row * w + column];
                if (px < 0 || px >= target->w || coverage == 0) {
                    continue;
                }
                auto* pixel = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + py * target->pitch) + px;
                Uint8 r = 0;
                Uint8 g = 0;
                Uint8 b = 0;
                SDL_GetRGB(*pixel, format, &r, &g, &b);
                const auto mix = [&](Uint8 under, Uint8 over) {
                    return static_cast<Uint8>((over * coverage + under * (255 - coverage) + 127) / 255);
                };
                *pixel = SDL_MapRGB(format, mix(r, red), mix(g, green), mix(b, blue));
            }
        }
        stbtt_FreeBitmap(glyph, nullptr);
        pen += advance * scale_;
    }
    if (SDL_MUSTLOCK(target)) {
        SDL_UnlockSurface(target);
    }
}

}  // namespace app

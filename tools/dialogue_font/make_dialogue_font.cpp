// Draws the dialogue font's atlas from a TrueType font: the printable ASCII characters, each in
// the left six columns of a 12 x 12 cell (two glyphs share one cell of the game's text), cell 0 left
// empty for the space. Writes dialogue_font.bmp (192 x 192, 24-bit) and dialogue_font.json.
//
// make_dialogue_font FONT.ttf OUTPUT_FOLDER
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 192;
constexpr int kCell = 12;
constexpr int kGlyphWidth = 6;
constexpr float kPixelHeight = 11.0f;
constexpr unsigned char kFull = 128;   // coverage drawn bright
constexpr unsigned char kShade = 48;   // coverage drawn as the font's shade
constexpr std::uint8_t kBright = 255;  // R + G + B at least 576
constexpr std::uint8_t kGrey = 128;    // between 192 and 575

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

std::vector<std::uint8_t> bmp(const std::vector<std::uint8_t>& grey) {
    constexpr std::uint32_t kRow = kSide * 3;
    std::vector<std::uint8_t> b{'B', 'M'};
    put32(b, 54 + kRow * kSide);
    put32(b, 0);
    put32(b, 54);
    put32(b, 40);
    put32(b, kSide);
    put32(b, kSide);
    put16(b, 1);
    put16(b, 24);
    put32(b, 0);
    put32(b, kRow * kSide);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, 0);
    put32(b, 0);
    for (int y = kSide - 1; y >= 0; --y) {  // bottom-up rows
        for (int x = 0; x < kSide; ++x) {
            for (int c = 0; c < 3; ++c)
                b.push_back(grey[y * kSide + x]);
        }
    }
    return b;
}

std::string json_string(char c) {
    if (c == '"' || c == '\\')
        return std::string("\"\\") + c + "\"";
    return std::string("\"") + c + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_dialogue_font FONT.ttf OUTPUT_FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> ttf{std::istreambuf_iterator<char>(in), {}};
    stbtt_fontinfo font;
    if (ttf.empty() || !stbtt_InitFont(&font, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        std::fprintf(stderr, "cannot read the font %s\n", argv[1]);
        return 1;
    }
    const float scale = stbtt_ScaleForPixelHeight(&font, kPixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    const int baseline = static_cast<int>(ascent * scale + 0.5f);

    std::vector<std::uint8_t> grey(kSide * kSide, 0);
    std::string glyphs = "{\n    \" \": 0";
    int cell = 1;
    for (char c = '!'; c <= '~'; ++c, ++cell) {
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* coverage = stbtt_GetCodepointBitmap(&font, 0, scale, c, &w, &h, &xoff, &yoff);
        const int left = (cell & 15) * kCell;
        const int top = (cell >> 4) * kCell;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int px = xoff + x;
                const int py = baseline + yoff + y;
                if (px < 0 || px >= kGlyphWidth || py < 0 || py >= kCell)
                    continue;
                const unsigned char v = coverage[y * w + x];
                grey[(top + py) * kSide + left + px] = v >= kFull ? kBright : v >= kShade ? kGrey : 0;
            }
        }
        stbtt_FreeBitmap(coverage, nullptr);
        glyphs += ",\n    " + json_string(c) + ": " + std::to_string(cell);
    }
    glyphs += "\n  }";

    const std::string folder = argv[2];
    const std::vector<std::uint8_t> image = bmp(grey);
    std::ofstream(folder + "/dialogue_font.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    std::ofstream(folder + "/dialogue_font.json")
        << "{\n  \"tile_width\": 12,\n  \"tile_height\": 12,\n  \"atlas\": \"dialogue_font.bmp\",\n  \"glyphs\": "
        << glyphs << "\n}\n";
    return 0;
}

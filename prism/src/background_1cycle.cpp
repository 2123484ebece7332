#include "prism/background.h"

#include "prism/state.h"

#include <algorithm>

namespace Prism {

namespace {

constexpr std::uint8_t kClamp = 2;

// Where the image's lines lie in guest RAM and in TMEM, the same for every strip of one drawing.
struct StripLayout {
    std::uint32_t base;       // first texel of the image
    std::uint32_t xBytes;     // from a line's start to the word holding the first visible texel
    std::uint32_t lineBytes;  // one image line
    std::int32_t lines;       // image lines
    std::int32_t words;       // 64-bit TMEM words per loaded line
    std::uint8_t loadSiz;     // texel size of the loads: 16-bit, or 32-bit for 32-bit images

    std::uint32_t linesFrom(std::uint32_t address, std::int32_t count) const {
        return address + static_cast<std::uint32_t>(count) * lineBytes;
    }
    // The line before `address`, kept in the image's segment the way the microcode forms it.
    std::uint32_t lineAbove(std::uint32_t address) const { return ((base ^ (address - lineBytes)) & 0xFFFFFFu) ^ base; }
    TileDescriptor loadTile(std::int32_t tmem) const {
        TileDescriptor tile;
        tile.siz = loadSiz;
        tile.line = static_cast<std::uint16_t>(words);
        tile.tmem = static_cast<std::uint16_t>(tmem);
        return tile;
    }
};

// The next image line to load and how many lines remain before the image's last one is passed.
struct StripCursor {
    std::uint32_t addr;
    std::int32_t left;
};

// Loads `lines` image lines at `address` of `width` words each through the load tile as it stands.
void loadLinesIntoCurrentTile(RDP& rdp, const StripLayout& layout, std::uint32_t address, std::int32_t lines,
                              std::int32_t width) {
    rdp.setTextureImage(0, layout.loadSiz, static_cast<std::uint16_t>(layout.lineBytes / 2), address);
    const std::int32_t lrt = layout.loadSiz == 3 ? 0 : lines * 4 - 1;
    rdp.loadTile(kBackgroundLoadTile, 0, 0, static_cast<std::uint16_t>((width - 1) << 4),
                 static_cast<std::uint16_t>(lrt));
}

void loadBackgroundLines(RDP& rdp, const StripLayout& layout, std::uint32_t address, std::int32_t lines,
                         std::int32_t tmem, std::int32_t width) {
    rdp.setTile(kBackgroundLoadTile, layout.loadTile(tmem));
    loadLinesIntoCurrentTile(rdp, layout, address, lines, width);
}

// Loads n lines (plus one for bilinear filtering) from the cursor on, going on at the image's top
// when its bottom is passed and loading a line that the span carries past the right edge in two
// pieces; the load tile is left at TMEM 0.
void loadBackgroundStrip(RDP& rdp, const StripLayout& layout, StripCursor& cursor, std::int32_t n, std::int32_t bilerp,
                         bool wrapX) {
    const std::int32_t total = n + bilerp;
    const std::int32_t d = cursor.left - (wrapX ? 1 : 0);
    if (d >= total) {
        loadLinesIntoCurrentTile(rdp, layout, cursor.addr, total, layout.words);
        cursor.addr = layout.linesFrom(cursor.addr, n);
        cursor.left -= n;
        return;
    }
    const std::uint32_t top = layout.base + layout.xBytes;
    const std::int32_t oddLeft = cursor.left & 1;
    if (total > cursor.left) {
        // The lines after the bottom edge, from the top, on an even TMEM row.
        const std::uint32_t from = oddLeft != 0 ? layout.lineAbove(top) : top;
        loadBackgroundLines(rdp, layout, from, total + oddLeft - cursor.left, layout.words * (cursor.left - oddLeft),
                            layout.words);
    }
    if (wrapX) {
        const std::int32_t b = d & 1;
        const auto wr = static_cast<std::int32_t>((layout.lineBytes - layout.xBytes) >> 3);
        const std::int32_t a = layout.words * (b != 0 ? d - 1 : d);
        const std::uint32_t wrapped = b != 0 ? layout.lineAbove(layout.base) : layout.base;
        loadBackgroundLines(rdp, layout, wrapped, b + 1, wr + a, layout.words - wr);
        const std::uint32_t v = layout.linesFrom(cursor.addr, d);
        loadBackgroundLines(rdp, layout, b != 0 ? v - layout.lineBytes : v, b + 1, a, wr);
    }
    if (d <= 0) {
        rdp.setTile(kBackgroundLoadTile, layout.loadTile(0));
    } else {
        loadBackgroundLines(rdp, layout, cursor.addr, d, 0, layout.words);
    }
    const std::int32_t oldLeft = cursor.left;
    cursor.left -= n;
    if (cursor.left <= 0) {
        cursor.left = layout.lines + oldLeft - n;
        cursor.addr = layout.linesFrom(top, n - oldLeft);
    } else {
        cursor.addr = layout.linesFrom(cursor.addr, n);
    }
}

// How far a frame reaches past the image scaled onto it (u10.2).
std::int64_t overhang(std::int64_t frame, std::int64_t image, std::int64_t scale) {
    return std::max<std::int64_t>(0, frame - ((((image << 10) / scale) - 1) & ~std::int64_t{3}));
}

std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

void drawBackground1Cycle(State& state, const Background& bg) {
    RDP& rdp = state.rdp();
    const std::int64_t sw = bg.scaleW != 0 ? bg.scaleW : 1;
    const std::int64_t sh = bg.scaleH != 0 ? bg.scaleH : 1;
    const std::int32_t lines = bg.imageH >> 2;
    if (lines < 1) {
        return;  // no whole image line to draw from
    }

    // The frame cut to the scaled image, then to the scissor (all in quarter pixels).
    const bool flipped = (bg.imageFlip & 1) != 0;
    const std::int64_t overX = overhang(bg.frameW, bg.imageW, sw);
    const std::int64_t fw = bg.frameW - overX;
    const std::int64_t fh = bg.frameH - overhang(bg.frameH, bg.imageH, sh);
    const std::int64_t fx = flipped ? bg.frameX + overX : bg.frameX;
    const SubpixelRect& scissor = rdp.scissor().rect;
    const std::int64_t cutL = std::max<std::int64_t>(0, scissor.ulx - fx);
    const std::int64_t cutT = std::max<std::int64_t>(0, scissor.uly - bg.frameY);
    const std::int64_t cutR = std::max<std::int64_t>(0, fw - scissor.lrx + fx);
    const std::int64_t cutB = std::max<std::int64_t>(0, fh - scissor.lry + bg.frameY);
    const std::int64_t drawW = fw - cutR - cutL;
    const std::int64_t drawH = fh - cutB - cutT;
    if (drawW < 1 || drawH < 1) {
        return;
    }
    const auto drawX = static_cast<std::int32_t>(fx + cutL);
    auto drawY = static_cast<std::int32_t>((bg.frameY + cutT) >> 2);

    std::int32_t bilerp = (state.rsp().objRenderMode() >> 3) & 1;
    if (state.enhancement().fixBilerpMismatch && (rdp.otherMode().high & 0x3000) != 0x2000) {
        bilerp = 0;
    }

    // The first visible texel (u10.5). Passing the right edge continues on the next line. (A
    // zero-wide image has left no frame to draw above, so imageW is not 0 here.)
    const std::int64_t imageW8 = std::int64_t{bg.imageW} * 8;
    const std::int64_t imageH8 = std::int64_t{bg.imageH} * 8;
    std::int64_t ix = bg.imageX + (((flipped ? cutR : cutL) * sw) >> 7);
    std::int64_t iy = bg.imageY + ((cutT * sh) >> 7);
    std::int64_t yo = bg.imageYorig;
    const std::int64_t across = ix / imageW8;
    ix -= across * imageW8;
    iy += 32 * across;
    yo += 32 * across;
    const std::int64_t down = iy / imageH8;
    iy -= down * imageH8;
    yo -= down * imageH8;

    // TMEM layout: how many lines one load holds.
    const std::uint8_t siz = bg.imageSiz & 3;
    const std::int64_t unit = 512 >> siz;  // u10.5 texels per 64-bit word
    const std::int64_t mask = unit - 1;
    const bool wide = siz == 3;
    const std::int64_t span =
        wide ? 0x2800 : std::min(imageW8, ((std::int64_t{bg.frameW} * sw) >> 7) + std::int64_t{32} * bilerp);
    const std::int64_t capacity = wide ? 480 : (bg.imageFmt == 2 ? 256 : 512);
    const bool wrapX = imageW8 <= 32 * bilerp + ((drawW * sw) >> 7) + ix;
    const auto words = static_cast<std::int32_t>((mask + span) / unit + 1);
    const auto rows = static_cast<std::int32_t>(capacity / words - bilerp);
    if (rows < 1) {
        return;  // a loaded line would not fit into TMEM
    }
    const std::int64_t step = (std::int64_t{rows} << 20) / sh;

    // Where the first strip starts: the load it falls in and the line and fraction inside it.
    std::int64_t d = (iy - yo) * 32;
    if (d < 0) {
        d += 1 - sh;
    }
    const std::int64_t d0 = (d / sh) * 1024;
    const std::int64_t q = floorDivide(d0, step);
    const std::int64_t qStep = q * step;
    const std::int64_t r = d0 - (qStep & ~std::int64_t{0x3FF});
    std::int64_t acc = (qStep & 0x3FF) - r + step;
    const std::int64_t tt = (r >> 10) * sh;
    const auto tOff = static_cast<std::int32_t>(tt >> 10);
    auto tFrac = static_cast<std::int16_t>((tt >> 5) & 0x1F);
    std::int64_t first = (yo >> 5) + rows * q + tOff;
    if (first < 0) {
        first += lines;
    } else if (first >= lines) {
        first -= lines;
    }

    const std::uint32_t base = state.rsp().fromSegmentedUnaligned(bg.imagePtr);
    const auto lineBytes = static_cast<std::uint32_t>((imageW8 / unit) << 3);
    const auto xBytes = static_cast<std::uint32_t>((ix / unit) << 3);
    const StripLayout layout{base, xBytes, lineBytes, lines, words, static_cast<std::uint8_t>(wide ? 3 : 2)};
    std::int64_t s0 = ix & mask;
    if (flipped) {
        s0 = -(s0 + ((drawW * sw) >> 7));
    }

    rdp.setTile(kBackgroundLoadTile, layout.loadTile(0));
    TileDescriptor drawTile;
    drawTile.fmt = bg.imageFmt;
    drawTile.siz = siz;
    drawTile.line = static_cast<std::uint16_t>(words);
    drawTile.palette = static_cast<std::uint8_t>(bg.imagePal);
    drawTile.cms = drawTile.cmt = kClamp;
    drawTile.masks = drawTile.maskt = 15;
    rdp.setTile(kBackgroundDrawTile, drawTile);
    const std::uint32_t firstLine = layout.linesFrom(base + xBytes, static_cast<std::int32_t>(first));

    if (state.enhancement().framebufferFastPath) {
        rdp.setTextureImage(0, layout.loadSiz, static_cast<std::uint16_t>(lineBytes / 2), firstLine);
        BackgroundFastPath whole;
        whole.uls = static_cast<std::uint16_t>(s0);
        whole.ult = static_cast<std::uint16_t>(tFrac);
        whole.lrs = static_cast<std::uint16_t>(s0 + bg.imageW);
        whole.lrt = static_cast<std::uint16_t>(tFrac + bg.imageH);
        whole.ulx = drawX;
        whole.uly = static_cast<std::int32_t>((bg.frameY + cutT) & ~std::int64_t{3});
        whole.lrx = static_cast<std::int32_t>(drawX + drawW);
        whole.lry = static_cast<std::int32_t>(whole.uly + drawH);
        whole.s = static_cast<std::int16_t>(s0);
        whole.t = tFrac;
        whole.dsdx = static_cast<std::int16_t>(sw);
        whole.dtdy = static_cast<std::int16_t>(sh);
        if (drawBackgroundFastPath(state, bg, whole)) {
            state.endFastPathGroup();
            return;
        }
    }

    rdp.setTileSize(kBackgroundDrawTile, 0, 0, 0, 0);
    StripCursor cursor{firstLine, static_cast<std::int32_t>(lines - first)};
    auto y = static_cast<std::int32_t>(drawH >> 2);  // screen lines still to draw
    std::int32_t n = rows - tOff;
    while (y > 0) {
        std::int64_t k = acc >> 10;  // screen lines this strip covers
        if (k < 1) {
            cursor.left -= n;
            if (cursor.left < 1) {
                cursor.addr = layout.linesFrom(base + xBytes, -cursor.left);
                cursor.left += lines;
            } else {
                cursor.addr = layout.linesFrom(cursor.addr, n);
            }
        } else {
            acc &= 0x3FF;
            const std::int64_t rest = y - k;
            if (rest < 0) {
                n = static_cast<std::int32_t>(std::min<std::int64_t>(rows, ((rest * sh) >> 10) + n + 1));
                k = y;
            }
            loadBackgroundStrip(rdp, layout, cursor, n, bilerp, wrapX);
            rdp.texRect(drawX, drawY << 2, static_cast<std::int32_t>(drawX + drawW),
                        static_cast<std::int32_t>((drawY + k) << 2), kBackgroundDrawTile, static_cast<std::int16_t>(s0),
                        tFrac, static_cast<std::int16_t>(sw), static_cast<std::int16_t>(sh), false);
            drawY += static_cast<std::int32_t>(k);
            y = static_cast<std::int32_t>(rest);
        }
        acc += step;
        tFrac = 0;
        n = rows;
    }
    state.endFastPathGroup();
}

}  // namespace Prism

#pragma once
// The background record (uObjBg) of the 2D microcodes, read in place from guest RAM, and its
// drawing in one-cycle mode: the image scaled onto the frame, loaded into TMEM strip by strip as the
// microcode loads it, wrapping at the image's right and bottom edges.

#include "prism/guest_records.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace Prism {

class State;

struct Background {
    static constexpr std::uint32_t kBytes = GuestBackground::kSize;

    std::uint16_t imageX = 0;  // u10.5
    std::uint16_t imageW = 0;  // u10.2
    std::int16_t frameX = 0;   // s10.2
    std::uint16_t frameW = 0;  // u10.2
    std::uint16_t imageY = 0;  // u10.5
    std::uint16_t imageH = 0;  // u10.2
    std::int16_t frameY = 0;   // s10.2
    std::uint16_t frameH = 0;  // u10.2
    std::uint32_t imagePtr = 0;
    std::uint16_t imageLoad = 0;
    std::uint8_t imageFmt = 0;
    std::uint8_t imageSiz = 0;  // 0 to 3
    std::uint16_t imagePal = 0;
    std::uint16_t imageFlip = 0;  // bit 0 mirrors horizontally
    std::uint16_t scaleW = 0;     // u5.10; the TMEM width in copy mode
    std::uint16_t scaleH = 0;     // u5.10; the TMEM strip height (u10.2) in copy mode
    std::int32_t imageYorig = 0;  // s20.5

    std::uint16_t tmemH() const { return scaleH; }

    // `at` is the guest address of a whole record.
    static Background read(GuestMemory m, std::uint32_t at) {
        const GuestBackground record{m, at};
        Background bg;
        bg.imageX = record.imageX;
        bg.imageW = record.imageW;
        bg.frameX = record.frameX;
        bg.frameW = record.frameW;
        bg.imageY = record.imageY;
        bg.imageH = record.imageH;
        bg.frameY = record.frameY;
        bg.frameH = record.frameH;
        bg.imagePtr = record.imagePtr;
        bg.imageLoad = record.imageLoad;
        bg.imageFmt = record.imageFmt;
        // The texel size reaches the RDP as a two-bit field: the higher bits of the byte are lost.
        bg.imageSiz = record.imageSiz & 3;
        bg.imagePal = record.imagePal;
        bg.imageFlip = record.imageFlip;
        bg.scaleW = record.scaleW;
        bg.scaleH = record.scaleH;
        bg.imageYorig = record.imageYorig;
        return bg;
    }
};

// The tiles both drawings use, as the microcode does: TMEM is loaded through tile 7, the image is
// drawn through tile 0.
constexpr std::uint8_t kBackgroundLoadTile = 7;
constexpr std::uint8_t kBackgroundDrawTile = 0;

void drawBackground1Cycle(State& state, const Background& bg);

// The whole image as one texture rectangle, taken by both background commands when the option
// "Framebuffer Fast Path" is on and the texture cache replaces the image or a framebuffer holds
// it. The image is loaded once through the load tile (7) over `load`; the rectangle samples tile 0.
struct BackgroundFastPath {
    std::uint16_t uls = 0, ult = 0, lrs = 0, lrt = 0;
    std::int32_t ulx = 0, uly = 0, lrx = 0, lry = 0;  // on screen, quarter pixels
    std::int16_t s = 0, t = 0, dsdx = 0, dtdy = 0;
};
// Opens the fast-path group with the replacement found (none for a framebuffer); true when the
// rectangle was drawn and the strip loads are not needed. The caller closes the group.
bool drawBackgroundFastPath(State& state, const Background& bg, const BackgroundFastPath& path);

}  // namespace Prism

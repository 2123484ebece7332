#pragma once
// The sprite microcode's background record as the game lays it out in guest RAM, for the tests
// that draw backgrounds.

#include "prism/background.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace prism_test {

inline void writeBackgroundRecord(GuestMemory m, std::uint32_t at, const Prism::Background& bg) {
    m.set_u16(at + 0, bg.imageX);
    m.set_u16(at + 2, bg.imageW);
    m.set_s16(at + 4, bg.frameX);
    m.set_u16(at + 6, bg.frameW);
    m.set_u16(at + 8, bg.imageY);
    m.set_u16(at + 10, bg.imageH);
    m.set_s16(at + 12, bg.frameY);
    m.set_u16(at + 14, bg.frameH);
    m.set_u32(at + 16, bg.imagePtr);
    m.set_u16(at + 20, bg.imageLoad);
    m.set_u8(at + 22, bg.imageFmt);
    m.set_u8(at + 23, bg.imageSiz);
    m.set_u16(at + 24, bg.imagePal);
    m.set_u16(at + 26, bg.imageFlip);
    m.set_u16(at + 28, bg.scaleW);
    m.set_u16(at + 30, bg.scaleH);
    m.set_s32(at + 32, bg.imageYorig);
}

}  // namespace prism_test

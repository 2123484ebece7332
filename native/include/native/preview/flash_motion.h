#pragma once
// The flash effect (kind 130) turns an angle, scales itself and hops under gravity once per tick.
// Inside a slice its increment sites answer the value after the share of the tick that has passed
// at the end of the slice, measured from a baseline taken at the start of the tick.

#include "runtime/guest_context.h"

#include <array>
#include <cstdint>

namespace velm::native_preview {

struct FlashMotionRecord {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    std::uint32_t model = 0;
    std::uint64_t registration_serial = 0;
    std::uint64_t animation_serial = 0;
    std::uint64_t generation = 0;
    std::uint64_t tick_index = 0;
    std::uint64_t tick_length = 0;
    std::uint64_t start = 0;
    std::uint64_t continuation = 0;
    float a0 = 0.0f;  // angle: work halfword +0x34
    float b0 = 0.0f;  // work +0x5C
    float c0 = 0.0f;  // work +0x58
    float s0 = 0.0f;  // object scale +0x18
    float v0 = 0.0f;  // vertical speed: work +0x14
    float g0 = 0.0f;  // gravity: work +0x1C
    float y0 = 0.0f;  // object +0xA0
    float y = 0.0f;   // the height last given
    std::uint8_t inactive_at_capture = 0;
    // Work halfword +0x34 as an integer, work +0x5C, +0x58, object +0x18, work +0x14, +0x1C, +0x44,
    // +0xBC, +0xC0.
    std::array<std::uint32_t, 9> change{};
    bool valid = false;
};

struct FlashMotionTables {
    std::array<FlashMotionRecord, 570> records{};
    std::array<std::uint8_t, 570> inactive{};
};
FlashMotionTables& flash_motion_tables();

// 1 when the answer replaces the game's own instruction at the site.
int native_preview_flash_motion(std::uint8_t* rdram, guest_context* regs, std::uint32_t site);
bool native_preview_flash_site(std::uint32_t site);

}  // namespace velm::native_preview

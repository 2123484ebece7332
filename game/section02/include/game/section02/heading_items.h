#pragma once
// The continue screen's eight heading images and the four motions that bring them into place:
// sliding in from the right, two rows settling with a shake, falling with bounces, and hopping in
// from both sides with a squash on landing.

#include "game/function_table.h"
#include "game/section02/addresses.h"
#include "runtime/guest_context.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each step
// takes a0 the item n; the native UI frame runs them between ticks. The hop's set-up
// (velm_s2_menu_801BBFCC) takes a0 the item n too.
#define VELM_SECTION02_HEADING_ITEMS(F, ALIAS)            \
    F(velm_menu_item_fall_bounce_step, 0x801BBCEC, 0x1C4) \
    F(velm_menu_item_slide_in_step, 0x801BBEB0, 0x11C)    \
    F(velm_s2_menu_801BBFCC, 0x801BBFCC, 0x1B0)           \
    F(velm_menu_item_hop_step, 0x801BC17C, 0x344)         \
    F(velm_menu_item_rise_step, 0x801BC4C0, 0x124)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_HEADING_ITEMS)

namespace game::section02 {

// One heading image's motion record; eight of them from 0x801C6488.
struct velm_menu_item : GuestRecord {
    static constexpr std::uint32_t kTable = 0x801C6488;
    static constexpr std::uint32_t kSize = 52;
    static constexpr std::uint32_t kCount = 8;
    velm_menu_item(GuestMemory mem, std::uint32_t n) : GuestRecord(mem, kTable + kSize * n) {}

    GuestField<float> drawn_x{this, 0x00};
    GuestField<float> drawn_y{this, 0x04};
    GuestField<float> scale_x{this, 0x08};
    GuestField<float> scale_y{this, 0x0C};
    GuestField<float> x{this, 0x10};
    GuestField<float> y{this, 0x14};
    GuestField<float> x_speed{this, 0x18};
    // The fall speed, which the game caps at 30.
    static constexpr std::uint32_t kYSpeed = 0x1C;
    GuestField<float> y_speed{this, kYSpeed};
    GuestField<float> acceleration{this, 0x20};
    GuestField<float> target_x{this, 0x24};
    GuestField<float> top_y{this, 0x28};
    // The start tick (kind 0), the delay (kind 1) or the landing count (kind 2).
    GuestField<std::int32_t> ticks{this, 0x2C};
    // The bounce count (kind 0) or the shake phase (kind 3).
    GuestField<std::int32_t> phase{this, 0x30};
};

// The motion kind and the arrival flag of kinds 1 and 2.
constexpr std::uint32_t kHeadingMotionKind = 0x801C647C;
constexpr std::uint32_t kHeadingArrived = 0x801C6480;
// The tick from which the continue screen's panel shows, which each kind's set-up chooses, and
// the screen's tick counter.
constexpr std::uint32_t kContinuePanelTick = 0x801C66F0;
constexpr std::uint32_t kContinueTicks = 0x801C66F4;

enum HeadingMotion : std::int32_t { kFallBounce = 0, kSlideIn = 1, kHop = 2, kRise = 3 };

// The squash of the hop's landing, doubles in the section's data: while falling low, on the first
// two landed ticks and on the three after them.
constexpr std::uint32_t kHopFallSquash = 0x801C54C0;
constexpr std::uint32_t kHopLandingSquash = 0x801C54C8;
constexpr std::uint32_t kHopRecovery = 0x801C54D0;

// The set-up of item n for a motion kind, which also chooses the panel's tick. The game reaches
// these only from the continue screen's set-up, which calls them directly.
void heading_item_setup(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind, std::uint32_t n);
// The step of item n for a motion kind; a kind outside 0..3 moves nothing.
void heading_item_step(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind, std::uint32_t n);

}  // namespace game::section02

#pragma once
// The ending's 3D scene: the camera, an animated backdrop, the showcase object that flies in from
// far away, hovers with the bob while the credits run and leaves at credit line 111, and six cast
// figures that ride with it and react once at credit line 108.

#include "game/function_table.h"
#include "game/section00/resource_manager.h"
#include "game/section02/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_ENDING_SCENE(F, ALIAS)           \
    /* a0 camera record n. */                           \
    F(velm_ending_camera_reset, 0x801C10A0, 0x200)      \
    F(velm_ending_create_backdrop, 0x801C12A0, 0xE0)    \
    F(velm_ending_backdrop_step, 0x801C1380, 0x34)      \
    F(velm_ending_draw_backdrop, 0x801C13B4, 0x6C)      \
    F(velm_ending_create_showcase, 0x801C1420, 0x98)    \
    F(velm_menu_showcase_step, 0x801C14B8, 0x194)       \
    F(velm_menu_draw_showcase_object, 0x801C164C, 0x6C) \
    /* a0 figure n. */                                  \
    F(velm_ending_create_figure, 0x801C16B8, 0x1BC)     \
    /* a0 figure n. */                                  \
    F(velm_ending_figure_step, 0x801C1874, 0x18C)       \
    /* a0 figure n. */                                  \
    F(velm_ending_draw_figure, 0x801C1A00, 0x90)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_ENDING_SCENE)

namespace game::section02 {

// The showcase object, record 10 of the object table, its motion state (0 arriving, 1 hovering,
// 2 leaving) and vertical speed (float).
constexpr std::uint32_t kShowcaseObject = game::section00::objects::record(10);
constexpr std::uint32_t kShowcaseState = 0x801C69E4;
constexpr std::uint32_t kShowcaseSpeed = 0x801C69C8;
// The doubles of its arrival: y = bob + speed x D1 - D2.
constexpr std::uint32_t kShowcaseArrivalScale = 0x801C6340;
constexpr std::uint32_t kShowcaseArrivalDrop = 0x801C6348;
// The six cast figures' reaction flags (words).
constexpr std::uint32_t kFigureReactions = 0x801C6A08;
constexpr std::uint32_t kFigureCount = 6;
// The backdrop, record 100 of the object table; the figures are records 0-5.
constexpr std::uint32_t kBackdropObject = 0x804B6C80;
// Per figure: its ROM items (velm_figure_items, velm_figure_animations), and its offsets from the
// showcase in x and z (floats, 12 bytes apart).
constexpr std::uint32_t kFigureItems = 0x801C4258;
constexpr std::uint32_t kFigureAnimations = 0x801C42A0;
struct velm_figure_items : GuestRecord {
    static constexpr std::uint32_t kSize = 12;
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> model{this, 0x0};
    GuestArrayField<std::uint32_t, 2> sprite_sets{this, 0x4};
};
struct velm_figure_animations : GuestRecord {
    static constexpr std::uint32_t kSize = 8;
    using GuestRecord::GuestRecord;
    GuestArrayField<std::uint32_t, 2> animations{this, 0x0};
};
constexpr std::uint32_t kFigureOffsetX = 0x801C42D0;
constexpr std::uint32_t kFigureOffsetZ = 0x801C42D8;
// The figures' sprite animation scripts.
constexpr std::uint32_t kFigureIdleScript = 0x801C4240;
constexpr std::uint32_t kFigureReactionScript = 0x801C424C;

enum ShowcaseState : std::int32_t { kShowcaseArriving = 0, kShowcaseHovering = 1, kShowcaseLeaving = 2 };

}  // namespace game::section02

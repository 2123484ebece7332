#pragma once
// Sprite animations (part kind 5): a script flips the image an object part shows through a list of
// frames, each held for a number of game ticks; binding the current frame points two RSP segments
// at its pixels and palette, so that the display lists drawn afterwards show it.

#include "game/function_table.h"
#include "game/section00/object_parts.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). The part
// functions take a0 object, a1 slot.
#define VELM_SECTION00_SPRITE_ANIMS(F, ALIAS)                               \
    /* a0 entry. */                                                         \
    F(velm_sprite_anim_clear, 0x80028A6C, 0x14)                             \
    F(velm_sprite_anim_table_reset, 0x80028A80, 0x50)                       \
    /* -> v0 entry index, -1 when the table is full. */                     \
    F(velm_sprite_anim_find_free, 0x80028AD0, 0x7C)                         \
    /* a0 entry -> v0 delay of its current frame. */                        \
    F(velm_sprite_anim_frame_delay, 0x80028B4C, 0x18)                       \
    F(velm_object_part_release_sprite_anim, 0x80028B64, 0x64)               \
    /* a2 script -> v0 entry index, -1 when nothing was started. */         \
    F(velm_object_part_start_sprite_anim, 0x80028BC8, 0xAC)                 \
    F(velm_object_part_sprite_anim_step, 0x80028C74, 0xDC)                  \
    F(velm_object_part_bind_sprite_frame, 0x80028D50, 0x100)                \
    /* -> v0 the end flag, or 5 when the slot holds no sprite animation. */ \
    F(velm_object_part_sprite_anim_ended, 0x80028E50, 0x3C)                 \
    /* a2 mode (0 clear, 1 set, other toggle). */                           \
    F(velm_object_part_set_sprite_anim_once, 0x80028E8C, 0x54)              \
    F(velm_object_part_set_sprite_anim_running, 0x80028EE0, 0x54)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SPRITE_ANIMS)

namespace game::section00 {

inline constexpr PartTable kSpriteAnimTable{"Sprite animation table", 0x80409CB0, 8, 2048, 0x801A99A8, 0};

struct velm_sprite_anim : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> script{this, 0};  // 0: the entry is free
    GuestField<std::uint8_t> delay{this, 4};    // ticks left on the current frame
    GuestField<std::uint8_t> frame{this, 5};
    GuestField<std::uint8_t> flags{this, 6};
};

enum SpriteAnimFlags : std::uint8_t {
    kSpriteRunning = 0x01,
    kSpritePlayOnce = 0x02,
    kSpriteFrameChanged = 0x04,  // in the latest step
    kSpriteEndReached = 0x08,    // in the latest step
};

// The script, part of the object's loaded data.
struct velm_sprite_anim_script : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> frames{this, 0};  // image numbers of resource list 3, ended by 255
    GuestField<std::uint32_t> delays{this, 4};  // one delay byte per frame
    GuestField<std::uint8_t> pixel_segment{this, 8};
    GuestField<std::uint8_t> palette_segment{this, 9};
};

constexpr std::uint8_t kSpriteFramesEnd = 255;

}  // namespace game::section00

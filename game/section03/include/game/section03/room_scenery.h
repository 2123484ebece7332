#pragma once
// A room's scenery: the main model's list of pieces set up as records 1000-1299 of the object
// array (each with its piece model and its animated textures), the room's asset slots, loading and
// releasing the room, the per-tick texture animation and the scenery draw with its distance test.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_ROOM_SCENERY(F, ALIAS)                                                     \
    F(velm_world_load_room, 0x801B952C, 0x1A0)                                                    \
    F(velm_world_release_room, 0x801B96CC, 0x2C)                                                  \
    /* a0 asset list or 0. */                                                                     \
    F(velm_world_load_asset_list, 0x801BBE94, 0xA0)                                               \
    F(velm_world_release_asset_list, 0x801BBF34, 0x5C)                                            \
    /* a0 record. */                                                                              \
    F(velm_scenery_step_record_anims, 0x801BBF90, 0x64)                                           \
    /* a0 record. */                                                                              \
    F(velm_scenery_bind_anim_frames, 0x801BBFF4, 0x14C)                                           \
    /* a0 animated-texture list or 0. */                                                          \
    F(velm_world_setup_scenery_records, 0x801BC140, 0x160)                                        \
    F(velm_world_release_scenery_records, 0x801BC2A0, 0x88)                                       \
    /* a0 first record, a1 end record, a2 squared draw distance, a3 ROM table; stack words 5    \
       the item, 6 the animated-texture list. */ \
    F(velm_world_load_scenery, 0x801BC328, 0x80)                                                  \
    F(velm_world_release_scenery, 0x801BC3A8, 0x28)                                               \
    /* f12 x, f14 y, a2 z (float bits) -> v0 1 within the draw distance. */                       \
    F(velm_scenery_in_draw_distance, 0x801BC3D0, 0x88)                                            \
    F(velm_scenery_step_anims, 0x801BC458, 0x94)                                                  \
    /* a0 pass 0 or 1. */                                                                         \
    F(velm_scenery_draw, 0x801BC4EC, 0x2F0)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_ROOM_SCENERY)

namespace game::section03 {

// The scenery state the section-0 draw code shares while the world runs.
constexpr std::uint32_t kSceneryFirst = 0x800881CC;
constexpr std::uint32_t kSceneryEnd = 0x8008C1E0;
constexpr std::uint32_t kSceneryModelAsset = 0x800918B8;
constexpr std::uint32_t kSceneryDrawDistance = 0x80091644;  // u32, squared
constexpr std::uint32_t kSceneryModelData = 0x800829F4;

constexpr std::int32_t kFirstSceneryRecord = 1000;
constexpr std::int32_t kEndSceneryRecord = 1300;

// A main model list entry (40 bytes), ended by an entry whose item is -1.
struct velm_scenery_piece : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 40;
    static constexpr std::int32_t kListEnd = -1;
    GuestField<std::int32_t> item{this, 0x00};
    GuestField<float> x{this, 0x04};
    GuestField<float> y{this, 0x08};
    GuestField<float> z{this, 0x0C};
    GuestField<float> rotation_x{this, 0x10};
    GuestField<float> rotation_y{this, 0x14};
    GuestField<float> rotation_z{this, 0x18};
};

// The header of a piece's model (at the model data + its word +0x0C).
struct velm_scenery_model_header : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kHeaderOffsetWord = 0x0C;
    static constexpr std::uint32_t kFirstPassLayer = 24;
    static constexpr std::uint32_t kSecondPassLayer = 25;
    static constexpr std::uint32_t kFacingNone = 26;
    static constexpr std::uint32_t kFacingTurnY = 28;
    static constexpr std::uint32_t kFacingTurnXY = 33;
    GuestField<std::uint32_t> layer{this, 0x04};
    GuestField<std::uint32_t> facing{this, 0x0C};
};

// An animated-texture list: 12-byte sprite-animation scripts for part slots 1-7, ended by a
// script whose frame pointer is 0.
constexpr std::uint32_t kSceneryScriptSize = 12;
constexpr std::uint32_t kSceneryAnimSlots = 7;

}  // namespace game::section03

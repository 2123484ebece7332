#pragma once
// Stage set-up: entering an area at one of its entries (world start, area change, continue), the
// areas' alternative rooms and scenery lists chosen by event flags, the area music, the arrival
// messages, and the two full-screen pictures of area 373. The area and room records it reads are
// the module's data.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_STAGE_SETUP(F, ALIAS)                 \
    F(velm_world_area_pictures_load, 0x801B8FE4, 0x68)       \
    F(velm_world_area_pictures_release, 0x801B904C, 0x5C)    \
    F(velm_world_area_pictures_draw, 0x801B90A8, 0x118)      \
    F(velm_s3_core_801B9284, 0x801B9284, 0x2A8)              \
    F(velm_world_room_override, 0x801B9700, 0x170)           \
    F(velm_world_scenery_list_override, 0x801B9870, 0x6C)    \
    /* a0 area record -> v0 music number. */                 \
    F(velm_world_area_music, 0x801B98DC, 0x78)               \
    /* a0 kind: 0 world start, 1 area change, 2 continue. */ \
    F(velm_s3_801B9954, 0x801B9954, 0x688)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_STAGE_SETUP)

namespace game::section03 {

// Area numbers index 4-byte pointers to area records; the table ends where the kind table begins,
// so it holds the areas 0 to 378.
constexpr std::uint32_t kAreaTable = 0x80201A74;
// The arrival messages of areas 256 and 285 (8-byte message records): their towns greet every
// arrival.
constexpr std::uint32_t kArea256ArrivalMessage = 0x801F9FEC;
constexpr std::uint32_t kArea285ArrivalMessage = 0x801FA014;
// The room record area 285 changes to once item 30 has set flag 112 there.
constexpr std::uint32_t kArea285LaterRoom = 0x801FEB80;
constexpr std::int32_t kAreaCount = 379;
constexpr std::int32_t kFirstEventArea = 350;
// The messages an arrival in areas 189 and 237 shows, whatever the flags.
constexpr std::uint32_t kArrival189Message = 0x801F9FA4;
constexpr std::uint32_t kArrival237Message = 0x801F9FE4;
// The messages an arrival in areas 250 and 251 shows before their pickup's flag (84, 93) is set.
constexpr std::uint32_t kArrival250Message = 0x801F9FB4;
constexpr std::uint32_t kArrival251Message = 0x801F9FC4;

struct velm_area_record : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 0x10;
    GuestField<std::uint32_t> first_room{this, 0x00};
    GuestField<std::uint32_t> spawn_list{this, 0x04};
    // 8-byte entries by exit number; the first word the destination area, -1 to leave the world.
    GuestField<std::uint32_t> exit_table{this, 0x08};
    // The bytes of one exit table entry.
    static constexpr std::int32_t kDestinationSize = 8;
    GuestField<std::int8_t> music{this, 0x0C};
};

struct velm_room_record : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 0x30;
    static constexpr std::int16_t kNoSky = -1;
    GuestField<std::int16_t> model_item{this, 0x00};
    GuestField<std::int16_t> collision_item{this, 0x02};
    GuestField<std::int16_t> alternate_model_item{this, 0x04};
    GuestField<std::uint32_t> asset_list{this, 0x08};
    GuestField<std::uint32_t> animated_texture_list{this, 0x0C};
    // 8-byte entries of four s16: x, y, z, heading in degrees.
    GuestField<std::uint32_t> entries{this, 0x10};
    GuestField<std::uint32_t> draw_distance_squared{this, 0x14};
    GuestField<std::int16_t> sky_item{this, 0x18};
    GuestField<std::uint8_t> fog_on{this, 0x1A};
    GuestField<std::uint8_t> red{this, 0x1B};
    GuestField<std::uint8_t> green{this, 0x1C};
    GuestField<std::uint8_t> blue{this, 0x1D};
    GuestField<std::int16_t> fog_near{this, 0x1E};
    GuestField<std::int16_t> fog_far{this, 0x20};
    GuestField<std::uint8_t> camera_set_up{this, 0x22};
    // The fixed camera of modes 7, 8 and 15: a point, then mode 7's pitch, yaw and distance.
    GuestField<std::int16_t> camera_x{this, 0x24};
    GuestField<std::int16_t> camera_y{this, 0x26};
    GuestField<std::int16_t> camera_z{this, 0x28};
    GuestField<std::int16_t> camera_pitch{this, 0x2A};
    GuestField<std::int16_t> camera_yaw{this, 0x2C};
    GuestField<std::int16_t> camera_distance{this, 0x2E};
};

struct velm_room_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::int16_t> x{this, 0};
    GuestField<std::int16_t> y{this, 2};
    GuestField<std::int16_t> z{this, 4};
    GuestField<std::int16_t> heading{this, 6};
};

struct velm_area_destination : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::int32_t> area{this, 0};
    GuestField<std::uint8_t> entry{this, 4};
};

// The demo's recorded input on the cartridge, copied into a heap block at every set-up of a demo.
constexpr std::uint32_t kDemoInputRom = 0x1665F0;
constexpr std::uint32_t kDemoInputRomEnd = 0x167280;

// Takes the room's asset list and animated texture list into the world's words for the room load,
// each word of the room record checked (0 is none); `routine` is the one changing the room.
void take_room_lists(GuestMemory mem, const velm_room_record& room, const char* routine);

// Set-up kinds.
constexpr std::uint32_t kSetUpWorldStart = 0;
constexpr std::uint32_t kSetUpAreaChange = 1;
constexpr std::uint32_t kSetUpContinue = 2;

}  // namespace game::section03

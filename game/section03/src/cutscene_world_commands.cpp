// The cutscene's world commands: each reads its parameters and hands them to the world module.
#include "game/section03/cutscene_world_commands.h"

#include "game/section00/functions.h"
#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/screen_wipe.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"

#include "cutscene_stream.h"

#include <cstdint>
#include <cstdio>

using namespace game::section03;
namespace globals = game::section03::velm_world_globals;

namespace {

// The world module's room table, one 32-bit room value per index a script names.
constexpr std::uint32_t kCutsceneRoomTable = 0x801FFA80;

// The destinations that leave the world, and the world exit's choice for each.
struct WorldExit {
    std::int16_t destination;
    std::int32_t choice;
};
constexpr WorldExit kWorldExits[] = {{-2, 2}, {-3, 3}, {-1, 0}};

// The screen transitions: a white fade by 16 a frame, or a box wipe of 10 frames.
constexpr std::int16_t kTransitionWhiteFade = 1;
constexpr std::int16_t kTransitionBoxWipe = 2;
constexpr std::uint32_t kWhiteFadeLevel = 255;
constexpr std::uint32_t kWhiteFadeStep = 16;
constexpr std::int32_t kBoxWipeFrames = 10;

}  // namespace

void velm_cutscene_cmd_letterbox(std::uint8_t* rdram, guest_context* ctx) {
    CutsceneStream stream{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(stream.next_s16())).call(velm_world_cutscene_byte_set);
}

void velm_cutscene_cmd_flag_set(std::uint8_t* rdram, guest_context* ctx) {
    CutsceneStream stream{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    GuestCall{rdram, ctx}
        .arg(static_cast<std::int32_t>(stream.next_s16()))
        .call_at(game::section01::fn::velm_event_flag_set);
}

// Leaving the world does not use the transition; it is consumed all the same.
void velm_cutscene_cmd_area_change(std::uint8_t* rdram, guest_context* ctx) {
    CutsceneStream stream{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t destination = stream.next_s16();
    const std::int16_t transition = stream.next_s16();
    for (const WorldExit& exit : kWorldExits) {
        if (destination == exit.destination) {
            GuestCall{rdram, ctx}.arg(exit.choice).call(velm_world_exit_to_mode);
            return;
        }
    }
    GuestCall{rdram, ctx}
        .arg(static_cast<std::int32_t>(destination))
        .arg(static_cast<std::int32_t>(transition))
        .call(velm_world_request_area_number);
}

void velm_cutscene_cmd_room_change(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t index = stream.next_s16();
    const std::int16_t transition = stream.next_s16();
    // The table's length is cartridge data the script is not checked against: an index before the
    // table, or a word that names no room record in guest RAM, would have the room switch read a
    // room from anywhere. Such a command changes nothing.
    const std::uint32_t room =
        index < 0 ? 0 : mem.u32(kCutsceneRoomTable + 4u * static_cast<std::uint32_t>(std::int32_t{index}));
    if (index < 0 || !guest_range_in_rdram(room, velm_room_record::kSize)) {
        char text[120];
        std::snprintf(text, sizeof text, "Cutscene room change %d names no room (0x%08X): ignored",
                      static_cast<int>(index), static_cast<unsigned>(room));
        osemu::report_notice(text);
        return;
    }
    GuestCall{rdram, ctx}.arg(room).arg(static_cast<std::int32_t>(transition)).call(velm_world_request_room_change);
}

// Release comes first, so the command replaces the backdrop; an id of -1 leaves none.
void velm_cutscene_cmd_backdrop(std::uint8_t* rdram, guest_context* ctx) {
    CutsceneStream stream{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t id = stream.next_s16();
    GuestCall{rdram, ctx}.call(velm_world_sky_release);
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(id)).call(velm_world_sky_create);
}

// Colours keep their low byte, the range its halfwords; the room's fog switch is left alone.
void velm_cutscene_cmd_fog(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory mem{rdram};
    CutsceneStream stream{mem, GuestArgs{rdram, ctx}.u32(0)};
    mem.set_u8(globals::kFogRed, static_cast<std::uint8_t>(stream.next_s16()));
    mem.set_u8(globals::kFogGreen, static_cast<std::uint8_t>(stream.next_s16()));
    mem.set_u8(globals::kFogBlue, static_cast<std::uint8_t>(stream.next_s16()));
    mem.set_s16(globals::kFogNear, stream.next_s16());
    mem.set_s16(globals::kFogFar, stream.next_s16());
}

// A nonzero direction brings the picture back (out of white, or the box growing from the centre);
// 0 takes it away. Each start is preceded by a preset that stops whatever ran, so it always takes
// effect. Other kinds do nothing.
void velm_cutscene_cmd_screen_transition(std::uint8_t* rdram, guest_context* ctx) {
    CutsceneStream stream{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    const std::int16_t kind = stream.next_s16();
    const bool reveal = stream.next_s16() != 0;
    if (kind == kTransitionWhiteFade) {
        GuestCall{rdram, ctx}
            .arg(kWhiteFadeLevel)
            .arg(kWhiteFadeLevel)
            .arg(kWhiteFadeLevel)
            .arg(kWhiteFadeStep)
            .call(velm_fade_set_colour);
        GuestCall{rdram, ctx}.call(reveal ? velm_fade_set_covered : velm_fade_set_clear);
        GuestCall{rdram, ctx}.call(reveal ? velm_fade_in_start : velm_fade_out_start);
    } else if (kind == kTransitionBoxWipe) {
        GuestCall{rdram, ctx}.call(reveal ? velm_wipe_reset_to_kind_1 : velm_wipe_reset);
        GuestCall{rdram, ctx}
            .arg(kBoxWipeFrames)
            .arg(static_cast<std::int32_t>(reveal ? wipe::kIrisOpening : wipe::kIrisClosing))
            .call(velm_wipe_start);
    }
}

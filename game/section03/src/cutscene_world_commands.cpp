// The cutscene's world commands: each reads its parameters and hands them to the world module.
#include "game/section03/cutscene_world_commands.h"

#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"

#include "cutscene_stream.h"

#include <cstdint>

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
    const std::uint32_t room =
        mem.u32(kCutsceneRoomTable + 4u * static_cast<std::uint32_t>(static_cast<std::int32_t>(index)));
    GuestCall{rdram, ctx}.arg(room).arg(static_cast<std::int32_t>(transition)).call(velm_world_request_room_change);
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

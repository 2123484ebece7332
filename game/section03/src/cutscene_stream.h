#pragma once
// How every cutscene command reads its parameters: step the track's stream pointer by a halfword,
// then read there, so a command leaves the pointer on its last parameter and the dispatcher steps
// past it. Script numbers that index the cutscene's tables are checked here, since a mod's ROM
// patch can make a script say anything.

#include "game/section03/cutscene_state.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <cstdint>

namespace game::section03 {

class CutsceneStream {
public:
    CutsceneStream(GuestMemory mem, std::uint32_t track) : mem_(mem), track_(mem, track) {}

    std::int16_t next_s16() {
        track_.stream = track_.stream + 2u;
        return mem_.s16(track_.stream);
    }
    std::uint16_t next_u16() { return static_cast<std::uint16_t>(next_s16()); }
    // A signed parameter as the float the commands convert it to.
    float next_float() { return static_cast<float>(next_s16()); }

    const velm_cutscene_track& track() const { return track_; }

private:
    GuestMemory mem_;
    velm_cutscene_track track_;
};

// What every command begins with: guest memory and the executing track's stream.
struct CutsceneCommand {
    CutsceneCommand(std::uint8_t* rdram, guest_context* ctx) : mem{rdram}, stream{mem, GuestArgs{rdram, ctx}.u32(0)} {}
    GuestMemory mem;
    CutsceneStream stream;
};

// Whether a script's number indexes one of `count` records; a command whose number does not does
// nothing beyond consuming its parameters.
constexpr bool cutscene_index_in_range(std::int32_t index, std::int32_t count) { return index >= 0 && index < count; }

// The record of actor `number` when it is in use; 0 when it is free or the number lies past the
// sixty actors.
inline std::uint32_t cutscene_actor_in_use(GuestMemory mem, std::int16_t number) {
    if (!cutscene_index_in_range(number, kCutsceneActorCount)) {
        return 0;
    }
    const velm_cutscene_actor actor = velm_cutscene_actors{mem, kCutsceneActors}[static_cast<std::uint32_t>(number)];
    return actor.in_use != 0 ? actor.address() : 0u;
}

// A damaged script or a load refused: said on standard error and in the program's log, and the
// cutscene goes on (or does not start) without it.
void cutscene_report(const char* text);

}  // namespace game::section03

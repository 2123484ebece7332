#pragma once
// Calls into a filter of the synthesizer's tree. Its handlers are guest routine addresses kept in
// its header, so they are called through the function lookup as the game calls them.

#include "game/section00/synth_records.h"
#include "runtime/guest_call.h"

#include <cstdint>

namespace game::section00 {

// Pulls `filter` for `count` samples from the chunk start `time`; the result is the command
// pointer behind what it wrote.
inline std::uint32_t pull_filter(std::uint8_t* rdram, guest_context* ctx, std::uint32_t filter,
                                 std::uint32_t offset_address, std::int32_t count, std::int32_t time,
                                 std::uint32_t commands) {
    const velm_audio_filter header{rdram, filter};
    return GuestCall{rdram, ctx}
        .arg(filter)
        .arg(offset_address)
        .arg(count)
        .arg(time)
        .arg(commands)
        .call_at(header.pull_handler)
        .v0();
}

inline void set_filter_param(std::uint8_t* rdram, guest_context* ctx, std::uint32_t filter, std::int32_t type,
                             std::uint32_t value) {
    const velm_audio_filter header{rdram, filter};
    GuestCall{rdram, ctx}.arg(filter).arg(type).arg(value).call_at(header.param_handler);
}

// A filter passes what it does not handle itself to its source, when it has one.
inline void forward_param(std::uint8_t* rdram, guest_context* ctx, std::uint32_t filter, std::int32_t type,
                          std::uint32_t value) {
    const std::uint32_t source = velm_audio_filter{rdram, filter}.source;
    if (source != 0) {
        set_filter_param(rdram, ctx, source, type, value);
    }
}

}  // namespace game::section00

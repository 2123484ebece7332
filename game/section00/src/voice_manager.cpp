// The voice manager. A pending error blocks every request but the set-up calls still remember
// their values; the tick re-opens the unit every 31st frame and sends them again. "Result not
// ready" is never kept: the same request is simply made again next frame.
#include "game/section00/voice_manager.h"

#include "game/section00/addresses.h"
#include "game/section00/serial_glue.h"
#include "game/section00/voice_unit.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"

using namespace game::section00;
using namespace game::section00::voice;

namespace {

std::int32_t error(const GuestMemory& mem) { return mem.s32(kError); }
void set_error(const GuestMemory& mem, std::int32_t code) { mem.set_s32(kError, code); }

std::int32_t unit_call(std::uint8_t* rdram, guest_context* ctx, guest_func operation, std::uint32_t a0,
                       std::uint32_t a1 = 0, std::uint32_t a2 = 0) {
    return GuestCall{rdram, ctx}.arg(a0).arg(a1).arg(a2).call(operation).s_v0();
}

bool unit_busy(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call(velm_voice_unit_busy).v0() != 0;
}

}  // namespace

void velm_voice_boot_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t wanted_port = GuestArgs{rdram, ctx}.s32(0);
    GuestCall{rdram, ctx}.call(velm_voice_forget_settings);
    mem.set_s32(kReopenCounter, 0);
    mem.set_s32(kDisabled, 0);
    const std::uint8_t found = static_cast<std::uint8_t>(GuestCall{rdram, ctx}.call(velm_voice_find_port).v0());
    mem.set_u8(kBootPort, found);
    if (wanted_port != -1 && wanted_port != found) {
        mem.set_s32(kDisabled, 1);
    }
    GuestCall{rdram, ctx}.call(velm_voice_open);
    mem.set_s32(kDisabled, error(mem) != 0 ? 1 : 0);
}

void velm_voice_open(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    set_error(mem, kNotOpened);
    mem.set_u16(kCandidateCount, 0);
    mem.set_u8(kHandleUnitState, 255);
    mem.set_u8(kOpenPort, kNoPort);
    mem.set_s32(kThreshold, kDefaultThreshold);
    mem.set_u8(kDictionarySize, 0);
    mem.set_u8(kRequestState, kIdle);
    mem.set_s32(kWordOfFrame, -1);
    if (mem.s32(kDisabled) != 0) {
        return;
    }
    const std::uint8_t port = static_cast<std::uint8_t>(GuestCall{rdram, ctx}.call(velm_voice_find_port).v0());
    mem.set_u8(kOpenPort, port);
    if (port == kNoPort || port != mem.u8(kBootPort)) {
        return;
    }
    set_error(mem, unit_call(rdram, ctx, velm_voice_init, kSerialQueue, kHandle, port));
}

void velm_voice_find_port(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_pads_query_present);
    for (std::uint32_t n = 0; n < 4; ++n) {
        const osemu::velm_os_cont_status status{mem, kPadStatusRecords + osemu::velm_os_cont_status::kSize * n};
        if (status.error == 0 && (status.type & kVoiceUnitTypeMask) == kVoiceUnitType) {
            guest_return(ctx, n);
            return;
        }
    }
    guest_return(ctx, kNoPort);
}

void velm_voice_forget_settings(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (const std::uint32_t setting :
         {kRememberedWords, kRememberedWordCount, kRememberedMask, kRememberedMaskLength, kRememberedThreshold}) {
        mem.set_u32(setting, 0);
    }
}

void velm_voice_unit_busy(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint8_t state = GuestMemory{rdram}.u8(kHandleUnitState);
    guest_return(ctx, state == 1 || state == 3 || state == 5 ? 1 : 0);
}

void velm_voice_set_dictionary(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t words = args.u32(0);
    const std::uint32_t count = args.u32(1);
    mem.set_u32(kRememberedWords, words);
    mem.set_u32(kRememberedWordCount, count);
    if (error(mem) != 0) {
        return;
    }
    if (unit_busy(rdram, ctx)) {
        mem.set_u8(kRequestState, kIdle);
        const std::int32_t stopped = unit_call(rdram, ctx, velm_voice_stop_listening, kHandle);
        if (stopped != 0) {
            set_error(mem, stopped);
            return;
        }
    }
    const std::uint8_t size = static_cast<std::uint8_t>(count);
    mem.set_u8(kDictionarySize, size);
    const std::int32_t cleared = unit_call(rdram, ctx, velm_voice_set_control, kHandle, size);
    if (cleared != 0) {
        set_error(mem, cleared);
        return;
    }
    for (std::uint32_t i = 0; i < size; ++i) {
        const std::uint32_t word = mem.u32(words + 4 * i);
        const std::int32_t rejected = unit_call(rdram, ctx, velm_voice_check_word, word);
        if (rejected != 0) {
            set_error(mem, rejected);
            return;
        }
        set_error(mem, unit_call(rdram, ctx, velm_voice_add_word, kHandle, word));
        if (error(mem) != 0) {
            return;
        }
    }
}

void velm_voice_set_mask(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    mem.set_u32(kRememberedMask, args.u32(0));
    mem.set_u32(kRememberedMaskLength, args.u32(1));
    if (error(mem) == 0) {
        set_error(mem, unit_call(rdram, ctx, velm_voice_mask_words, kHandle, args.u32(0), args.u32(1)));
    }
}

void velm_voice_set_threshold(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t distance = GuestArgs{rdram, ctx}.u32(0);
    mem.set_u32(kThreshold, distance);
    mem.set_u32(kRememberedThreshold, distance);
}

void velm_voice_start(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (error(mem) != 0) {
        guest_return_s32(ctx, error(mem));
        return;
    }
    if (mem.u8(kRequestState) == kIdle) {
        mem.set_u8(kRequestState, kStartRequested);
    }
    guest_return_s32(ctx, 1);
}

// A request not yet started is cancelled at once; a listening unit is stopped by the tick.
void velm_voice_stop(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (error(mem) != 0) {
        guest_return_s32(ctx, error(mem));
        return;
    }
    switch (mem.u8(kRequestState)) {
        case kIdle:
            guest_return_s32(ctx, 1);
            break;
        case kStartRequested:
            mem.set_u8(kRequestState, kIdle);
            guest_return_s32(ctx, 2);
            break;
        case kListening:
            mem.set_u8(kRequestState, kStopRequested);
            guest_return_s32(ctx, 3);
            break;
        default:
            guest_return_s32(ctx, 3);
            break;
    }
}

void velm_voice_get_word(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (error(mem) != 0 || mem.u8(kRequestState) == kIdle) {
        guest_return_s32(ctx, -1);
        return;
    }
    guest_return_s32(ctx, mem.s32(kWordOfFrame));
}

void velm_voice_tick(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s32(kDisabled) != 0) {
        return;
    }
    mem.set_s32(kWordOfFrame, -1);
    if (error(mem) != 0) {
        if (mem.s32(kReopenCounter) < kReopenFrames) {
            mem.set_s32(kReopenCounter, mem.s32(kReopenCounter) + 1);
            return;
        }
        mem.set_s32(kReopenCounter, 0);
        GuestCall{rdram, ctx}.call(velm_voice_open);
        const std::uint32_t words = mem.u32(kRememberedWords);
        const std::uint32_t word_count = mem.u32(kRememberedWordCount);
        if (words != 0 && word_count != 0) {
            GuestCall{rdram, ctx}.arg(words).arg(word_count).call(velm_voice_set_dictionary);
        }
        const std::uint32_t mask = mem.u32(kRememberedMask);
        const std::uint32_t mask_length = mem.u32(kRememberedMaskLength);
        if (mask != 0 && mask_length != 0) {
            GuestCall{rdram, ctx}.arg(mask).arg(mask_length).call(velm_voice_set_mask);
        }
        const std::uint32_t threshold = mem.u32(kRememberedThreshold);
        if (threshold != 0) {
            GuestCall{rdram, ctx}.arg(threshold).call(velm_voice_set_threshold);
        }
        return;
    }
    std::int32_t result = 0;
    switch (mem.u8(kRequestState)) {
        case kStartRequested:
            result = unit_call(rdram, ctx, velm_voice_start_listening, kHandle);
            if (result == 0) {
                mem.set_u8(kRequestState, kListening);
            }
            break;
        case kListening:
            result = unit_call(rdram, ctx, velm_voice_read_result, kHandle, kResult);
            if (result == 0) {
                mem.set_u8(kRequestState, kStartRequested);
                if (mem.u16(kCandidateCount) != 0 &&
                    static_cast<std::int32_t>(mem.u16(kFirstCandidateDistance)) < mem.s32(kThreshold)) {
                    mem.set_s32(kWordOfFrame, mem.u16(kFirstCandidateWord));
                }
            } else if (result != kResultNotReady) {
                mem.set_u8(kRequestState, kIdle);
            }
            break;
        case kStopRequested:
            result = unit_busy(rdram, ctx) ? unit_call(rdram, ctx, velm_voice_stop_listening, kHandle) : 0;
            if (result == 0) {
                mem.set_u8(kRequestState, kIdle);
            }
            break;
        default:
            break;
    }
    set_error(mem, result == kResultNotReady ? 0 : result);
}

// Opening a voice unit, its dictionary and mask, listening and reading back its result. Each
// operation first asks the unit's status, then writes one command to its registers and checks the
// unit's result register; a failed query or transfer ends the operation with its code at once.
#include "game/section00/voice_unit.h"

#include "game/section00/serial_access.h"
#include "game/section00/strings.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <array>

using namespace game::section00;

namespace {

constexpr std::uint32_t kSettingBytes = 0x80077310;
constexpr std::uint32_t kSettingCount = 5;
// The unit state seen when a result read begins.
constexpr std::uint32_t kStateAtReadStart = 0x80081330;

// Status bits.
constexpr std::uint8_t kNothingToRead = 0x01;
constexpr std::uint8_t kTakesNoCommand = 0x02;
// The unit's two-byte result register, as a read leaves it in an operation's locals. The first byte
// holds the unit state and the no-response flag. The second is handed back as bits 8-15 of a result
// check, nonzero when the unit found fault with the last command: the word registration tells its
// bits 0x01 (not registered) and 0x02 (rejected) apart, and every other caller takes any of them
// as "wrong mode"; what the unit means by the others is not known.
struct ResultRegister : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 2;
    GuestField<std::uint8_t> state{this, 0};
    GuestField<std::uint8_t> command_errors{this, 1};
};
constexpr std::uint8_t kUnitStateBits = 0x07;
constexpr std::uint8_t kRegisterNoResponse = 0x40;
constexpr std::uint8_t kResultWaiting = 7;
constexpr std::int32_t kCommandErrors = 0xFF00;
constexpr std::int32_t kNotRegistered = 0x100;
constexpr std::int32_t kRejected = 0x200;

// The two 20-byte blocks a word is sent in; a word fits while its tag stays inside them.
constexpr std::uint32_t kWordBlock = 40;
constexpr std::uint32_t kWriteBlock = 20;
constexpr std::uint32_t kMaxWordBytes = 34;
constexpr std::uint8_t kWordTag = 3;
constexpr std::uint32_t kMaxMaskBytes = 18;
constexpr std::uint8_t kMaskTag = 4;
constexpr std::uint32_t kResultBlock = 36;
constexpr int kStopChecks = 20;

// Locals of an operation: the status byte, a command's four bytes, the result register's two,
// a block of the unit's registers.
constexpr std::uint32_t kStatusByte = 0;
constexpr std::uint32_t kCommandLocal = 4;
constexpr std::uint32_t kRegisterBytes = 8;
constexpr std::uint32_t kRegisterBlockLocal = 12;
constexpr std::uint32_t kLocalsSize = kRegisterBlockLocal + kWordBlock;

// One operation on the unit of a handle.
class UnitCall {
public:
    UnitCall(std::uint8_t* rdram, guest_context* ctx, std::uint32_t handle_address)
        : handle(GuestMemory{rdram}, handle_address), rdram_(rdram), ctx_(ctx), locals_(ctx, kLocalsSize) {}

    const velm_voice_handle handle;

    std::int32_t status() const {
        return GuestCall{rdram_, ctx_}
            .arg(handle.queue)
            .arg(handle.port)
            .arg(local(kStatusByte))
            .call(velm_voice_get_status)
            .s_v0();
    }
    // The status query, and `refusal` when the unit shows `bit`.
    std::int32_t status_without(std::uint8_t bit, std::int32_t refusal = kVoiceNoResponse) const {
        const std::int32_t result = status();
        if (result != kVoiceDone) {
            return result;
        }
        return (mem().u8(local(kStatusByte)) & bit) != 0 ? refusal : kVoiceDone;
    }
    // Four bytes to the unit's registers at address 0.
    std::int32_t command(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) const {
        const std::uint32_t bytes = local(kCommandLocal);
        const std::array<std::uint8_t, 4> values{b0, b1, b2, b3};
        for (std::uint32_t i = 0; i < values.size(); ++i) {
            mem().set_u8(bytes + i, values[i]);
        }
        return frame_call(velm_voice_write4, bytes);
    }
    std::int32_t read_register() const { return frame_call(velm_voice_read2, local(kRegisterBytes)); }
    ResultRegister result_register() const { return {mem(), local(kRegisterBytes)}; }
    std::int32_t write_block(std::uint32_t source) const { return frame_call(velm_voice_write_block, source); }
    std::int32_t read_block() const { return frame_call(velm_voice_read36, block()); }
    std::uint32_t block() const { return local(kRegisterBlockLocal); }
    std::int32_t check() const {
        return GuestCall{rdram_, ctx_}
            .arg(handle.address())
            .arg(local(kStatusByte))
            .call(velm_voice_check_result)
            .s_v0();
    }
    // The result check with any error the unit reports for its command taken as "wrong mode".
    std::int32_t checked() const {
        const std::int32_t result = check();
        return (result & kCommandErrors) != 0 ? kVoiceWrongMode : result;
    }

private:
    GuestMemory mem() const { return handle.memory(); }
    std::uint32_t local(std::uint32_t offset) const { return locals_.local(offset); }
    std::int32_t frame_call(guest_func transfer, std::uint32_t bytes) const {
        return GuestCall{rdram_, ctx_}.arg(handle.queue).arg(handle.port).arg(0).arg(bytes).call(transfer).s_v0();
    }

    std::uint8_t* rdram_;
    guest_context* ctx_;
    const GuestStackFrame locals_;
};

// Bytes of a word up to the character whose first byte is 0.
std::uint32_t word_bytes(const GuestMemory& mem, std::uint32_t word) {
    std::uint32_t n = 0;
    while (n <= kMaxWordBytes && mem.u8(word + n) != 0) {
        n += 2;
    }
    return n;
}

void fill_result(const velm_voice_answer& answer, const velm_voice_result& result) {
    result.report0 = answer.report0();
    result.report4 = answer.report4();
    result.report6 = answer.report6();
    result.report8 = answer.report8();
    for (std::uint32_t i = 0; i < velm_voice_result::kCandidates; ++i) {
        result.word[i] = answer.word(i);
        result.distance[i] = answer.distance(i);
    }
    result.candidate_count = result.word[0] == 0x7FFF ? 0 : answer.candidate_count.get();
}

}  // namespace

void velm_voice_check_result(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_voice_handle handle{mem, args.u32(0)};
    const std::uint32_t status_byte = args.u32(1);
    const std::int32_t status =
        GuestCall{rdram, ctx}.arg(handle.queue).arg(handle.port).arg(status_byte).call(velm_voice_get_status).s_v0();
    if (status != kVoiceDone) {
        guest_return_s32(ctx, status);
        return;
    }
    if ((mem.u8(status_byte) & kNothingToRead) != 0) {
        guest_return_s32(ctx, kVoiceNoResponse);
        return;
    }
    const GuestStackFrame locals{ctx, 8};
    const std::uint32_t bytes = locals.local(0);
    const std::int32_t read =
        GuestCall{rdram, ctx}.arg(handle.queue).arg(handle.port).arg(0).arg(bytes).call(velm_voice_read2).s_v0();
    if (read != kVoiceDone) {
        guest_return_s32(ctx, read);
        return;
    }
    const ResultRegister result{mem, bytes};
    const std::uint8_t state = result.state.get();
    handle.unit_state = state & kUnitStateBits;
    if ((state & kRegisterNoResponse) != 0) {
        guest_return_s32(ctx, kVoiceNoResponse);
        return;
    }
    guest_return_s32(ctx, result.command_errors.get() << 8);
}

void velm_voice_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t port = args.u32(2);
    const UnitCall unit{rdram, ctx, args.u32(1)};
    unit.handle.queue = queue;
    unit.handle.port = static_cast<std::int32_t>(port);
    unit.handle.mode = kVoiceIdle;
    const auto result = [&]() -> std::int32_t {
        if (const std::int32_t status = unit.status(); status != kVoiceDone) {
            return status;
        }
        if (GuestCall{rdram, ctx}.arg(queue).arg(port).call(velm_joybus_channel_reset).v0() != 0) {
            return kVoiceTransferFailed;
        }
        for (std::uint32_t i = 0; i < kSettingCount; ++i) {
            const std::uint8_t setting = mem.u8(kSettingBytes + i);
            const std::int32_t sent =
                GuestCall{rdram, ctx}.arg(queue).arg(port).arg(setting).call(velm_voice_write_setting).s_v0();
            if (sent != kVoiceDone) {
                return sent;
            }
        }
        if (const std::int32_t status = unit.status_without(kTakesNoCommand); status != kVoiceDone) {
            return status;
        }
        if (const std::int32_t sent = unit.command(0x00, 0x00, 0x01, 0x00); sent != kVoiceDone) {
            return sent;
        }
        return unit.checked();
    };
    guest_return_s32(ctx, result());
}

// Clears the unit's dictionary, making room for `value` words.
void velm_voice_set_control(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint8_t value = static_cast<std::uint8_t>(args.u32(1));
    const UnitCall unit{rdram, ctx, args.u32(0)};
    std::int32_t result = unit.status_without(kTakesNoCommand);
    if (result == kVoiceDone) {
        result = unit.command(0x02, 0x00, value, 0x00);
    }
    guest_return_s32(ctx, result == kVoiceDone ? unit.checked() : result);
}

// The word goes right-aligned into two 20-byte blocks as 16-bit values, low byte first: its tag 3,
// a zero, its characters, a closing zero. Only the second block is sent when the first holds
// nothing but zeros. A word too long for the blocks is rejected before anything is written.
void velm_voice_add_word(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t word = args.u32(1);
    const UnitCall unit{rdram, ctx, args.u32(0)};
    const auto result = [&]() -> std::int32_t {
        if (const std::int32_t status = unit.status_without(kTakesNoCommand); status != kVoiceDone) {
            return status;
        }
        const std::uint32_t n = word_bytes(mem, word);
        if (n > kMaxWordBytes) {
            return kVoiceWordRejected;
        }
        const std::uint32_t block = unit.block();
        GuestCall{rdram, ctx}.arg(block).arg(kWordBlock).call(velm_zero_bytes);
        for (std::uint32_t k = 0; k < n; k += 2) {
            mem.set_u8(block + kWordBlock - 2 - n + k, mem.u8(word + k + 1));
            mem.set_u8(block + kWordBlock - 1 - n + k, mem.u8(word + k));
        }
        mem.set_u8(block + kWordBlock - 6 - n, kWordTag);
        if (kWordBlock - 6 - n < kWriteBlock) {  // the tag lies in the first block
            if (const std::int32_t sent = unit.write_block(block); sent != kVoiceDone) {
                return sent;
            }
        }
        if (const std::int32_t sent = unit.write_block(block + kWriteBlock); sent != kVoiceDone) {
            return sent;
        }
        const std::int32_t checked = unit.check();
        if ((checked & kNotRegistered) != 0) {
            return kVoiceWordNotRegistered;
        }
        if ((checked & kRejected) != 0) {
            return kVoiceWordRejected;
        }
        return (checked & kCommandErrors) != 0 ? kVoiceWrongMode : checked;
    };
    guest_return_s32(ctx, result());
}

// The mask goes right-aligned into one 20-byte block after its tag 4, padded to an even length;
// a mask longer than the block holds is rejected before anything is written.
void velm_voice_mask_words(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t mask = args.u32(1);
    const std::uint32_t length = args.u32(2);
    const UnitCall unit{rdram, ctx, args.u32(0)};
    const auto result = [&]() -> std::int32_t {
        if (const std::int32_t status = unit.status_without(kTakesNoCommand); status != kVoiceDone) {
            return status;
        }
        if (length > kMaxMaskBytes) {
            return kVoiceWordRejected;
        }
        const std::uint32_t even = (length + 1) & ~1u;
        const std::uint32_t block = unit.block();
        GuestCall{rdram, ctx}.arg(block).arg(kWriteBlock).call(velm_zero_bytes);
        GuestMemory{rdram}.set_u8(block + kWriteBlock - 2 - even, kMaskTag);
        GuestCall{rdram, ctx}.arg(mask).arg(block + kWriteBlock - even).arg(length).call(velm_copy_bytes);
        if (const std::int32_t sent = unit.write_block(block); sent != kVoiceDone) {
            return sent;
        }
        return unit.checked();
    };
    guest_return_s32(ctx, result());
}

void velm_voice_start_listening(std::uint8_t* rdram, guest_context* ctx) {
    const UnitCall unit{rdram, ctx, GuestArgs{rdram, ctx}.u32(0)};
    const auto result = [&]() -> std::int32_t {
        if (const std::int32_t status = unit.status_without(kTakesNoCommand); status != kVoiceDone) {
            return status;
        }
        if (unit.handle.mode != kVoiceIdle) {
            return kVoiceWrongMode;
        }
        if (const std::int32_t sent = unit.command(0x05, 0x00, 0x00, 0x00); sent != kVoiceDone) {
            return sent;
        }
        const std::int32_t checked = unit.check();
        if ((checked & kCommandErrors) != 0) {
            return kVoiceWrongMode;
        }
        // The check's own answers; anything else is a failed query or transfer.
        if (checked == kVoiceDone || checked == kVoiceNoResponse) {
            unit.handle.mode = kVoiceListening;
        }
        return checked;
    };
    guest_return_s32(ctx, result());
}

// The unit is told to stop and then checked until it answers, at most twenty times.
void velm_voice_stop_listening(std::uint8_t* rdram, guest_context* ctx) {
    const UnitCall unit{rdram, ctx, GuestArgs{rdram, ctx}.u32(0)};
    const auto result = [&]() -> std::int32_t {
        if (const std::int32_t status = unit.status_without(kTakesNoCommand); status != kVoiceDone) {
            return status;
        }
        if (unit.handle.mode == kVoiceIdle) {
            return kVoiceWrongMode;
        }
        if (const std::int32_t sent = unit.command(0x00, 0x00, 0x07, 0x00); sent != kVoiceDone) {
            return sent;
        }
        std::int32_t outcome = kVoiceNoResponse;
        for (int i = 0; i < kStopChecks && outcome == kVoiceNoResponse; ++i) {
            const std::int32_t checked = unit.check();
            unit.handle.mode = kVoiceIdle;
            outcome = (checked & kCommandErrors) != 0 ? kVoiceDone : checked;
        }
        return outcome;
    };
    guest_return_s32(ctx, result());
}

// A result read walks the handle's modes: wait until the unit has a result, ask for it, read it,
// and wait for the unit to settle when it was busy before and after. A step that fails keeps its
// mode, so the next call resumes there.
void velm_voice_read_result(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_voice_result record{mem, args.u32(1)};
    const UnitCall unit{rdram, ctx, args.u32(0)};
    const velm_voice_handle& handle = unit.handle;
    const auto read_state = [&]() -> std::int32_t {
        if (const std::int32_t read = unit.read_register(); read != kVoiceDone) {
            return read;
        }
        handle.unit_state = unit.result_register().state.get() & kUnitStateBits;
        return kVoiceDone;
    };
    const auto result = [&]() -> std::int32_t {
        switch (handle.mode) {
            case kVoiceListening: {
                if (const std::int32_t status = unit.status_without(kNothingToRead, kVoiceNotReady);
                    status != kVoiceDone) {
                    return status;
                }
                if (const std::int32_t read = read_state(); read != kVoiceDone) {
                    return read;
                }
                const std::uint8_t state = handle.unit_state;
                mem.set_u8(kStateAtReadStart, state);
                if (state != 0 && state != kResultWaiting) {
                    return kVoiceNotReady;
                }
            }
                [[fallthrough]];
            case kVoiceResultRequested:
                handle.mode = kVoiceResultRequested;
                if (const std::int32_t status = unit.status_without(kTakesNoCommand); status != kVoiceDone) {
                    return status;
                }
                if (const std::int32_t sent = unit.command(0x00, 0x00, 0x06, 0x00); sent != kVoiceDone) {
                    return sent;
                }
                [[fallthrough]];
            case kVoiceReadingResult:
                handle.mode = kVoiceReadingResult;
                if (const std::int32_t status = unit.status_without(kNothingToRead); status != kVoiceDone) {
                    return status;
                }
                if (const std::int32_t read = unit.read_block(); read != kVoiceDone) {
                    return read;
                }
                fill_result(velm_voice_answer{mem, unit.block()}, record);
                handle.unit_state = velm_voice_answer{mem, unit.block()}.unit_state & kUnitStateBits;
                if (mem.u8(kStateAtReadStart) == 0 || handle.unit_state == 0) {
                    handle.mode = kVoiceIdle;
                    return kVoiceDone;
                }
                [[fallthrough]];
            case kVoiceSettling:
                handle.mode = kVoiceSettling;
                if (const std::int32_t status = unit.status_without(kNothingToRead); status != kVoiceDone) {
                    return status;
                }
                if (const std::int32_t read = read_state(); read != kVoiceDone) {
                    return read;
                }
                if (handle.unit_state == 0) {
                    handle.mode = kVoiceIdle;
                    return kVoiceDone;
                }
                return kVoiceNoResponse;
            default:
                return kVoiceWrongMode;
        }
    };
    guest_return_s32(ctx, result());
}

// The voice unit's status query and the frames that read and write its registers. Each frame is
// laid out once per command and port and then only its address and data are rewritten; a status
// query forgets the frame, so the next transfer lays it out again. An answer that fails its check
// is tried again only while the unit's status says it is there and well, four attempts in all.
//
// A transfer that asks for the unit's status after a failed check already owns the serial access
// lock, so it asks without taking the lock again: taking it twice would wait for ever.
#include "game/section00/serial_access.h"
#include "game/section00/strings.h"
#include "game/section00/voice_unit.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/os_calls.h"

using namespace game::section00;

namespace voice_frames {

constexpr std::uint32_t kStatusBuffer = 0x80082910;

enum VoiceCommand : std::uint8_t {
    kStatusCommand = 0x00,
    kRead36Command = 0x09,
    kWriteBlockCommand = 0x0A,
    kRead2Command = 0x0B,
    kWrite4Command = 0x0C,
    kSettingCommand = 0x0D,
};

// The status frame: sent count, expected count, command, the device type's two bytes, the status.
constexpr std::uint32_t kStatusErrors = 1;
constexpr std::uint32_t kTypeHigh = 3;
constexpr std::uint32_t kTypeLow = 4;
constexpr std::uint32_t kStatusByte = 5;
constexpr std::uint8_t kVoiceTypeHigh = 0x00;
constexpr std::uint8_t kVoiceTypeLow = 0x01;
constexpr std::uint8_t kNoAnswer = 0x80;
constexpr std::uint8_t kMalformed = 0x40;
// Status bit: the unit asks to be asked again.
constexpr std::uint8_t kStatusAskAgain = 0x04;
// Status answers read after the first one.
constexpr int kStatusRereads = 3;
// Attempts of a frame transfer after the first one.
constexpr int kTransferRetries = 3;
// The setting frame's answer: the unit's status, bit 0 set when it did not take the value.
constexpr std::uint8_t kSettingRefused = 0x01;

void si_transfer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t direction, std::uint32_t queue,
                 std::uint32_t buffer) {
    GuestCall{rdram, ctx}.arg(direction).arg(buffer).call(velm_native_si_start_dma);
    GuestCall{rdram, ctx}.arg(queue).arg(0).arg(osemu::kOsMesgBlock).call_os<message_receive_runtime>();
}

// The status query without the lock: the frame is sent once and its answer read until the unit
// stops asking to be asked again, at most four reads.
std::int32_t query_status(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue, std::uint32_t port,
                          std::uint32_t status_byte) {
    const GuestMemory mem{rdram};
    mem.set_u32(kStatusBuffer + kFrameControlWord, 1);
    const std::uint32_t frame = si_frame_of_port(mem, kStatusBuffer, port);
    const std::uint8_t laid_out[] = {1, 3, kStatusCommand, 0xFF, 0xFF, 0xFF, kFrameEnd};
    for (std::uint32_t i = 0; i < sizeof laid_out; ++i) {
        mem.set_u8(frame + i, laid_out[i]);
    }
    mem.set_u8(kSiLastCommand, kNoFrameLaidOut);
    si_transfer(rdram, ctx, kSiWrite, queue, kStatusBuffer);
    std::int32_t result = kVoiceDone;
    for (int read = 0; read <= kStatusRereads; ++read) {
        si_transfer(rdram, ctx, kSiRead, queue, kStatusBuffer);
        const std::uint8_t status = mem.u8(frame + kStatusByte);
        mem.set_u8(status_byte, status);
        const std::uint8_t errors = mem.u8(frame + kStatusErrors);
        if ((errors & kNoAnswer) != 0) {
            result = kVoiceNoDevice;
        } else if ((errors & kMalformed) != 0) {
            result = kVoiceTransferFailed;
        } else if (mem.u8(frame + kTypeHigh) != kVoiceTypeHigh || mem.u8(frame + kTypeLow) != kVoiceTypeLow) {
            result = kVoiceNotAVoiceUnit;
        } else {
            result = (status & kStatusAskAgain) != 0 ? kVoiceTransferFailed : kVoiceDone;
        }
        if (result != kVoiceTransferFailed) {
            break;
        }
    }
    return result;
}

// How a frame looks when laid out: an optional 0xFF pad, the bytes sent (command included), the
// bytes expected back, the command, its arguments, the answer, the end byte.
struct FrameShape {
    std::uint8_t command;
    bool padded;
    std::uint8_t sent;
    std::uint8_t expected;
    std::uint8_t last_answer_byte;  // the answer's checksum or status as laid out
};

// Where a frame's fields are.
struct Frame {
    std::uint32_t counts;     // bytes sent; the expected count follows with the error flags
    std::uint32_t arguments;  // after the command byte
    std::uint32_t answer;
};

Frame frame_fields(std::uint32_t port, const FrameShape& shape) {
    const std::uint32_t counts = kAccessoryFrameBuffer + port + (shape.padded ? 1 : 0);
    const std::uint32_t arguments = counts + velm_joybus_frame::kHeaderSize;
    return {counts, arguments, arguments + shape.sent - 1u};
}

// The port's frame of this shape, laid out afresh unless it is the one laid out now.
Frame voice_frame(const GuestMemory& mem, std::uint32_t port, const FrameShape& shape) {
    const Frame frame = frame_fields(port, shape);
    if (mem.u8(kSiLastCommand) == shape.command && mem.u32(kSiLastPort) == port) {
        return frame;
    }
    mem.set_u8(kSiLastCommand, shape.command);
    mem.set_u32(kSiLastPort, port);
    mem.set_u32(kAccessoryFrameBuffer + kFrameControlWord, 1);
    si_frame_of_port(mem, kAccessoryFrameBuffer, port);
    if (shape.padded) {
        mem.set_u8(frame.counts - 1, kFramePad);
    }
    const velm_joybus_frame command{mem, frame.counts};
    command.sent = shape.sent;
    command.expected = shape.expected;
    command.command = shape.command;
    mem.set_u8(frame.answer + shape.expected - 1u, shape.last_answer_byte);
    mem.set_u8(frame.answer + shape.expected, kFrameEnd);
    return frame;
}

void write_unit_address(std::uint8_t* rdram, guest_context* ctx, const Frame& frame, std::uint32_t address) {
    const GuestMemory mem{rdram};
    const std::uint32_t crc = GuestCall{rdram, ctx}.arg(address).call(velm_joybus_address_crc).v0();
    const velm_joybus_frame command{mem, frame.counts};
    command.body(0) = static_cast<std::uint8_t>(address >> 3);
    command.body(1) = static_cast<std::uint8_t>((address << 5) | crc);
}

enum class UnitAnswer { kGood, kNone, kFailed };

// Exchanges the laid-out frame; kNone when the unit did not answer or the frame was malformed.
UnitAnswer exchange(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue, const Frame& frame) {
    si_exchange(rdram, ctx, queue, kAccessoryFrameBuffer);
    return (velm_joybus_frame{GuestMemory{rdram}, frame.counts}.expected & kFrameErrorFlags) != 0 ? UnitAnswer::kNone
                                                                                                  : UnitAnswer::kFailed;
}

std::uint32_t voice_crc(std::uint8_t* rdram, guest_context* ctx, std::uint32_t bytes, std::uint32_t count) {
    return GuestCall{rdram, ctx}.arg(bytes).arg(count).call(velm_voice_data_crc).v0();
}

// One frame transfer under the serial access lock: attempts until one is answered and checks
// out, nothing answers, or the unit's status after a failed check ends the transfer.
template <typename Attempt>
std::int32_t voice_transfer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue, std::uint32_t port,
                            Attempt attempt) {
    GuestCall{rdram, ctx}.call(velm_si_get_access);
    const GuestStackFrame locals{ctx, 8};
    std::int32_t result = kVoiceTransferFailed;
    for (int i = 0; i <= kTransferRetries; ++i) {
        const UnitAnswer answer = attempt();
        if (answer != UnitAnswer::kFailed) {
            result = answer == UnitAnswer::kGood ? kVoiceDone : kVoiceNoDevice;
            break;
        }
        const std::int32_t status = query_status(rdram, ctx, queue, port, locals.local(0));
        if (status != kVoiceDone) {
            result = status;
            break;
        }
    }
    GuestCall{rdram, ctx}.call(velm_si_release_access);
    return result;
}

// Reads `count` bytes of the unit's registers from `address` into `destination`.
std::int32_t read_registers(std::uint8_t* rdram, guest_context* ctx, std::uint8_t command, std::uint32_t count) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t port = args.u32(1);
    const std::uint32_t address = args.u32(2);
    const std::uint32_t destination = args.u32(3);
    const GuestMemory mem{rdram};
    const FrameShape shape{command, true, 3, static_cast<std::uint8_t>(count + 1), 0xFF};
    return voice_transfer(rdram, ctx, queue, port, [&] {
        const Frame frame = voice_frame(mem, port, shape);
        write_unit_address(rdram, ctx, frame, address);
        if (exchange(rdram, ctx, queue, frame) == UnitAnswer::kNone) {
            return UnitAnswer::kNone;
        }
        if (voice_crc(rdram, ctx, frame.answer, count) != mem.u8(frame.answer + count)) {
            return UnitAnswer::kFailed;
        }
        GuestCall{rdram, ctx}.arg(frame.answer).arg(destination).arg(count).call(velm_copy_bytes);
        return UnitAnswer::kGood;
    });
}

// Writes `count` bytes from `source` to the unit's registers at `address`; the unit answers with
// the checksum of what it received.
std::int32_t write_registers(std::uint8_t* rdram, guest_context* ctx, std::uint8_t command, std::uint32_t count) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t port = args.u32(1);
    const std::uint32_t address = args.u32(2);
    const std::uint32_t source = args.u32(3);
    const GuestMemory mem{rdram};
    const FrameShape shape{command, true, static_cast<std::uint8_t>(3 + count), 1, 0xFF};
    return voice_transfer(rdram, ctx, queue, port, [&] {
        const Frame frame = voice_frame(mem, port, shape);
        write_unit_address(rdram, ctx, frame, address);
        GuestCall{rdram, ctx}.arg(source).arg(frame.arguments + 2).arg(count).call(velm_copy_bytes);
        const std::uint32_t crc = voice_crc(rdram, ctx, source, count);
        if (exchange(rdram, ctx, queue, frame) == UnitAnswer::kNone) {
            return UnitAnswer::kNone;
        }
        return crc == mem.u8(frame.answer) ? UnitAnswer::kGood : UnitAnswer::kFailed;
    });
}

}  // namespace voice_frames

void velm_voice_get_status(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t port = args.u32(1);
    const std::uint32_t status_byte = args.u32(2);
    GuestCall{rdram, ctx}.call(velm_si_get_access);
    const std::int32_t result = voice_frames::query_status(rdram, ctx, queue, port, status_byte);
    GuestCall{rdram, ctx}.call(velm_si_release_access);
    guest_return_s32(ctx, result);
}

void velm_voice_read2(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, voice_frames::read_registers(rdram, ctx, voice_frames::kRead2Command, 2));
}

void velm_voice_read36(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, voice_frames::read_registers(rdram, ctx, voice_frames::kRead36Command, 36));
}

void velm_voice_write4(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, voice_frames::write_registers(rdram, ctx, voice_frames::kWrite4Command, 4));
}

void velm_voice_write_block(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, voice_frames::write_registers(rdram, ctx, voice_frames::kWriteBlockCommand, 20));
}

// One byte of the unit's settings, sent with a five-bit checksum of its own.
void velm_voice_write_setting(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t port = args.u32(1);
    const std::uint8_t value = static_cast<std::uint8_t>(args.u32(2));
    const GuestMemory mem{rdram};
    const voice_frames::FrameShape shape{voice_frames::kSettingCommand, false, 3, 1, 0};
    guest_return_s32(ctx, voice_frames::voice_transfer(rdram, ctx, queue, port, [&] {
                         const voice_frames::Frame frame = voice_frames::voice_frame(mem, port, shape);
                         const std::uint32_t crc =
                             GuestCall{rdram, ctx}.arg((value << 3) & 0x7F8).call(velm_joybus_address_crc).v0();
                         const velm_joybus_frame command{mem, frame.counts};
                         command.body(0) = value;
                         command.body(1) = static_cast<std::uint8_t>(crc);
                         if (voice_frames::exchange(rdram, ctx, queue, frame) == voice_frames::UnitAnswer::kNone) {
                             return voice_frames::UnitAnswer::kNone;
                         }
                         return (mem.u8(frame.answer) & voice_frames::kSettingRefused) != 0
                                    ? voice_frames::UnitAnswer::kFailed
                                    : voice_frames::UnitAnswer::kGood;
                     }));
}

// Block transfers lay their frame out once per kind and port and then rewrite only the address
// and data; a status request or a motor write forgets the frame so the next transfer lays it out
// again. A block whose answer fails its checksum is tried again only while the accessory reports
// itself present and well, four attempts in all.
#include "game/section00/accessory_transfers.h"

#include "game/section00/pak_file_system.h"
#include "game/section00/serial_access.h"
#include "game/section00/strings.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/os_calls.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kMotorFrames = 0x800825B0;

constexpr std::uint8_t kReadKind = 2;
constexpr std::uint8_t kWriteKind = 3;
constexpr std::uint32_t kBlockBytes = 32;
// Offsets in a block frame.
constexpr std::uint32_t kSentCount = 1;
constexpr std::uint32_t kExpectedCount = 2;
constexpr std::uint32_t kCommand = 3;
constexpr std::uint32_t kAddressHigh = 4;
constexpr std::uint32_t kAddressLow = 5;
constexpr std::uint32_t kData = 6;
constexpr std::uint32_t kAnswerCrc = 38;
constexpr std::uint32_t kBlockFrameEnd = 39;
// The status answer's status bits.
constexpr std::uint8_t kStatusPresent = 0x01;
constexpr std::uint8_t kStatusChanged = 0x02;
constexpr std::uint8_t kStatusAddressError = 0x04;
// Retries after the first attempt of a block transfer.
constexpr int kRetries = 3;

struct BlockFrame {
    std::uint8_t kind;
    std::uint8_t sent;
    std::uint8_t expected;
};

// The port's block frame of this kind, laid out afresh unless it is the one laid out now.
std::uint32_t block_frame(const GuestMemory& mem, std::uint32_t port, const BlockFrame& shape) {
    const std::uint32_t frame = kAccessoryFrameBuffer + port;
    if (mem.u8(kSiLastCommand) == shape.kind && mem.u32(kSiLastPort) == port) {
        return frame;
    }
    mem.set_u8(kSiLastCommand, shape.kind);
    mem.set_u32(kSiLastPort, port);
    si_frame_of_port(mem, kAccessoryFrameBuffer, port);
    mem.set_u32(kAccessoryFrameBuffer + kFrameControlWord, 1);
    mem.set_u8(frame, kFramePad);
    mem.set_u8(frame + kSentCount, shape.sent);
    mem.set_u8(frame + kExpectedCount, shape.expected);
    mem.set_u8(frame + kCommand, shape.kind);
    mem.set_u8(frame + kAnswerCrc, 0xFF);
    mem.set_u8(frame + kBlockFrameEnd, kFrameEnd);
    return frame;
}

void write_block_address(std::uint8_t* rdram, guest_context* ctx, std::uint32_t frame, std::uint32_t block) {
    const GuestMemory mem{rdram};
    const std::uint32_t crc = GuestCall{rdram, ctx}.arg(block).call(velm_joybus_address_crc).v0();
    mem.set_u8(frame + kAddressHigh, static_cast<std::uint8_t>(block >> 3));
    mem.set_u8(frame + kAddressLow, static_cast<std::uint8_t>((block << 5) | crc));
}

enum class TransferAnswer { kGood, kNone, kMismatch };

// One block transfer under the serial access lock: attempts until one is answered with a good
// checksum, nothing answers, or the accessory's own status after a mismatch ends the transfer; at
// most four attempts.
struct BlockTransfer {
    std::uint8_t* rdram;
    guest_context* ctx;
    std::uint32_t queue;
    std::uint32_t port;

    template <typename Attempt>
    std::int32_t run(Attempt attempt) const {
        GuestCall{rdram, ctx}.call(velm_si_get_access);
        std::int32_t result = kAccessoryChecksumError;
        for (int i = 0; i <= kRetries; ++i) {
            const TransferAnswer answer = attempt();
            if (answer != TransferAnswer::kMismatch) {
                result = answer == TransferAnswer::kGood ? kAccessoryDone : kNoAccessory;
                break;
            }
            // Any status but "well" ends the transfer at once, an address error (4) included.
            const std::int32_t status = GuestCall{rdram, ctx}.arg(queue).arg(port).call(velm_pak_get_status).s_v0();
            if (status != 0) {
                result = status;
                break;
            }
        }
        GuestCall{rdram, ctx}.call(velm_si_release_access);
        return result;
    }
};

}  // namespace

void velm_pak_read_block(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t port = args.u32(1);
    const std::uint32_t block = args.u32(2) & 0xFFFF;
    const std::uint32_t destination = args.u32(3);
    const GuestMemory mem{rdram};
    const BlockTransfer transfer{rdram, ctx, args.u32(0), port};
    guest_return_s32(ctx, transfer.run([&] {
        const std::uint32_t frame = block_frame(mem, port, {kReadKind, 3, kBlockBytes + 1});
        write_block_address(rdram, ctx, frame, block);
        si_exchange(rdram, ctx, transfer.queue, kAccessoryFrameBuffer);
        if ((mem.u8(frame + kExpectedCount) & kFrameErrorFlags) != 0) {
            return TransferAnswer::kNone;
        }
        const std::uint32_t crc = GuestCall{rdram, ctx}.arg(frame + kData).call(velm_joybus_data_crc).v0();
        if (crc != mem.u8(frame + kAnswerCrc)) {
            return TransferAnswer::kMismatch;
        }
        GuestCall{rdram, ctx}.arg(frame + kData).arg(destination).arg(kBlockBytes).call(velm_copy_bytes);
        return TransferAnswer::kGood;
    }));
}

// Blocks 1 to 6 (the ID area's copies) are written only when forced.
void velm_pak_write_block(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t port = args.u32(1);
    const std::uint32_t block = args.u32(2) & 0xFFFF;
    const std::uint32_t source = args.u32(3);
    const bool forced = args.u32(4) == 1;
    if (!forced && block >= 1 && block <= 6) {
        guest_return_s32(ctx, kAccessoryDone);
        return;
    }
    const GuestMemory mem{rdram};
    const BlockTransfer transfer{rdram, ctx, args.u32(0), port};
    guest_return_s32(ctx, transfer.run([&] {
        const std::uint32_t frame = block_frame(mem, port, {kWriteKind, 3 + kBlockBytes, 1});
        write_block_address(rdram, ctx, frame, block);
        GuestCall{rdram, ctx}.arg(source).arg(frame + kData).arg(kBlockBytes).call(velm_copy_bytes);
        const std::uint32_t crc = GuestCall{rdram, ctx}.arg(source).call(velm_joybus_data_crc).v0();
        si_exchange(rdram, ctx, transfer.queue, kAccessoryFrameBuffer);
        if ((mem.u8(frame + kExpectedCount) & kFrameErrorFlags) != 0) {
            return TransferAnswer::kNone;
        }
        return crc == mem.u8(frame + kAnswerCrc) ? TransferAnswer::kGood : TransferAnswer::kMismatch;
    }));
}

void velm_pak_request_status(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t port = args.u32(0);
    const std::uint8_t command = static_cast<std::uint8_t>(args.u32(1));
    const GuestMemory mem{rdram};
    mem.set_u8(kSiLastCommand, kNoFrameLaidOut);
    mem.set_u32(kAccessoryFrameBuffer + kFrameControlWord, 1);
    const velm_pak_status_frame frame{mem, si_frame_of_port(mem, kAccessoryFrameBuffer, port)};
    frame.sent = 1;
    frame.expected = 3;
    frame.command = command;
    frame.type_low = 0xFF;
    frame.type_high = 0xFF;
    frame.status = 0xFF;
    frame.end = kFrameEnd;
}

// Type and status come from an answer without error flags only.
void velm_pak_read_status(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_pak_status_frame frame{mem, kAccessoryFrameBuffer + args.u32(0)};
    const velm_pak_status record{mem, args.u32(1)};
    const std::uint8_t error = static_cast<std::uint8_t>((frame.expected & kFrameErrorFlags) >> 4);
    record.error = error;
    if (error == 0) {
        record.type = static_cast<std::uint16_t>((frame.type_high << 8) | frame.type_low);
        record.status = frame.status;
    }
}

void velm_pak_get_status(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t port = args.u32(1);
    const GuestMemory mem{rdram};
    mem.set_u8(kPakInodeCacheBank, kPakNoCachedBank);
    GuestCall{rdram, ctx}.arg(port).arg(0).call(velm_pak_request_status);
    const std::int32_t fetched = si_exchange(rdram, ctx, queue, kAccessoryFrameBuffer);
    const GuestStackFrame locals{ctx, 8};
    const velm_pak_status status{mem, locals.local(0)};
    GuestCall{rdram, ctx}.arg(port).arg(status.address()).call(velm_pak_read_status);
    const std::uint8_t bits = status.status;
    std::int32_t result = kNoAccessory;
    if ((bits & (kStatusPresent | kStatusChanged)) == (kStatusPresent | kStatusChanged)) {
        result = kAccessoryChanged;
    } else if (status.error == 0 && (bits & kStatusPresent) != 0) {
        result = (bits & kStatusAddressError) != 0 ? kAccessoryChecksumError : fetched;
    }
    guest_return_s32(ctx, result);
}

// A block of ones to the motor turns it on, a block of zeros off; the accessory answers with the
// checksum of what it received.
void velm_motor_access(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_pak_handle handle{mem, args.u32(0)};
    const std::uint8_t on = static_cast<std::uint8_t>(args.u32(1));
    if ((handle.status & kPakMotorReady) == 0) {
        guest_return_s32(ctx, kMotorNotReady);
        return;
    }
    GuestCall{rdram, ctx}.call(velm_si_get_access);
    const std::uint32_t port = static_cast<std::uint32_t>(handle.port.get());
    const std::uint32_t buffer = kMotorFrames + kFrameBufferSize * port;
    const std::uint32_t frame = buffer + port;
    mem.set_u32(buffer + kFrameControlWord, 1);
    for (std::uint32_t i = 0; i < kBlockBytes; ++i) {
        mem.set_u8(frame + kData + i, on);
    }
    mem.set_u8(kSiLastCommand, kNoFrameLaidOut);
    si_exchange(rdram, ctx, handle.queue, buffer);
    std::int32_t result = mem.u8(frame + kExpectedCount) & kFrameErrorFlags;
    if (result == 0) {
        const std::uint8_t expected = on != 0 ? 0xEB : 0x00;
        if (mem.u8(frame + kAnswerCrc) != expected) {
            result = kAccessoryChecksumError;
        }
    }
    GuestCall{rdram, ctx}.call(velm_si_release_access);
    guest_return_s32(ctx, result);
}

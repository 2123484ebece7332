// The serial interface's lock is a one-message queue that holds its message while nobody owns the
// interface; the checksums are the accessory protocol's CRCs in the game's own step form.
#include "game/section00/serial_access.h"

#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kAccessQueue = 0x800FEC70;
constexpr std::uint32_t kAccessQueueBuffer = 0x80081380;
constexpr std::uint32_t kAccessQueueCreated = 0x80077610;
constexpr std::uint8_t kChannelReset = 0xFD;

// One bit into a CRC register of `width` bits with the polynomial `poly` (its top bit implied).
std::uint32_t crc_step(std::uint32_t c, bool bit, std::uint32_t width, std::uint32_t poly) {
    const std::uint32_t top = 1u << width;
    const bool carried = (c & (top >> 1)) != 0;
    c <<= 1;
    if (bit) {
        c = carried ? c ^ (poly & ~1u) : c + 1;
    } else if ((c & top) != 0) {
        c ^= poly;
    }
    return c;
}

std::uint32_t crc_flush(std::uint32_t c, std::uint32_t width, std::uint32_t poly) {
    for (std::uint32_t i = 0; i < width; ++i) {
        c <<= 1;
        if ((c & (1u << width)) != 0) {
            c ^= poly;
        }
    }
    return c & ((1u << width) - 1);
}

std::uint32_t data_crc(const GuestMemory& mem, std::uint32_t bytes, std::uint32_t count) {
    std::uint32_t c = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t byte = mem.u8(bytes + i);
        for (int bit = 7; bit >= 0; --bit) {
            c = crc_step(c, ((byte >> bit) & 1u) != 0, 8, 0x85);
        }
    }
    return crc_flush(c, 8, 0x85);
}

}  // namespace

std::uint32_t game::section00::si_frame_of_port(const GuestMemory& mem, std::uint32_t buffer, std::uint32_t port) {
    for (std::uint32_t i = 0; i < port; ++i) {
        mem.set_u8(buffer + i, 0);
    }
    return buffer + port;
}

std::int32_t game::section00::si_exchange(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue,
                                          std::uint32_t buffer) {
    GuestCall{rdram, ctx}.arg(kSiWrite).arg(buffer).call(velm_native_si_start_dma);
    GuestCall{rdram, ctx}.arg(queue).arg(0).arg(osemu::kOsMesgBlock).call_os<message_receive_runtime>();
    const std::int32_t fetched = GuestCall{rdram, ctx}.arg(kSiRead).arg(buffer).call(velm_native_si_start_dma).s_v0();
    GuestCall{rdram, ctx}.arg(queue).arg(0).arg(osemu::kOsMesgBlock).call_os<message_receive_runtime>();
    return fetched;
}

void velm_si_get_access(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.u32(kAccessQueueCreated) == 0) {
        mem.set_u32(kAccessQueueCreated, 1);
        GuestCall{rdram, ctx}.arg(kAccessQueue).arg(kAccessQueueBuffer).arg(1).call_os<message_queue_create_runtime>();
        GuestCall{rdram, ctx}.arg(kAccessQueue).arg(0).arg(osemu::kOsMesgNoBlock).call_os<message_send_runtime>();
    }
    GuestCall{rdram, ctx}.arg(kAccessQueue).arg(0).arg(osemu::kOsMesgBlock).call_os<message_receive_runtime>();
}

void velm_si_release_access(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(kAccessQueue).arg(0).arg(osemu::kOsMesgNoBlock).call_os<message_send_runtime>();
}

void velm_joybus_address_crc(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    std::uint32_t c = 0;
    for (int bit = 10; bit >= 0; --bit) {
        c = crc_step(c, ((address >> bit) & 1u) != 0, 5, 0x15);
    }
    guest_return(ctx, crc_flush(c, 5, 0x15));
}

void velm_joybus_data_crc(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, data_crc(GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0), 32));
}

void velm_voice_data_crc(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return(ctx, data_crc(GuestMemory{rdram}, args.u32(0), args.u32(1)));
}

// Asks the device on a port to reset; the frame cache is left as it stands.
void velm_joybus_channel_reset(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t port = args.u32(1);
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_si_get_access);
    mem.set_u32(kAccessoryFrameBuffer + kFrameControlWord, 1);
    // The port's channel: a reset, then the frame's end.
    const GuestValueSpan<std::uint8_t> channel{mem, si_frame_of_port(mem, kAccessoryFrameBuffer, port), 2};
    channel[0] = kChannelReset;
    channel[1] = kFrameEnd;
    const std::int32_t result = si_exchange(rdram, ctx, queue, kAccessoryFrameBuffer);
    GuestCall{rdram, ctx}.call(velm_si_release_access);
    guest_return_s32(ctx, result);
}

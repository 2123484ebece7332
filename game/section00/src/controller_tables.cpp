// The controller layer. Reads between game steps are ORed together, so a press and release
// between two steps is still seen; the step's edges compare the accumulation with the last latch.
#include "game/section00/controller_tables.h"

#include "game/section00/addresses.h"
#include "game/section00/screen_fade.h"
#include "game/section00/serial_glue.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_record.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/library_routines.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace {

constexpr std::int8_t kStickThreshold = 50;
constexpr std::int32_t kStickRepeatFrames = 4;
constexpr std::uint32_t kSerialEvent = 5;
constexpr std::uint32_t kSerialEventMessage = 1;

osemu::velm_os_cont_pad raw_pad(const GuestMemory& mem, std::uint32_t n) {
    return osemu::velm_os_cont_pad{mem, kPadRawRecords + osemu::velm_os_cont_pad::kSize * n};
}
std::uint32_t half(std::uint32_t base, std::uint32_t n) { return base + 2 * n; }
std::uint32_t byte(std::uint32_t base, std::uint32_t n) { return base + n; }
bool present(const GuestMemory& mem, std::uint32_t n) { return ((mem.u8(kPadPresentMask) >> n) & 1) != 0; }

std::uint16_t stick_directions(std::int8_t x, std::int8_t y) {
    std::uint16_t directions = 0;
    if (y >= kStickThreshold) {
        directions |= kDirectionUp;
    }
    if (y <= -kStickThreshold) {
        directions |= kDirectionDown;
    }
    if (x <= -kStickThreshold) {
        directions |= kDirectionLeft;
    }
    if (x >= kStickThreshold) {
        directions |= kDirectionRight;
    }
    return directions;
}

// The one direction a menu reports: up before down before right before left.
std::uint16_t first_direction(std::uint16_t directions) {
    for (const std::uint16_t d : {kDirectionUp, kDirectionDown, kDirectionRight, kDirectionLeft}) {
        if ((directions & d) != 0) {
            return d;
        }
    }
    return 0;
}

}  // namespace

void velm_pad_queue_init(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(kSerialQueue).arg(kSerialQueueBuffer).arg(1).call_os<message_queue_create_runtime>();
    GuestCall{rdram, ctx}
        .arg(kSerialEvent)
        .arg(kSerialQueue)
        .arg(kSerialEventMessage)
        .call_os<event_set_message_runtime>();
}

void velm_pad_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u8(kPadPresentMask, 0);
    GuestCall{rdram, ctx}
        .arg(kSerialQueue)
        .arg(kPadPresentMask)
        .arg(kPadStatusRecords)
        .call_os<controller_init_runtime>();
    GuestCall{rdram, ctx}.arg(kPadCount).call_os<controller_set_count_runtime>();
    GuestCall{rdram, ctx}.call(velm_pads_query_present);
    // The connected copy for the modules is not among them.
    constexpr std::uint32_t kHalfwordTables[] = {
        kPadConnectedNow,      kPadButtonsAccumulated, kPadStickAccumulated, kPadButtonsAtLatch, kPadStickAtLatch,
        kPadNewPressesWork,    kPadNewStickWork,       kPadHeldPrevious,     kPadHeld,           kPadNewlyPressed,
        kPadStickHeldPrevious, kPadStickHeld,          kPadStickNewlyEntered};
    constexpr std::uint32_t kByteTables[] = {kPadLastStickX, kPadLastStickY, kPadStickX, kPadStickY};
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        for (const std::uint32_t table : kHalfwordTables) {
            mem.set_u16(half(table, n), 0);
        }
        for (const std::uint32_t table : kByteTables) {
            mem.set_u8(byte(table, n), 0);
        }
    }
    GuestCall{rdram, ctx}.arg(0).call(velm_pad_select_current);
}

// The entry hook rebuilds the present mask when the players connected on the PC have changed.
// Without controller 0 nothing is read, whatever the other ports hold.
void velm_pad_read(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_function_entry_hook(rdram, ctx, fn::velm_pad_read, kRomAddress);
    if (!present(mem, 0)) {
        return;
    }
    if (GuestCall{rdram, ctx}.arg(kSerialQueue).call_os<controller_start_read_runtime>().v0() == 0) {
        GuestCall{rdram, ctx}.arg(kSerialQueue).arg(0).arg(osemu::kOsMesgBlock).call_os<message_receive_runtime>();
        GuestCall{rdram, ctx}.arg(kPadRawRecords).call_os<controller_read_data_runtime>();
    }
}

void velm_pad_accumulate(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        if (!present(mem, n)) {
            continue;
        }
        const osemu::velm_os_cont_pad pad = raw_pad(mem, n);
        if (pad.error != 0) {
            mem.set_u16(half(kPadConnectedNow, n), 0);
            continue;
        }
        mem.set_u16(half(kPadConnectedNow, n), 1);
        mem.set_s8(byte(kPadLastStickX, n), pad.stick_x);
        mem.set_s8(byte(kPadLastStickY, n), pad.stick_y);
        const std::uint16_t directions = stick_directions(pad.stick_x, pad.stick_y);
        mem.set_u16(half(kPadButtonsAccumulated, n), mem.u16(half(kPadButtonsAccumulated, n)) | pad.buttons);
        mem.set_u16(half(kPadStickAccumulated, n), mem.u16(half(kPadStickAccumulated, n)) | directions);
    }
    velm_native_record_input_sample(rdram);
}

// The next accumulation starts from what is held now, not from nothing; the latch never marks a
// controller connected.
void velm_pad_latch(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        if (!present(mem, n)) {
            continue;
        }
        const osemu::velm_os_cont_pad pad = raw_pad(mem, n);
        if (pad.error != 0) {
            mem.set_u16(half(kPadConnectedNow, n), 0);
            continue;
        }
        mem.set_s8(byte(kPadLastStickX, n), pad.stick_x);
        mem.set_s8(byte(kPadLastStickY, n), pad.stick_y);
        mem.set_u16(half(kPadButtonsAtLatch, n), mem.u16(half(kPadButtonsAccumulated, n)));
        mem.set_u16(half(kPadButtonsAccumulated, n), pad.buttons);
        mem.set_u16(half(kPadStickAtLatch, n), mem.u16(half(kPadStickAccumulated, n)));
        mem.set_u16(half(kPadStickAccumulated, n), stick_directions(pad.stick_x, pad.stick_y));
    }
}

void velm_pad_edges(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        const std::uint16_t connected = mem.u16(half(kPadConnectedNow, n));
        if (connected == 0) {
            for (const std::uint32_t table :
                 {kPadNewPressesWork, kPadNewStickWork, kPadConnected, kPadHeldPrevious, kPadHeld, kPadNewlyPressed,
                  kPadStickHeldPrevious, kPadStickHeld, kPadStickNewlyEntered}) {
                mem.set_u16(half(table, n), 0);
            }
            mem.set_u8(byte(kPadStickX, n), 0);
            mem.set_u8(byte(kPadStickY, n), 0);
            continue;
        }
        const std::uint16_t buttons = mem.u16(half(kPadButtonsAccumulated, n));
        const std::uint16_t buttons_at_latch = mem.u16(half(kPadButtonsAtLatch, n));
        const std::uint16_t directions = mem.u16(half(kPadStickAccumulated, n));
        const std::uint16_t directions_at_latch = mem.u16(half(kPadStickAtLatch, n));
        mem.set_u16(half(kPadNewPressesWork, n), buttons & ~buttons_at_latch);
        mem.set_u16(half(kPadNewStickWork, n), directions & ~directions_at_latch);
        mem.set_u16(half(kPadConnected, n), connected);
        mem.set_u16(half(kPadHeldPrevious, n), buttons_at_latch);
        mem.set_u16(half(kPadHeld, n), buttons);
        mem.set_u16(half(kPadNewlyPressed, n), mem.u16(half(kPadNewPressesWork, n)));
        mem.set_u8(byte(kPadStickX, n), mem.u8(byte(kPadLastStickX, n)));
        mem.set_u8(byte(kPadStickY, n), mem.u8(byte(kPadLastStickY, n)));
        mem.set_u16(half(kPadStickHeldPrevious, n), directions_at_latch);
        mem.set_u16(half(kPadStickHeld, n), directions);
        mem.set_u16(half(kPadStickNewlyEntered, n), mem.u16(half(kPadNewStickWork, n)));
    }
}

void velm_pad_select_current(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const auto n = static_cast<std::uint16_t>(GuestArgs{rdram, ctx}.u32(0));
    mem.set_u16(kCurrentPadIndex, n);
    mem.set_u16(kCurrentPadHeld, mem.u16(half(kPadHeld, n)));
    mem.set_u16(kCurrentPadNewlyPressed, mem.u16(half(kPadNewlyPressed, n)));
    mem.set_u16(kCurrentPadStickHeld, mem.u16(half(kPadStickHeld, n)));
    mem.set_u16(kCurrentPadStickNewlyEntered, mem.u16(half(kPadStickNewlyEntered, n)));
    mem.set_f32(kCurrentPadStickX, static_cast<float>(mem.s8(byte(kPadStickX, n))));
    mem.set_f32(kCurrentPadStickY, static_cast<float>(mem.s8(byte(kPadStickY, n))));
}

void velm_stick_repeat_reset(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        mem.set_u16(half(kStickRepeatDirection, n), 0);
        mem.set_s32(kStickRepeatCounter + 4 * n, 0);
    }
}

// A newly entered direction is reported at once; a held one at every fourth call.
void velm_stick_repeat_read(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t reported = half(kStickRepeatDirection, n);
    const std::uint32_t counter = kStickRepeatCounter + 4 * n;
    mem.set_u16(reported, 0);
    if (mem.s32(counter) != 0) {
        mem.set_s32(counter, mem.s32(counter) - 1);
    }
    const std::uint16_t entered = mem.u16(half(kPadStickNewlyEntered, n));
    if (entered != 0) {
        mem.set_u16(reported, first_direction(entered));
        mem.set_s32(counter, kStickRepeatFrames);
    }
    if (mem.s32(counter) != 0) {
        return;
    }
    const std::uint16_t held = mem.u16(half(kPadStickHeld, n));
    if (held != 0) {
        mem.set_u16(reported, first_direction(held));
        mem.set_s32(counter, kStickRepeatFrames);
    }
}

// While the screen fades out or in, the modules see no input.
void velm_pad_tables_clear(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t fade = GuestCall{rdram, ctx}.call(velm_fade_get_mode).s_v0();
    if (fade != 1 && fade != -1) {
        return;
    }
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        for (const std::uint32_t table : {kPadHeldPrevious, kPadHeld, kPadNewlyPressed, kPadStickHeld,
                                          kPadStickHeldPrevious, kPadStickNewlyEntered}) {
            mem.set_u16(half(table, n), 0);
        }
        mem.set_u8(byte(kPadStickX, n), 0);
        mem.set_u8(byte(kPadStickY, n), 0);
    }
}

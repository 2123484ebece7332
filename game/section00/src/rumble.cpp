// The rumble manager. While idle a motor-off command is repeated every 16th frame; a lost pak is
// probed again every 16th frame until it answers.
#include "game/section00/rumble.h"

#include "game/section00/accessory_transfers.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "runtime/guest_call.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace {

constexpr std::int32_t kRefreshFrames = 15;
constexpr std::int32_t kRunning = 4;
constexpr std::int32_t kStopping = 3;
constexpr std::int32_t kReady = 0;
constexpr std::int32_t kNoPak = 1;
constexpr std::int32_t kMotorFailed = 2;
constexpr std::int32_t kPhaseOn = 0;
constexpr std::int32_t kPhaseOff = 1;
constexpr std::int32_t kRefused = 1;

class RumbleState {
public:
    RumbleState(GuestMemory mem, std::uint32_t n) : mem_(mem), n_(n) {}
    std::int32_t get(std::uint32_t base) const { return mem_.s32(base + 4 * n_); }
    void set(std::uint32_t base, std::int32_t v) const { mem_.set_s32(base + 4 * n_, v); }
    // Counts up to 15 and reports the frame after, starting over.
    bool refresh_due(std::uint32_t counter) const {
        if (get(counter) < kRefreshFrames) {
            set(counter, get(counter) + 1);
            return false;
        }
        set(counter, 0);
        return true;
    }

private:
    GuestMemory mem_;
    std::uint32_t n_;
};

std::uint32_t pak_handle(std::uint32_t n) { return kPakHandles + kPakHandleSize * n; }

std::int32_t probe_pak(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n) {
    return GuestCall{rdram, ctx}
        .arg(kSerialQueue)
        .arg(pak_handle(n))
        .arg(n)
        .call_os<controller_pak_probe_runtime>()
        .s_v0();
}

// Sends the motor command; a failure marks the pak lost and probes it again.
bool send_motor(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n, std::uint32_t on) {
    const RumbleState state{GuestMemory{rdram}, n};
    if (GuestCall{rdram, ctx}.arg(pak_handle(n)).arg(on).call(velm_motor_access).v0() == 0) {
        return true;
    }
    state.set(rumble::kStatus, kMotorFailed);
    probe_pak(rdram, ctx, n);
    return false;
}

void call_for(std::uint8_t* rdram, guest_context* ctx, guest_func fn, std::uint32_t n) {
    GuestCall{rdram, ctx}.arg(n).call(fn);
}

}  // namespace

void velm_rumble_boot_probe(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        const RumbleState state{GuestMemory{rdram}, n};
        state.set(rumble::kDisabled, 0);
        call_for(rdram, ctx, velm_rumble_init, n);
        if (state.get(rumble::kStatus) != kReady) {
            state.set(rumble::kDisabled, 1);
            state.set(rumble::kStatus, kNoPak);
        }
    }
}

void velm_rumble_init_all(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        call_for(rdram, ctx, velm_rumble_init, n);
    }
}

void velm_rumble_init(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const RumbleState state{GuestMemory{rdram}, n};
    if (state.get(rumble::kDisabled) != 0) {
        return;
    }
    state.set(rumble::kStatus, probe_pak(rdram, ctx, n) == 0 ? kReady : kNoPak);
    for (const std::uint32_t field :
         {rumble::kPatternState, rumble::kFramesLeft, rumble::kPhase, rumble::kOnLength, rumble::kOffLength,
          rumble::kPhaseCounter, rumble::kCommandSent, rumble::kIdleCounter, rumble::kReprobeCounter}) {
        state.set(field, 0);
    }
    if (state.get(rumble::kStatus) == kReady) {
        call_for(rdram, ctx, velm_rumble_motor_off, n);
    }
}

void velm_rumble_start(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const RumbleState state{GuestMemory{rdram}, args.u32(0)};
    if (state.get(rumble::kStatus) != kReady) {
        guest_return_s32(ctx, kRefused);
        return;
    }
    state.set(rumble::kPatternState, kRunning);
    state.set(rumble::kFramesLeft, args.s32(1));
    state.set(rumble::kOnLength, args.s32(2));
    state.set(rumble::kPhaseCounter, args.s32(2));
    state.set(rumble::kOffLength, args.s32(3));
    state.set(rumble::kPhase, kPhaseOn);
    state.set(rumble::kCommandSent, 0);
    guest_return_s32(ctx, kRunning);
}

void velm_rumble_motor_on(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    if (RumbleState{GuestMemory{rdram}, n}.get(rumble::kStatus) == kReady) {
        send_motor(rdram, ctx, n, 1);
    }
}

// After a failure the off command is sent once more.
void velm_rumble_motor_off(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    if (RumbleState{GuestMemory{rdram}, n}.get(rumble::kStatus) != kReady) {
        return;
    }
    if (!send_motor(rdram, ctx, n, 0)) {
        GuestCall{rdram, ctx}.arg(pak_handle(n)).arg(0).call(velm_motor_access);
    }
}

void velm_rumble_tick(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = 0; n < kPadCount; ++n) {
        const RumbleState state{GuestMemory{rdram}, n};
        if (state.get(rumble::kDisabled) != 0) {
            continue;
        }
        if (state.get(rumble::kStatus) != kReady) {
            if (state.refresh_due(rumble::kReprobeCounter)) {
                call_for(rdram, ctx, velm_rumble_init, n);
            }
            continue;
        }
        const std::int32_t pattern = state.get(rumble::kPatternState);
        if (pattern == 0) {
            if (state.refresh_due(rumble::kIdleCounter)) {
                call_for(rdram, ctx, velm_rumble_motor_off, n);
            }
            continue;
        }
        if (pattern < kRunning) {
            call_for(rdram, ctx, velm_rumble_motor_off, n);
            state.set(rumble::kPatternState, pattern - 1);
            continue;
        }
        if (state.get(rumble::kCommandSent) == 0) {
            state.set(rumble::kCommandSent, 1);
            call_for(rdram, ctx, state.get(rumble::kPhase) == kPhaseOn ? velm_rumble_motor_on : velm_rumble_motor_off,
                     n);
        }
        state.set(rumble::kPhaseCounter, state.get(rumble::kPhaseCounter) - 1);
        if (state.get(rumble::kPhaseCounter) == 0) {
            const bool was_on = state.get(rumble::kPhase) == kPhaseOn;
            state.set(rumble::kPhase, was_on ? kPhaseOff : kPhaseOn);
            state.set(rumble::kPhaseCounter, state.get(was_on ? rumble::kOffLength : rumble::kOnLength));
            state.set(rumble::kCommandSent, 0);
        }
        state.set(rumble::kFramesLeft, state.get(rumble::kFramesLeft) - 1);
        if (state.get(rumble::kFramesLeft) == 0) {
            state.set(rumble::kPatternState, kStopping);
        }
    }
}

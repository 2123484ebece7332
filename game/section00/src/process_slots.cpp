// Process slots. An installation never takes effect in the middle of a pass: install holds the
// new entries (state 3, which no pass runs) and the game loop's switch step releases them.
#include "game/section00/process_slots.h"

#include "game/section00/addresses.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/process_slots.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace {

velm_process_slot process_slot_arg(std::uint8_t* rdram, guest_context* ctx) {
    return process_slots(GuestMemory{rdram})[GuestArgs{rdram, ctx}.u32(0)];
}

void fill_slot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, std::uint32_t entry, std::uint32_t group) {
    GuestCall{rdram, ctx}.arg(slot).arg(entry).arg(group).call(velm_process_fill);
}

// One of the two mode slots: filled and held for the switch step, or cleared.
void install_slot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, std::uint32_t entry,
                  ProcessGroup group) {
    if (entry != 0) {
        fill_slot(rdram, ctx, slot, entry, group);
        GuestCall{rdram, ctx}.arg(slot).call(velm_process_hold);
    } else {
        GuestCall{rdram, ctx}.arg(slot).call(velm_process_clear);
    }
}

}  // namespace

void velm_process_fill(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_process_slot slot = process_slot_arg(rdram, ctx);
    slot.state = kProcessFilled;
    slot.entry = args.u32(1);
    slot.group = args.u32(2);
}

void velm_process_clear(std::uint8_t* rdram, guest_context* ctx) {
    const velm_process_slot slot = process_slot_arg(rdram, ctx);
    slot.state = kProcessFree;
    slot.wait_counter = 0;
    slot.spare = 0;
}

void velm_process_hold(std::uint8_t* rdram, guest_context* ctx) { process_slot_arg(rdram, ctx).state = kProcessHeld; }

void velm_process_release(std::uint8_t* rdram, guest_context* ctx) {
    process_slot_arg(rdram, ctx).state = kProcessRunning;
}

// A slot below the one the pass is at would otherwise wait a whole pass more.
void velm_process_start(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t index = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t current = GuestMemory{rdram}.u32(kCurrentProcessSlot);
    process_slot_arg(rdram, ctx).state = index < current ? kProcessRunning : kProcessStarting;
}

void velm_process_init_all(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(kCurrentProcessSlot, 0);
    for (std::uint32_t slot = 0; slot < kProcessSlotCount; ++slot) {
        GuestCall{rdram, ctx}.arg(slot).call(velm_process_clear);
    }
}

void velm_process_install(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t update_entry = args.u32(0);
    const std::uint32_t draw_entry = args.u32(1);
    const std::uint32_t release_scene = args.u32(2);
    velm_native_process_install_barrier(rdram, ctx);
    install_slot(rdram, ctx, 0, update_entry, kUpdatePass);
    install_slot(rdram, ctx, 1, draw_entry, kDrawPass);
    GuestMemory{rdram}.set_u32(kPendingSwitch, release_scene != 0 ? kSwitchReleasingScene : kSwitch);
}

void velm_process_run_pass(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t group = GuestArgs{rdram, ctx}.u32(0);
    const GuestMemory mem{rdram};
    NativeHookSite site{ctx};
    site.a0 = group;
    velm_native_pass_begin(rdram, ctx);
    site.s5 = group;
    for (std::uint32_t index = 0; index < kProcessSlotCount; ++index) {
        const velm_process_slot slot = process_slots(mem)[index];
        if (slot.group != group) {
            continue;
        }
        site.s1 = slot.address();
        site.s2 = index;
        const bool gate_open = velm_native_slot_gate(rdram, ctx);
        mem.set_u32(kCurrentProcessSlot, index);
        if (!gate_open) {
            continue;
        }
        if (slot.state == kProcessWaiting) {
            if (slot.wait_counter != 0) {
                slot.wait_counter = slot.wait_counter - 1;
            } else {
                slot.state = kProcessStarting;
            }
        }
        if (slot.state == kProcessRunning) {
            GuestCall{rdram, ctx}.call_at(slot.entry);
        } else if (slot.state == kProcessStarting) {
            slot.state = kProcessRunning;
        }
    }
    velm_native_pass_end(rdram, ctx);
}

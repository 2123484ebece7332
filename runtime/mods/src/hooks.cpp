#include "runtime/mods/hooks.h"

#include "osemu/errors.h"
#include "platform/thread_scratch.h"
#include "runtime/guest_call.h"
#include "runtime/sections.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace runtime::mods {

namespace {

struct HookSlot {
    std::vector<ModCallback> callbacks;
    bool at_return = false;
};

std::vector<HookSlot>& hook_slots() {
    static std::vector<HookSlot> slots;
    return slots;
}

// The registers of every hook run in progress on this thread, innermost last. Its storage is
// kept, so only a deeper nesting than ever before allocates.
thread_local platform::ThreadScratch<std::vector<guest_context>> saved_hook_contexts;

// The hooked function's result registers, or zeros when no hook run is in progress.
guest_context saved_results() {
    if (saved_hook_contexts->empty()) {
        guest_context empty;
        guest_context_clear(&empty);
        return empty;
    }
    return saved_hook_contexts->back();
}

template <typename T>
void return_v0_as(guest_context* ctx) {
    ctx->r[reg::v0] = static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<T>(saved_results().r[reg::v0])));
}

void get_return_64(std::uint8_t*, guest_context* ctx) {
    const guest_context saved = saved_results();
    ctx->r[reg::v0] = guest_sext32(static_cast<std::uint32_t>(saved.r[reg::v0]));
    ctx->r[reg::v1] = guest_sext32(static_cast<std::uint32_t>(saved.r[reg::v1]));
}

void get_return_32(std::uint8_t*, guest_context* ctx) { return_v0_as<std::int32_t>(ctx); }
void get_return_s16(std::uint8_t*, guest_context* ctx) { return_v0_as<std::int16_t>(ctx); }
void get_return_u16(std::uint8_t*, guest_context* ctx) { return_v0_as<std::uint16_t>(ctx); }
void get_return_s8(std::uint8_t*, guest_context* ctx) { return_v0_as<std::int8_t>(ctx); }
void get_return_u8(std::uint8_t*, guest_context* ctx) { return_v0_as<std::uint8_t>(ctx); }
void get_return_float(std::uint8_t*, guest_context* ctx) { ctx->f[0].u32l = saved_results().f[0].u32l; }
// The whole slot of f0: with FR set it is the double itself, and with FR clear its upper half is
// f1, the double's other half, so one copy serves both modes.
void get_return_double(std::uint8_t*, guest_context* ctx) { ctx->f[0].u64 = saved_results().f[0].u64; }

template <bool Descending>
void sort_callbacks(std::vector<ModCallback>& callbacks, std::span<const std::size_t> order_positions) {
    std::sort(callbacks.begin(), callbacks.end(), [&](const ModCallback& a, const ModCallback& b) {
        const auto ka = order_key(order_positions, a.mod_index);
        const auto kb = order_key(order_positions, b.mod_index);
        return Descending ? ka > kb : ka < kb;
    });
}

}  // namespace

std::uint64_t order_key(std::span<const std::size_t> order_positions, std::uint64_t mod_index) {
    return mod_index < order_positions.size() ? order_positions[mod_index] : ~std::uint64_t{0};
}

void resize_hook_slot_table(std::uint64_t count) { hook_slots().resize(count); }
void set_hook_slot_at_return(std::uint64_t slot, bool at_return) { hook_slots()[slot].at_return = at_return; }
void add_hook(std::uint64_t slot, std::uint64_t mod_index, guest_func function) {
    hook_slots()[slot].callbacks.push_back({mod_index, function});
}

void sort_hooks(std::span<const std::size_t> order_positions) {
    for (auto& slot : hook_slots()) {
        if (slot.at_return) {
            sort_callbacks<true>(slot.callbacks, order_positions);
        } else {
            sort_callbacks<false>(slot.callbacks, order_positions);
        }
    }
}

void clear_hooks() { hook_slots().clear(); }
std::uint64_t hook_slot_count() { return hook_slots().size(); }

void register_hook_return_exports() {
    register_base_export("runtimehook_get_return_s32", get_return_32);
    register_base_export("runtimehook_get_return_u32", get_return_32);
    register_base_export("runtimehook_get_return_ptr", get_return_32);
    register_base_export("runtimehook_get_return_s16", get_return_s16);
    register_base_export("runtimehook_get_return_u16", get_return_u16);
    register_base_export("runtimehook_get_return_s8", get_return_s8);
    register_base_export("runtimehook_get_return_u8", get_return_u8);
    register_base_export("runtimehook_get_return_s64", get_return_64);
    register_base_export("runtimehook_get_return_u64", get_return_64);
    register_base_export("runtimehook_get_return_float", get_return_float);
    register_base_export("runtimehook_get_return_double", get_return_double);
}

}  // namespace runtime::mods

void run_hook(std::uint8_t* rdram, guest_context* ctx, std::uint64_t slot) {
    const auto& slots = runtime::mods::hook_slots();
    if (slot >= slots.size()) {
        std::printf("Hook slot %zu triggered, but only %zu hook slots have been registered!\n",
                    static_cast<std::size_t>(slot), slots.size());
        std::fflush(stdout);
        osemu::report_error("Encountered an error with loaded mods: hook slot out of bounds");
        osemu::error_exit(__FILE__, __LINE__, "run_hook", 1);
    }
    auto& saved = *runtime::mods::saved_hook_contexts;
    saved.push_back(*ctx);
    for (const auto& callback : slots[slot].callbacks) {
        callback.function(rdram, ctx);
        // Indexed afresh: a nested run may have grown the stack and moved it.
        *ctx = saved.back();
    }
    saved.pop_back();
}

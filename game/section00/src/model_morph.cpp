// Vertex copies, morphs and the deferred-free list. A morph writes only the copy of the bank being
// built, so the bank the renderer may still be reading keeps its shape; a released copy waits 16
// frames on the list before it goes back to the heap.
#include "game/section00/model_morph.h"

#include "game/section00/addresses.h"
#include "game/section00/game_heap.h"
#include "game/section00/model_instance.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/models.h"
#include "runtime/overlays.h"

#include <cstdio>

using namespace game::section00;

namespace {

// The three bytes of a vertex a morph blends (normal or colour); the byte at +15 is left alone.
constexpr std::uint32_t kBlendedBytes = 12;

float blend(float base, float target, float weight) { return base + (target - base) * weight; }

void blend_half(GuestMemory mem, std::uint32_t out, std::uint32_t base, std::int16_t target, float weight) {
    const float v = blend(static_cast<float>(mem.s16(base)), static_cast<float>(target), weight);
    mem.set_s16(out, static_cast<std::int16_t>(guest_trunc_w(v)));
}

void blend_byte(GuestMemory mem, std::uint32_t out, std::uint32_t base, std::int8_t target, float weight) {
    const float v = blend(static_cast<float>(mem.s8(base)), static_cast<float>(target), weight);
    mem.set_u8(out, static_cast<std::uint8_t>(guest_trunc_w(v)));
}

}  // namespace

void velm_deferred_free_reset(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_function_entry_hook(rdram, ctx, fn::velm_deferred_free_reset, kRomAddress);
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kDeferredFreeEntries; ++n) {
        const velm_deferred_free_entry entry = deferred_free_list(mem)[n];
        entry.block = 0;
        entry.frames_left = 0;
    }
}

// With every entry in use the block is not recorded and so never freed, as in the game; the loss
// is reported once.
void velm_deferred_free_add(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t block = GuestArgs{rdram, ctx}.u32(0);
    velm_native_function_entry_hook(rdram, ctx, fn::velm_deferred_free_add, kRomAddress);
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kDeferredFreeEntries; ++n) {
        const velm_deferred_free_entry entry = deferred_free_list(mem)[n];
        if (entry.block == 0) {
            entry.block = block;
            entry.frames_left = kDeferredFreeFrames;
            return;
        }
    }
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "Deferred-free list full: a released vertex copy stays allocated\n");
    }
}

void velm_deferred_free_tick(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_function_entry_hook(rdram, ctx, fn::velm_deferred_free_tick, kRomAddress);
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < kDeferredFreeEntries; ++n) {
        const velm_deferred_free_entry entry = deferred_free_list(mem)[n];
        if (entry.block == 0) {
            continue;
        }
        entry.frames_left = static_cast<std::uint8_t>(entry.frames_left - 1);
        if (entry.frames_left == 0) {
            GuestCall{rdram, ctx}.arg(entry.block).call(velm_heap_free);
            entry.block = 0;
        }
    }
}

void velm_model_copy_vertex_banks(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_model_instance instance{mem, GuestArgs{rdram, ctx}.u32(0)};
    for (std::uint32_t bank = 0; bank < 2; ++bank) {
        const std::uint32_t bytes = static_cast<std::uint32_t>(instance.vertex_count) * kVertexSize;
        const std::uint32_t copy = game_heap_alloc_or_exit(rdram, ctx, bytes, "a model's vertex copy");
        instance.vertex_copy[bank] = copy;
        const std::uint32_t from = instance.vertices;
        for (std::uint32_t i = 0; i < bytes; i += 4) {
            mem.set_u32(copy + i, mem.u32(from + i));
        }
    }
}

void velm_model_release_vertex_banks(std::uint8_t* rdram, guest_context* ctx) {
    const velm_model_instance instance{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    for (std::uint32_t bank = 0; bank < 2; ++bank) {
        const std::uint32_t copy = instance.vertex_copy[bank];
        if (copy != 0) {
            GuestCall{rdram, ctx}.arg(copy).call(velm_deferred_free_add);
            instance.vertex_copy[bank] = 0;
        }
    }
}

void velm_model_apply_morph(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t target = args.u32(0);
    const float weight = args.float_bits(1);
    if (!velm_native_morph_bank_check(rdram)) {
        return;
    }
    const GuestMemory mem{rdram};
    const velm_model_instance instance{mem, mem.u32(kCurrentModel)};
    const std::uint32_t base = instance.vertices;
    const std::uint32_t out = instance.vertex_copy[mem.u32(kNextBankIndex)];
    const std::int16_t first = velm_morph_target{mem, target}.vertex;
    if (first == velm_morph_target::kEnd) {
        return;
    }
    auto v = static_cast<std::uint32_t>(static_cast<std::int32_t>(first));
    for (std::uint32_t at = target; velm_morph_target{mem, at}.vertex != velm_morph_target::kEnd;
         at += velm_morph_target::kSize, ++v) {
        const velm_morph_target r{mem, at};
        const std::uint32_t from = base + kVertexSize * v;
        const std::uint32_t to = out + kVertexSize * v;
        blend_half(mem, to + 0, from + 0, r.x, weight);
        blend_half(mem, to + 2, from + 2, r.y, weight);
        blend_half(mem, to + 4, from + 4, r.z, weight);
        blend_byte(mem, to + kBlendedBytes + 0, from + kBlendedBytes + 0, r.byte_12, weight);
        blend_byte(mem, to + kBlendedBytes + 1, from + kBlendedBytes + 1, r.byte_13, weight);
        blend_byte(mem, to + kBlendedBytes + 2, from + kBlendedBytes + 2, r.byte_14, weight);
    }
}

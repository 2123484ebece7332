#include "native/material_builder_boundary.h"

#include "native/display_list_rewrite.h"
#include "native/hook_boundary.h"
#include "native/texture_frames.h"

#include "formats/graphics_records.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/models.h"

#include <stdexcept>

namespace velm::native_session {

namespace material_builder_boundary {

constexpr std::uint32_t kMaterialSignature = 0x47494D4F;  // "GIMO"
constexpr std::uint32_t kMaterialHeaderBytes = 80;
constexpr std::uint32_t kDataOffsetWord = 44;
constexpr std::uint32_t kResourceSegmentWord = 68;
constexpr std::uint32_t kDataSegmentWord = 76;
constexpr std::uint64_t kGameRamEnd = kGuestRdramEnd;

void rebind(NativeSegmentSlot& slot, std::uint32_t address) {
    if (slot.bound_address != address)
        slot = NativeSegmentSlot{.bound_address = address};
}

void enter(GuestMemory mem, guest_context* ctx, NativeTextureFrameState& s) {
    const auto material = static_cast<std::uint32_t>(ctx->r[reg::a2]);
    if (native_guest_range_valid(material, kMaterialHeaderBytes) && mem.u32(material) == kMaterialSignature) {
        const std::uint32_t resource_segment = mem.u32(material + kResourceSegmentWord);
        const std::uint32_t data_segment = mem.u32(material + kDataSegmentWord);
        if (resource_segment < s.segments.size())
            rebind(s.segments[resource_segment], material);
        const std::uint64_t data = std::uint64_t{material} + mem.u32(material + kDataOffsetWord);
        if (data_segment < s.segments.size() && data < kGameRamEnd)
            rebind(s.segments[data_segment], static_cast<std::uint32_t>(data));
    }
    const auto pointer = static_cast<std::uint32_t>(ctx->r[reg::a0]);
    s.builder_boundaries.push_back(native_guest_range_valid(pointer, 4) ? mem.u32(pointer) : 0);
}

bool anything_to_rewrite(const NativeTextureFrameState& s) {
    for (const NativeSegmentSlot& slot : s.segments) {
        if (slot.shift_active != 0 || slot.replacement_pixels != 0)
            return true;
    }
    return false;
}

void leave(std::uint8_t* rdram, guest_context* ctx, NativeTextureFrameState& s) {
    if (s.builder_boundaries.empty())
        throw std::logic_error("Unmatched material builder boundary");
    const std::uint32_t start = s.builder_boundaries.back();
    s.builder_boundaries.pop_back();
    const auto end = static_cast<std::uint32_t>(ctx->r[reg::v0]);
    if (start < s.arena_low || start > end || end > s.arena_top || start % 8 != 0 || end % 8 != 0 ||
        !anything_to_rewrite(s)) {
        return;
    }
    const GuestMemory mem{rdram};
    NativeDisplayListWalk walk;
    NativeVisitedLists visited;
    for (std::uint32_t at = start; at < end; at += formats::gbi::velm_gfx::kSize) {
        const formats::gbi::velm_gfx command{mem, at};
        std::uint32_t word0 = command.w0;
        std::uint32_t word1 = command.w1;
        const NativeRewriteLogEntry entry{at, word0, word1};
        if (!native_texture_rewrite_command(rdram, word0, word1, 0, visited, walk))
            continue;
        s.rewrite_log.push_back({entry.address, entry.old_word0, entry.old_word1, word0, word1});
        command.w0 = word0;
        command.w1 = word1;
    }
}

}  // namespace material_builder_boundary

void velm_native_material_builder_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t exit) {
    auto& s = native_texture_frame_state_for_update();
    if (s.frame_open == 0 || s.frame_owner != rdram)
        return;
    if (exit == 0)
        material_builder_boundary::enter(GuestMemory{rdram}, ctx, s);
    else
        material_builder_boundary::leave(rdram, ctx, s);
}

void install_material_builder_boundary() {
    ::velm_native_material_builder_boundary.install(guarded<velm_native_material_builder_boundary>);
}

}  // namespace velm::native_session

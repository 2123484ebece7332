#include "distance/distance_storage.h"

#include "distance/spill_storage.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "localization/image_hooks.h"
#include "native/distance_frame_arenas.h"
#include "native/hook_boundary.h"
#include "runtime/boot_resets.h"
#include "runtime/guest_memory.h"
#include "runtime/heap.h"
#include "runtime/native_hooks/frame_build.h"
#include "runtime/native_hooks/game_heap.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/world_module.h"

#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace velm::distance {

namespace distance_storage {

namespace s0 = game::section00;
using native_session::kDistanceArenaDisplayListOffset;
using native_session::kDistanceFrameArenaSize;

constexpr std::uint64_t kKseg0 = kGuestRamBase;
constexpr std::uint64_t kKseg0End = 0xA0000000u;
constexpr std::uint32_t kMatrixSlotBytes = 64;
constexpr std::uint32_t kSmallestHeapRegion = 32;
// The room limit of a bank without an arena, as the game's unsigned comparison sees it.
constexpr std::uint32_t kNoArenaRoomLimit = 0xFFFC0000u;

struct StorageState {
    // Only the game thread reads these; the arena table, which other threads read, is apart.
    std::uint8_t* registered = nullptr;
    std::vector<std::uint32_t> allocator_boundaries;
    WidescreenSettingsSource settings = nullptr;
};

StorageState& state() {
    static StorageState s;
    return s;
}

bool registered(std::uint8_t* rdram) { return rdram != nullptr && rdram == state().registered; }

std::uint32_t arena_base(std::uint8_t* rdram) {
    return native_session::native_distance_arena_base(native_distance_bank_index(rdram));
}

std::uint32_t take_arena(std::uint8_t* rdram) {
    void* block = runtime::guest_heap_alloc(rdram, kDistanceFrameArenaSize);
    if (block == nullptr)
        throw std::bad_alloc();
    const std::uint64_t base = kKseg0 + static_cast<std::uint64_t>(static_cast<std::uint8_t*>(block) - rdram);
    if (base + kDistanceFrameArenaSize > kKseg0End)
        throw std::logic_error("Distance frame arena outside kseg0");
    std::memset(block, 0, kDistanceFrameArenaSize);
    return static_cast<std::uint32_t>(base);
}

void clear_upper_half(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    for (std::uint32_t address = kDistanceClearStart; address < kDistanceClearEnd; address += 4)
        mem.set_u32(address, 0);
}

native_session::WidescreenSettings frame_settings() {
    const WidescreenSettingsSource source = state().settings;
    return source != nullptr ? source() : native_session::WidescreenSettings{};
}

}  // namespace distance_storage

void native_distance_storage_init(std::uint8_t* rdram) {
    using namespace distance_storage;
    auto& s = state();
    if (s.registered == rdram)
        return;
    clear_upper_half(rdram);
    native_distance_spill_reset();
    s.allocator_boundaries.clear();
    localization::native_localized_assets_install(rdram);
    for (std::uint32_t index = 0; index < 2; ++index)
        native_session::native_distance_arena_record(index, take_arena(rdram));
    s.registered = rdram;
}

void native_distance_storage_reset() {
    auto& s = distance_storage::state();
    s.registered = nullptr;
    native_session::native_distance_arenas_forget();
    s.allocator_boundaries.clear();
    // Seeded again by the next set-up.
    distance_spill_storage() = {};
}

std::uint8_t* native_distance_registered_rdram() { return distance_storage::state().registered; }

std::uint32_t native_distance_bank_index(std::uint8_t* rdram) {
    const std::uint32_t bank = GuestMemory{rdram}.u32(game::section00::kCurrentBank);
    for (std::uint32_t index = 0; index < 2; ++index) {
        if (bank == game::section00::frame_bank(index))
            return index;
    }
    throw std::logic_error("Distance storage: unknown frame bank");
}

std::uint32_t native_distance_display_list_start(std::uint32_t bank) {
    const std::uint32_t base = native_session::native_distance_arena_base(bank);
    return base != 0 ? base + native_session::kDistanceArenaDisplayListOffset : 0;
}

std::uint32_t native_distance_display_list_end(std::uint32_t bank) {
    const std::uint32_t base = native_session::native_distance_arena_base(bank);
    return base != 0 ? base + native_session::kDistanceFrameArenaSize : 0;
}

bool native_distance_room_available(std::uint8_t* rdram) {
    using namespace distance_storage;
    if (!registered(rdram))
        return true;
    const std::uint32_t start = native_distance_display_list_start(native_distance_bank_index(rdram));
    const std::uint32_t limit = start != 0 ? start + kDisplayListRoom : kNoArenaRoomLimit;
    const GuestMemory mem{rdram};
    if (mem.u32(s0::kMatrixSlotCounter) >= kMatrixRoom)
        return false;
    return mem.u32(s0::kDisplayListPointer) <= limit;
}

void velm_native_distance_allocator_begin(std::uint8_t* rdram, guest_context* ctx) {
    using namespace distance_storage;
    if (!registered(rdram))
        return;
    state().allocator_boundaries.push_back(static_cast<std::uint32_t>(ctx->r[reg::a0]));
}

void velm_native_distance_allocator_end(std::uint8_t* rdram, guest_context* ctx) {
    using namespace distance_storage;
    if (!registered(rdram))
        return;
    auto& boundaries = state().allocator_boundaries;
    if (boundaries.empty())
        throw std::logic_error("Distance allocator boundaries mismatched");
    const std::uint32_t size = boundaries.back();
    boundaries.pop_back();
    const bool heap_set_up = GuestMemory{rdram}.u32(s0::kHeapHead) != s0::kNoHeap;
    if (static_cast<std::uint32_t>(ctx->r[reg::v0]) == 0 && heap_set_up)
        ctx->r[reg::v0] = guest_sext32(native_distance_spill_alloc(rdram, size));
}

bool velm_native_distance_spill_free(std::uint8_t* rdram, guest_context* ctx) {
    if (!distance_storage::registered(rdram) ||
        !native_distance_spill_free(static_cast<std::uint32_t>(ctx->r[reg::a0])))
        return false;
    ctx->r[reg::v0] = 0;
    return true;
}

bool velm_native_distance_spill_free_address(std::uint8_t* rdram, std::uint32_t address) {
    return distance_storage::registered(rdram) && native_distance_spill_free(address);
}

void velm_native_distance_spill_reset(std::uint8_t* rdram, guest_context* ctx) {
    using namespace distance_storage;
    if (registered(rdram) && static_cast<std::uint32_t>(ctx->r[reg::a1]) >= kSmallestHeapRegion)
        native_distance_spill_reset();
}

void velm_native_distance_begin_display_list(std::uint8_t* rdram, guest_context*) {
    using namespace distance_storage;
    // Unregistered, the game has already pointed the list at its bank's own area.
    if (!registered(rdram))
        return;
    const std::uint32_t start = native_distance_display_list_start(native_distance_bank_index(rdram));
    GuestMemory{rdram}.set_u32(s0::kDisplayListPointer, start);
    native_session::native_widescreen_frame_begin(rdram, frame_settings());
}

void velm_native_distance_display_list_offset(std::uint8_t* rdram, guest_context* ctx) {
    using namespace distance_storage;
    if (!registered(rdram))
        return;
    const std::uint32_t start = native_distance_display_list_start(native_distance_bank_index(rdram));
    ctx->r[reg::a1] = guest_sext32(static_cast<std::uint32_t>(ctx->r[reg::a0]) - start);
}

void velm_native_distance_end_display_list(std::uint8_t* rdram, guest_context* ctx) {
    using namespace distance_storage;
    if (!registered(rdram))
        return;
    const std::uint32_t bank = native_distance_bank_index(rdram);
    const std::uint32_t start = native_distance_display_list_start(bank);
    const std::uint32_t end = native_distance_display_list_end(bank);
    const std::uint32_t pointer = GuestMemory{rdram}.u32(s0::kDisplayListPointer);
    if (pointer < start || pointer > end || pointer % 8 != 0)
        throw std::logic_error("Distance DL arena exhausted");
    ctx->r[reg::a3] = guest_sext32(start - static_cast<std::uint32_t>(ctx->r[reg::a2]));
}

std::uint32_t velm_native_distance_matrix_address(std::uint8_t* rdram, std::uint32_t index, std::uint32_t address) {
    using namespace distance_storage;
    if (!registered(rdram))
        return address;
    if (index >= kMatrixSlots)
        throw std::logic_error("Distance matrix arena exhausted");
    return arena_base(rdram) + kMatrixSlotBytes * index;
}

std::uint32_t velm_native_distance_physical_address(std::uint32_t address) {
    // A command that points into an arena keeps its KSEG0 form.
    return native_session::native_distance_arena_contains(address, 8) ? address : address & 0x1FFFFFFFu;
}

bool velm_native_distance_has_room() { return native_distance_room_available(distance_storage::state().registered); }

bool velm_native_distance_no_room(std::uint8_t* rdram) { return !native_distance_room_available(rdram); }

void install_distance_storage_hooks(WidescreenSettingsSource settings) {
    using native_session::guarded;
    distance_storage::state().settings = settings;
    ::native_distance_storage_init.install(guarded<native_distance_storage_init>);
    ::velm_native_distance_allocator_begin.install(guarded<velm_native_distance_allocator_begin>);
    ::velm_native_distance_allocator_end.install(guarded<velm_native_distance_allocator_end>);
    ::velm_native_distance_spill_free.install(guarded<velm_native_distance_spill_free>);
    ::velm_native_distance_spill_free_address.install(guarded<velm_native_distance_spill_free_address>);
    ::velm_native_distance_spill_reset.install(guarded<velm_native_distance_spill_reset>);
    ::velm_native_distance_begin_display_list.install(guarded<velm_native_distance_begin_display_list>);
    ::velm_native_distance_display_list_offset.install(guarded<velm_native_distance_display_list_offset>);
    ::velm_native_distance_end_display_list.install(guarded<velm_native_distance_end_display_list>);
    ::velm_native_distance_matrix_address.install(guarded<velm_native_distance_matrix_address>);
    ::velm_native_distance_physical_address.install(velm_native_distance_physical_address);
    ::velm_native_distance_has_room.install(guarded<velm_native_distance_has_room>);
    ::velm_native_distance_no_room.install(guarded<velm_native_distance_no_room>);
    runtime::register_boot_reset(runtime::BootResetOrder::kDistanceStorage, "distance storage",
                                 [](std::uint8_t*, guest_context*) { native_distance_storage_reset(); });
}

}  // namespace velm::distance

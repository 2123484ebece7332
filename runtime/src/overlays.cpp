#include "runtime/overlays.h"
#include "game/section03/pending.h"

#include "game/section00/addresses.h"
#include "game/section00/boot.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_modes.h"
#include "game/section00/model_properties.h"
#include "game/section00/rom_dma.h"
#include "game/section00/rom_items.h"
#include "game/section00/serial_glue.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/runtime.h"
#include "runtime/sections.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace runtime {

namespace {

// The hooked game functions and the words they look at, as the game's tables name them.
namespace s0 = game::section00;
constexpr std::uint32_t kEntryFunction = s0::fn::velm_entry;
constexpr std::uint32_t kRomDmaFunction = s0::fn::velm_rom_dma;
constexpr std::uint32_t kPadReadFunction = s0::fn::velm_pad_read;
constexpr std::uint32_t kModelLatchFunction = s0::fn::velm_model_get_anim_time;
constexpr std::uint32_t kOverlayAreaClearFunction = s0::fn::velm_overlay_area_clear;
constexpr std::uint32_t kCutsceneUpdateFunction = game::section03::fn::velm_cutscene_update;
constexpr std::uint32_t kPadsQueryPresentFunction = s0::fn::velm_pads_query_present;
constexpr std::uint32_t kSection0Rom = s0::kRomAddress;
constexpr std::size_t kSection3Row = 2;

// What the boot's first-megabyte copy put behind section 0: overlays registered at wrong places.
constexpr std::uint32_t kBootOverlayRangeStart = s0::kRamAddress + s0::kSize;
constexpr std::uint32_t kBootOverlayRangeSize = s0::kRamAddress + kBootCopySize - kBootOverlayRangeStart;

// The bounded refill copy of the ROM stream reader.
constexpr std::uint32_t kStreamStagingBuffer = s0::rom_item::kStagingBuffer;
constexpr std::uint32_t kStreamRefillMax = s0::rom_item::kBufferSize - 1;

constexpr std::size_t kIndexSlots = 128;

struct PendingCopy {
    std::uint32_t rom = 0;
    std::uint32_t ram = 0;
    std::uint32_t size = 0;
    bool pending = false;
};

struct Tracking {
    std::once_flag rows_built;
    std::array<OverlaySectionInfo, kOverlayCount> rows{};
    std::array<std::uint8_t, kIndexSlots> index{};
    std::array<std::atomic<std::uint8_t>, kOverlayCount> loaded{};
    std::array<std::atomic<std::uint64_t>, kOverlayCount> generation{};
    std::atomic<std::uint64_t> generation_counter{1};
};

Tracking& tracking() {
    static auto* instance = new Tracking;
    return *instance;
}

thread_local bool t_bounded_copy = false;
thread_local PendingCopy t_pending;

std::array<std::uint8_t, 2> prerequisites_of(std::size_t section) {
    const auto row = [](std::size_t s) { return static_cast<std::uint8_t>(s - 1); };
    if (section == 2 || section == 3 || section == 20) {
        return {row(1), kNoOverlayRow};
    }
    if ((section >= 4 && section <= 19) || (section >= 30 && section <= 48)) {
        return {row(3), row(1)};
    }
    if (section >= 21 && section <= 29) {
        return {row(20), row(1)};
    }
    return {kNoOverlayRow, kNoOverlayRow};  // sections 1 and 49
}

std::size_t home_slot(std::uint32_t rom) { return ((rom >> 4) * 0x9E3779B9u) >> 25; }

void build_rows(Tracking& t) {
    for (const SectionRecord& record : section_records()) {
        if (record.index < 1 || record.index > kOverlayCount) {
            continue;
        }
        t.rows[record.index - 1] = {record.rom_addr, record.ram_addr, record.size, true,
                                    prerequisites_of(record.index)};
    }
    t.index.fill(kNoOverlayRow);
    for (std::size_t row = 0; row < kOverlayCount; ++row) {
        if (!t.rows[row].present) {
            continue;
        }
        std::size_t slot = home_slot(t.rows[row].rom);
        while (t.index[slot] != kNoOverlayRow) {
            slot = (slot + 1) % kIndexSlots;
        }
        t.index[slot] = static_cast<std::uint8_t>(row);
    }
}

[[noreturn]] void end_copy_sequence(int code, const char* what) {
    char message[160];
    std::snprintf(message, sizeof message, "Overlay tracking: %s (exit code %d)\n", what, code);
    osemu::fatal_exit(message, code);
}

bool overlaps(const OverlaySectionInfo& row, std::uint32_t address, std::uint32_t size) {
    const std::uint64_t end = static_cast<std::uint64_t>(address) + size;
    return row.ram < end && address < static_cast<std::uint64_t>(row.ram) + row.size;
}

void unload_row(Tracking& t, std::size_t row) {
    unload_sections_in_ram_range(t.rows[row].ram, t.rows[row].size);
    t.loaded[row].store(0);
}

bool row_loaded(std::size_t row) { return row < kOverlayCount && tracking().loaded[row].load() != 0; }

// The newest load among the row and everything it needs, or 0 when any of them is not loaded.
std::uint64_t chain_generation(std::size_t row) {
    if (!row_loaded(row)) {
        return 0;
    }
    std::uint64_t newest = tracking().generation[row].load();
    for (const std::uint8_t prerequisite : tracking().rows[row].prerequisites) {
        if (prerequisite == kNoOverlayRow) {
            continue;
        }
        const std::uint64_t generation = chain_generation(prerequisite);
        if (generation == 0) {
            return 0;
        }
        newest = std::max(newest, generation);
    }
    return newest;
}

void enter_rom_dma(std::uint8_t* rdram, guest_context* ctx) {
    auto& t = tracking();
    const GuestArgs args{rdram, ctx};
    const std::uint32_t rom = args.u32(0);
    const std::uint32_t destination = args.u32(1);
    std::uint32_t size = args.u32(2);
    if (std::exchange(t_bounded_copy, false)) {
        if (destination != kStreamStagingBuffer || size > kStreamRefillMax) {
            end_copy_sequence(kExitUnboundedCopy, "the flagged copy is not the bounded stream refill");
        }
        if (size == kStreamRefillMax) {
            size = kStreamRefillMax + 1;
            ctx->r[reg::a2] = size;
        }
    }
    if (t_pending.pending) {
        end_copy_sequence(kExitUncommittedCopy, "a ROM copy started before the previous one was committed");
    }
    for (std::size_t row = 0; row < kOverlayCount; ++row) {
        if (t.loaded[row].load() != 0 && overlaps(t.rows[row], destination, size)) {
            unload_row(t, row);
        }
    }
    t_pending = {rom, destination, size, true};
}

}  // namespace

std::span<const OverlaySectionInfo> overlay_sections() { return tracking().rows; }

std::uint8_t overlay_row_of_rom(std::uint32_t rom) {
    const auto& t = tracking();
    for (std::size_t slot = home_slot(rom), probes = 0; probes < kIndexSlots;
         slot = (slot + 1) % kIndexSlots, ++probes) {
        const std::uint8_t row = t.index[slot];
        if (row == kNoOverlayRow) {
            return kNoOverlayRow;
        }
        if (t.rows[row].rom == rom) {
            return row;
        }
    }
    return kNoOverlayRow;
}

void overlay_tracking_reset() {
    auto& t = tracking();
    std::call_once(t.rows_built, [&] { build_rows(t); });
    for (std::size_t row = 0; row < kOverlayCount; ++row) {
        t.loaded[row].store(0);
        t.generation[row].store(0);
    }
    t_bounded_copy = false;
    t_pending = {};
}

}  // namespace runtime

void velm_native_function_entry_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function,
                                     std::uint32_t section_rom) {
    using namespace runtime;
    auto& t = tracking();
    const OverlaySectionInfo& section3 = t.rows[kSection3Row];
    if (function == kCutsceneUpdateFunction && section3.present && section_rom == section3.rom &&
        native_current_unpublished_frame() == nullptr && native_time_current_slice() == nullptr) {
        native_early_start_latch(rdram);
        native_frame_bank_registry_hook(rdram, ctx, function);
        return;
    }
    if (function == kEntryFunction) {
        native_distance_storage_init(rdram);
        unload_sections_in_ram_range(kBootOverlayRangeStart, kBootOverlayRangeSize);
        for (auto& flag : t.loaded) {
            flag.store(0);
        }
    }
    if (function == kPadReadFunction && section_rom == kSection0Rom) {
        // Without the shell's input layer there is nothing to compare with.
        if (input_connected_mask.installed()) {
            const std::uint8_t usable = GuestMemory{rdram}.u8(s0::kPadPresentMask) & 0xF;
            if (usable != (input_connected_mask() & 0xF)) {
                // The game rebuilds its controller state; the caller's registers stay as they were.
                guest_context copy = *ctx;
                guest_context_set_fr_mode(&copy, ctx->fr_mode != 0);
                get_function(kPadsQueryPresentFunction)(rdram, &copy);
            }
        }
        native_frame_bank_registry_hook(rdram, ctx, function);
        return;
    }
    native_frame_bank_registry_hook(rdram, ctx, function);
    if (function == kOverlayAreaClearFunction) {
        for (std::size_t row = 0; row < kOverlayCount; ++row) {
            if (t.loaded[row].load() != 0) {
                unload_row(t, row);
            }
        }
    }
    if (function == kModelLatchFunction && section_rom == kSection0Rom) {
        velm_native_enemy_latch_model(rdram, GuestArgs{rdram, ctx}.u32(0));
        return;
    }
    if (function == kRomDmaFunction) {
        enter_rom_dma(rdram, ctx);
    }
}

void velm_native_commit_overlay_dma() {
    using namespace runtime;
    auto& t = tracking();
    const PendingCopy copy = t_pending;
    for (std::size_t row = 0; row < kOverlayCount && copy.pending; ++row) {
        const OverlaySectionInfo& info = t.rows[row];
        if (!info.present || info.rom != copy.rom || info.ram != copy.ram || info.size != copy.size) {
            continue;
        }
        if (!native_overlay_prerequisites_loaded(row)) {
            end_copy_sequence(kExitMissingPrerequisite, "an overlay was loaded without its prerequisites");
        }
        const std::uint64_t generation = t.generation_counter.fetch_add(1);
        if (generation == 0) {
            end_copy_sequence(kExitMissingPrerequisite, "the load generation counter wrapped");
        }
        load_sections_in_rom_range(info.rom, info.ram, info.size);
        t.generation[row].store(generation);
        t.loaded[row].store(1);
    }
    t_pending.pending = false;
}

void velm_native_flag_next_rom_dma() { runtime::t_bounded_copy = true; }

bool native_overlay_prerequisites_loaded(std::size_t row) {
    using namespace runtime;
    if (row >= kOverlayCount) {
        return false;
    }
    for (const std::uint8_t prerequisite : tracking().rows[row].prerequisites) {
        if (prerequisite != kNoOverlayRow && !row_loaded(prerequisite)) {
            return false;
        }
    }
    return true;
}

std::uint32_t native_overlay_section_is_loaded(std::uint32_t section_rom) {
    using namespace runtime;
    const std::uint8_t row = overlay_row_of_rom(section_rom);
    return row_loaded(row) && native_overlay_prerequisites_loaded(row) ? 1 : 0;
}

std::uint64_t native_overlay_section_generation(std::uint32_t section_rom) {
    using namespace runtime;
    const std::uint8_t row = overlay_row_of_rom(section_rom);
    return row == kNoOverlayRow ? 0 : chain_generation(row);
}

#include "native/frame_bank_registry.h"

#include "native/native_hooks_internal.h"
#include "native/native_session.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/model_morph.h"
#include "game/section00/service_wrappers.h"
#include "runtime/fatal.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/frame_build.h"
#include "runtime/native_hooks/overlay_tracking.h"

#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

// The ambient word pair stands before the light records.
constexpr std::uint32_t kLightBlock = s0::kLightRecords - 8;
constexpr std::uint32_t kLightExtra = kLightBlock + 32;
constexpr std::uint32_t kMinimumHeapRegion = 32;
constexpr std::size_t kMaxOverflow = 524'287;

[[noreturn]] void broken(const char* reason) { native_fatal_error(std::string("Frame-bank registry: ") + reason); }

struct BankRecord {
    std::uint64_t ticket = 0;
    bool in_use = false;
    bool published = false;
};

struct Retirement {
    std::uint32_t address = 0;
    std::uint64_t ticket = 0;
};

struct Overflow {
    std::uint32_t address;
    std::uint64_t ticket;
    std::uint8_t countdown;
};

struct NativeBankTicketRegistry {
    std::mutex mutex;
    std::uint64_t counter = 0;
    BankRecord banks[2];
    Retirement table[s0::kDeferredFreeEntries];
    std::vector<Overflow> overflow;
    bool enabled = false;
};

NativeBankTicketRegistry& registry() {
    static NativeBankTicketRegistry r;
    return r;
}

struct LightSnapshots {
    std::mutex mutex;
    NativeLightSnapshot banks[2];
    bool enabled = false;
};

LightSnapshots& snapshots() {
    static LightSnapshots s;
    return s;
}

std::optional<std::uint32_t> bank_of(std::uint32_t address) {
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (address - s0::frame_bank(i) < s0::kFrameBankSize) {
            return i;
        }
    }
    return std::nullopt;
}

std::uint32_t known_bank(std::uint32_t address) {
    const std::optional<std::uint32_t> bank = bank_of(address);
    if (!bank) {
        broken("unknown bank");
    }
    return *bank;
}

void append_overflow(NativeBankTicketRegistry& r, const Overflow& entry) {
    if (r.overflow.size() >= kMaxOverflow) {
        broken("more retirements than RAM allocations");
    }
    r.overflow.push_back(entry);
}

bool parsed_through(const NativeBankTicketRegistry& r, std::uint64_t ticket) {
    for (const BankRecord& bank : r.banks) {
        if (bank.in_use && bank.ticket <= ticket) {
            return false;
        }
    }
    return true;
}

void frame_build_started(NativeBankTicketRegistry& r, std::uint32_t bank_address) {
    BankRecord& bank = r.banks[known_bank(bank_address)];
    if (bank.in_use) {
        broken("bank reused before parsing");
    }
    if (r.counter == std::numeric_limits<std::uint64_t>::max()) {
        broken("ticket overflow");
    }
    bank = {++r.counter, true, false};
}

void frame_published(NativeBankTicketRegistry& r, std::uint32_t bank_address) {
    BankRecord& bank = r.banks[known_bank(bank_address)];
    if (!bank.in_use || bank.published) {
        broken("unmatched publication");
    }
    bank.published = true;
}

void heap_set_up(NativeBankTicketRegistry& r, const GuestMemory& mem) {
    for (std::uint32_t n = 0; n < s0::kDeferredFreeEntries; ++n) {
        r.table[n] = {};
        s0::deferred_free_list(mem)[n].block = 0;
        s0::deferred_free_list(mem)[n].frames_left = 0;
    }
    r.overflow.clear();
}

void list_cleared(NativeBankTicketRegistry& r, const GuestMemory& mem) {
    for (std::uint32_t n = 0; n < s0::kDeferredFreeEntries; ++n) {
        const s0::velm_deferred_free_entry entry = s0::deferred_free_list(mem)[n];
        if (entry.block != 0) {
            if (entry.block != r.table[n].address) {
                broken("untracked entry at registry reset");
            }
            append_overflow(r, {entry.block, r.table[n].ticket, entry.frames_left});
        }
        r.table[n] = {};
    }
}

void retired(NativeBankTicketRegistry& r, const GuestMemory& mem, std::uint32_t address) {
    if (address == 0) {
        return;
    }
    if (address % 16 != 0 || address < 0x80000010 || address > 0x807FFFFF) {
        broken("invalid retired allocation");
    }
    for (std::uint32_t n = 0; n < s0::kDeferredFreeEntries; ++n) {
        if (s0::deferred_free_list(mem)[n].block == 0) {
            r.table[n] = {address, r.counter};
            return;
        }
    }
    append_overflow(r, {address, r.counter, s0::kDeferredFreeFrames});
}

// Holds back the game's own frees, and returns the overflow blocks due now, freed by the caller
// outside the registry mutex.
std::vector<std::uint32_t> retirement_step(NativeBankTicketRegistry& r, const GuestMemory& mem) {
    for (std::uint32_t n = 0; n < s0::kDeferredFreeEntries; ++n) {
        const s0::velm_deferred_free_entry entry = s0::deferred_free_list(mem)[n];
        if (entry.block == 0) {
            r.table[n] = {};
            continue;
        }
        if (entry.block != r.table[n].address) {
            broken("untracked guest retirement");
        }
        if (entry.frames_left == 1) {
            if (parsed_through(r, r.table[n].ticket)) {
                r.table[n] = {};
            } else {
                entry.frames_left = 2;  // the game's step leaves it at 1 again
            }
        }
    }
    std::vector<std::uint32_t> due;
    std::vector<Overflow> kept;
    for (Overflow& entry : r.overflow) {
        if (entry.countdown != 0) {
            --entry.countdown;
        }
        if (entry.countdown == 0 && parsed_through(r, entry.ticket)) {
            due.push_back(entry.address);
        } else {
            kept.push_back(entry);
        }
    }
    r.overflow = std::move(kept);
    return due;
}

void registry_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function) {
    native_frame_bank_registry_event(rdram, ctx, function);
}

void light_snapshot_hook(std::uint8_t* rdram, std::uint32_t bank) { native_light_snapshot_publish(rdram, bank); }

}  // namespace

void native_frame_bank_registry_event(std::uint8_t* rdram, guest_context* ctx, std::uint32_t function) {
    NativeBankTicketRegistry& r = registry();
    const GuestMemory mem{rdram};
    NativeHookSite site{ctx};
    std::vector<std::uint32_t> due;
    {
        std::lock_guard lock(r.mutex);
        if (!r.enabled) {
            return;
        }
        switch (function) {
            case s0::fn::velm_frame_build:
                frame_build_started(r, site.a0);
                break;
            case s0::fn::velm_gfx_task_send:
                frame_published(r, mem.u32(s0::kCurrentBank));
                break;
            case s0::fn::velm_heap_region_init:
                if (site.a1 >= kMinimumHeapRegion) {
                    heap_set_up(r, mem);
                }
                break;
            case s0::fn::velm_deferred_free_reset:
                list_cleared(r, mem);
                break;
            case s0::fn::velm_deferred_free_add:
                retired(r, mem, site.a0);
                break;
            case s0::fn::velm_deferred_free_tick:
                due = retirement_step(r, mem);
                break;
            default:
                break;
        }
    }
    for (const std::uint32_t block : due) {
        guest_context copy;
        native_copy_guest_context(&copy, ctx);
        GuestCall{rdram, &copy}.arg(block).call_at(s0::fn::velm_heap_free);
    }
}

void native_bank_registry_parse_complete(std::uint32_t display_list) {
    NativeBankTicketRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!r.enabled) {
        return;
    }
    BankRecord& bank = r.banks[known_bank(display_list)];
    if (!bank.in_use || !bank.published) {
        broken("unmatched parse completion");
    }
    bank.in_use = false;
}

void native_bank_registry_enable() {
    std::lock_guard lock(registry().mutex);
    registry().enabled = true;
}

void native_bank_registry_clear() {
    NativeBankTicketRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.counter = 0;
    r.banks[0] = {};
    r.banks[1] = {};
    for (Retirement& entry : r.table) {
        entry = {};
    }
    r.overflow.clear();
    r.enabled = false;
}

void native_light_snapshot_publish(std::uint8_t* rdram, std::uint32_t bank) {
    LightSnapshots& s = snapshots();
    std::lock_guard lock(s.mutex);
    if (!s.enabled) {
        return;
    }
    const std::optional<std::uint32_t> index = bank_of(bank);
    if (!index || bank != s0::frame_bank(*index)) {
        broken("unreviewed task bank");
    }
    NativeLightSnapshot& snapshot = s.banks[*index];
    if (snapshot.valid) {
        broken("bank republished before light snapshot consumption");
    }
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < 8; ++i) {
        snapshot.lights[i] = mem.u32(kLightBlock + 4 * i);
    }
    for (std::uint32_t i = 0; i < 2; ++i) {
        snapshot.extra[i] = mem.u32(kLightExtra + 4 * i);
    }
    snapshot.native_world = native_session_world_scene_running() && native_in_unpublished_frame() &&
                            mem.u32(s0::kScreenWidth) == 320 && mem.u32(s0::kScreenHeight) == 240 &&
                            mem.u32(s0::kFramebufferBackgroundSwitch) == 0;
    snapshot.framebuffer = mem.u32(s0::kDepthImage) & 0x1FFFFFFF;
    snapshot.valid = true;
}

bool native_light_snapshot_take(std::uint32_t display_list, NativeLightSnapshot& out) {
    LightSnapshots& s = snapshots();
    std::lock_guard lock(s.mutex);
    const std::optional<std::uint32_t> index = bank_of(display_list);
    if (!index || !s.banks[*index].valid) {
        return false;
    }
    out = s.banks[*index];
    s.banks[*index].valid = false;
    return true;
}

const std::uint32_t* native_light_snapshot_address(const NativeLightSnapshot& snapshot, std::uint32_t offset) {
    return offset == 0 || offset == 8 || offset == 24 ? &snapshot.lights[offset / 4] : nullptr;
}

void native_light_snapshot_enable() {
    std::lock_guard lock(snapshots().mutex);
    snapshots().enabled = true;
}

void native_light_snapshot_clear() {
    LightSnapshots& s = snapshots();
    std::lock_guard lock(s.mutex);
    s.banks[0] = {};
    s.banks[1] = {};
    s.enabled = false;
}

void native_bank_registry_reset() {
    bool enabled = false;
    {
        std::lock_guard lock(registry().mutex);
        enabled = registry().enabled;
    }
    native_bank_registry_clear();
    if (enabled) {
        native_bank_registry_enable();
    }
}

void native_light_snapshot_reset() {
    bool enabled = false;
    {
        std::lock_guard lock(snapshots().mutex);
        enabled = snapshots().enabled;
    }
    native_light_snapshot_clear();
    if (enabled) {
        native_light_snapshot_enable();
    }
}

void install_frame_bank_registry_hooks() {
    ::native_frame_bank_registry_hook.install(registry_hook);
    velm_native_light_snapshot.install(light_snapshot_hook);
}

}  // namespace velm::native_session

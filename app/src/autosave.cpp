#include "app/autosave.h"

#include "app/shell_hooks.h"
#include "game/section00/functions.h"
#include "game/section00/process_slots.h"
#include "game/section00/save_slots.h"
#include "game/section01/game_state.h"
#include "game/section02/addresses.h"
#include "game/section02/stage_map.h"
#include "game/section02/stage_map_drawing.h"
#include "game/section02/stage_map_update.h"
#include "runtime/boot_resets.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/save_screen.h"
#include "runtime/overlays.h"

#include <atomic>
#include <chrono>

namespace app {

namespace {

// The menu module (overlay section 2) and the words of its save screen. The module is not
// translated yet; these are the addresses its save screen's processes and state live at.
constexpr std::uint32_t kMenuModuleRom = game::section02::kRomAddress;
constexpr std::uint32_t kSaveScreenUpdate = game::section02::fn::velm_s2_menu_801BB52C;  // velm_s2_menu_801BB52C
constexpr std::uint32_t kSaveScreenDraw = game::section02::fn::velm_stage_map_draw;
constexpr std::uint32_t kSaveScreenState = game::section02::kMapState;
constexpr std::uint32_t kSaveScreenCountdownA = game::section02::kMapLeaveCountdown;
constexpr std::uint32_t kSaveScreenCountdownB = game::section02::kMapMoveCounter;

constexpr std::uint32_t kUpdateGroup = 0;
constexpr std::uint32_t kDrawGroup = 1;
constexpr std::uint32_t kLastSlot = 2;
constexpr std::int64_t kShownMilliseconds = 2000;

struct Latch {
    std::int32_t slot = -1;
    std::uint64_t generation = 0;
};

// The hooks run on the guest thread of the menu module, so the latch needs no lock; the setting is
// written by the settings' thread and the deadline read by the Gfx Thread.
Latch g_latch;
std::atomic<bool> g_enabled{true};
// 0 none; positive: "saved" shown until then; negative: "failed" shown until its absolute value.
std::atomic<std::int64_t> g_deadline{0};

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool running(std::uint32_t state) { return state == 2 || state == 3; }

// The save screen's update and draw processes hold the first two process slots.
bool on_save_screen(GuestMemory mem) {
    const auto update = game::section00::process_slots(mem)[0];
    const auto draw = game::section00::process_slots(mem)[1];
    return running(update.state) && running(draw.state) && update.group == kUpdateGroup && draw.group == kDrawGroup &&
           update.entry == kSaveScreenUpdate && draw.entry == kSaveScreenDraw;
}

// The slot may be saved: at most slot 2, in use, and nothing holding the save off.
bool slot_saveable(GuestMemory mem, std::uint32_t slot) {
    return slot <= kLastSlot && game::section00::velm_save_slot{mem, game::section00::save_slot(slot)}.in_use == 1 &&
           game::section00::velm_game_state{mem}.byte_3763 == 0;
}

void set_enabled(bool enabled) { g_enabled.store(enabled); }

void latch(std::uint8_t* rdram, guest_context*) {
    g_latch = Latch{};
    const GuestMemory mem{rdram};
    const std::uint64_t generation = native_overlay_section_generation(kMenuModuleRom);
    const std::uint32_t slot = game::section00::velm_game_state{mem}.save_slot;
    if (generation != 0 && on_save_screen(mem) && slot_saveable(mem, slot)) {
        g_latch = Latch{static_cast<std::int32_t>(slot), generation};
    }
}

void run(std::uint8_t* rdram, guest_context* ctx) {
    if (g_latch.slot < 0) {
        return;
    }
    const auto slot = static_cast<std::uint32_t>(g_latch.slot);
    const std::uint64_t generation = g_latch.generation;
    g_latch.slot = -1;  // one try per latch
    if (!g_enabled.load() || generation == 0 || native_overlay_section_generation(kMenuModuleRom) != generation) {
        return;
    }
    const GuestMemory mem{rdram};
    if (!on_save_screen(mem) || game::section00::velm_game_state{mem}.save_slot != slot || !slot_saveable(mem, slot) ||
        mem.u32(kSaveScreenState) != 0 || mem.u32(kSaveScreenCountdownA) != 0 || mem.u32(kSaveScreenCountdownB) != 0) {
        return;
    }
    // The game's own routines on a copy of the registers: the screen's code goes on with its own.
    guest_context copy = *ctx;
    guest_context_set_fr_mode(&copy, ctx->fr_mode != 0);
    GuestCall{rdram, &copy}.arg(slot).call_at(game::section00::fn::velm_save_store_game_state);
    const std::uint32_t failed =
        GuestCall{rdram, &copy}.arg(slot).call_at(game::section00::fn::velm_save_write_slot).v0();
    const std::int64_t deadline = now_ms() + kShownMilliseconds;
    g_deadline.store(failed != 0 ? -deadline : deadline);
}

void reset_at_boot(std::uint8_t*, guest_context*) { autosave_reset(); }

}  // namespace

void install_autosave() {
    autosave_set_enabled.install(set_enabled);
    ::autosave_latch.install(latch);
    ::autosave_run.install(run);
    runtime::register_boot_reset(runtime::BootResetOrder::kAutosave, "autosave", reset_at_boot);
}

AutosaveResult autosave_result() {
    const std::int64_t deadline = g_deadline.load();
    const std::int64_t now = now_ms();
    if (now < deadline) {
        return AutosaveResult::kSaved;
    }
    if (deadline < 0 && now < -deadline) {
        return AutosaveResult::kFailed;
    }
    return AutosaveResult::kNone;
}

void autosave_reset() {
    g_latch = Latch{};
    g_deadline.store(0);
}

}  // namespace app

#include "native/modern_camera.h"

#include "native/game_ram.h"
#include "native/hook_boundary.h"

#include "game/section00/addresses.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/addresses.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "runtime/boot_resets.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/camera.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/overlays.h"

#include <atomic>

using game::section00::velm_object_record;

namespace velm::native_camera {

namespace {

namespace s0 = game::section00;

constexpr std::uint32_t kWorldUpdate = game::section03::fn::velm_world_update;
constexpr std::uint32_t kWorldDraw = game::section03::fn::velm_world_draw;
// The world module (section 3) by its cartridge address.
constexpr std::uint32_t kWorldSectionRom = game::section03::kRomAddress;
constexpr std::uint32_t kSlotRunning = 2;
constexpr std::uint32_t kSlotFree = 0;
constexpr std::uint32_t kSlotEnded = 5;
constexpr std::uint32_t kPlayerParamsSize = 0x58;
constexpr std::uint32_t kPlayerState = velm_object_record::kState;

// Words that are zero in ordinary play: the cutscene, the world mode, a word beside it, the area
// change, the blank-frame counter and the framebuffer background.
constexpr std::uint32_t kQuietWords[] = {game::section03::kCutsceneRunning,
                                         game::section03::velm_world_globals::kWorldMode,
                                         game::section03::velm_world_globals::kExitCountdown,
                                         game::section03::velm_world_globals::kAreaChangeState,
                                         game::section03::velm_world_globals::kBlankFrames,
                                         game::section00::kFramebufferBackgroundSwitch};
// Bytes likewise: the room change and the special view; and the demo byte of the game state.
constexpr std::uint32_t kQuietBytes[] = {game::section03::velm_world_globals::kRoomChangeState, kSpecialViewByte};
// Words that are set while the world runs.
constexpr std::uint32_t kRunningWords[] = {game::section00::kUpdatePassSwitch, game::section00::kDrawPassSwitch};

NativeModernCamera g_camera;
std::atomic<bool> g_special_view{false};

bool player_record_valid(std::uint32_t record) {
    const std::uint32_t offset = record - s0::objects::kArray;
    return offset % s0::objects::kRecordSize == 0 && offset / s0::objects::kRecordSize < s0::objects::kRecordCount;
}

bool world_slots_run(GuestMemory mem) {
    const auto slots = s0::process_slots(mem);
    if (slots[0].state != kSlotRunning || slots[0].group != s0::kUpdatePass || slots[0].entry != kWorldUpdate ||
        slots[1].state != kSlotRunning || slots[1].group != s0::kDrawPass || slots[1].entry != kWorldDraw) {
        return false;
    }
    for (std::uint32_t i = 2; i < s0::kProcessSlotCount; ++i) {
        const std::uint32_t state = slots[i].state;
        if (state != kSlotFree && state != kSlotEnded) {
            return false;
        }
    }
    return true;
}

bool enabled() { return native_camera_read_settings().settings.modern != 0; }

void store_special_view(std::uint8_t* rdram) {
    g_special_view.store(native_overlay_section_is_loaded(kWorldSectionRom) != 0 &&
                         GuestMemory{rdram}.u8(kSpecialViewByte) != 0);
}

}  // namespace

NativeModernCamera& native_modern_camera_state() { return g_camera; }
const NativeModernCamera& native_modern_camera() { return g_camera; }

bool native_camera_modern_eligible(std::uint8_t* rdram) {
    if (rdram == nullptr || native_overlay_section_is_loaded(kWorldSectionRom) == 0) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (!world_slots_run(mem)) {
        return false;
    }
    const std::uint8_t mode = game::section00::velm_game_state{mem}.camera_set_up;
    if (mode < 3 || mode > 5) {
        return false;
    }
    for (const std::uint32_t word : kQuietWords) {
        if (mem.u32(word) != 0) {
            return false;
        }
    }
    for (const std::uint32_t byte : kQuietBytes) {
        if (mem.u8(byte) != 0) {
            return false;
        }
    }
    if (game::section00::velm_game_state{mem}.demo != 0) {
        return false;
    }
    for (const std::uint32_t word : kRunningWords) {
        if (mem.u32(word) == 0) {
            return false;
        }
    }
    const std::uint32_t player = mem.u32(kPlayerRecordPointer);
    const std::uint32_t params = mem.u32(kPlayerParamsPointer);
    if (!player_record_valid(player) || !native_game_ram::inside(params, 1, kPlayerParamsSize)) {
        return false;
    }
    const std::uint32_t state = mem.u32(player + kPlayerState);
    return state != 0 && state != 66 && state != 67;
}

bool native_camera_modern_active(std::uint8_t* rdram) {
    store_special_view(rdram);
    const bool drives = enabled() && native_camera_modern_eligible(rdram);
    if (!drives) {
        native_camera_modern_leave(rdram);
    }
    return drives;
}

void native_camera_source_tick(std::uint8_t* rdram) {
    store_special_view(rdram);
    if (!enabled() || !native_camera_modern_eligible(rdram)) {
        native_camera_modern_leave(rdram);
    }
}

bool native_camera_special_view() { return g_special_view.load(); }

bool native_camera_modern_is_active() { return g_camera.active; }

void native_camera_reset() {
    g_camera = {};
    g_special_view.store(false);
    native_camera_input_close();
}

void install_modern_camera_hooks() {
    ::velm_native_modern_camera_active.install(native_session::guarded<native_camera_modern_active>);
    ::native_camera_source_tick.install(native_session::guarded<native_camera_source_tick>);
    install_modern_camera_blend_hooks();
    runtime::register_boot_reset(runtime::BootResetOrder::kCamera, "camera",
                                 [](std::uint8_t*, guest_context*) { native_camera_reset(); });
}

}  // namespace velm::native_camera

#include "native/early_start.h"

#include "native/game_ram.h"
#include "native/hook_boundary.h"
#include "native/native_scheduler.h"
#include "native/simulation_scope.h"

#include "game/section00/addresses.h"
#include "game/section03/addresses.h"
#include "game/section03/cutscene_state.h"
#include "osemu/os_records.h"
#include "runtime/boot_resets.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/overlays.h"

#include <atomic>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;
namespace s3 = game::section03;

// The cutscene script's words (section 3's data).
constexpr std::uint32_t kScriptBase = game::section03::kCutsceneScriptBlock;
constexpr std::uint32_t kCommandPointer = 0x802183C0;
constexpr std::uint32_t kScriptHalfword = game::section03::kCutsceneSkipUsed;
constexpr std::uint32_t kCommandWaitA = 0x802183C4;
constexpr std::uint32_t kCommandWaitB = 0x802183C6;
constexpr std::uint32_t kCommandStarted = 0x802183CA;
constexpr std::uint32_t kScriptHeaderSize = 0x20;
// The skippable command, three halfwords; the cutscene steps past it by 6 bytes.
constexpr std::uint16_t kSkippableCommand[] = {3, 7, 1};
constexpr std::uint32_t kSkippableCommandSize = 6;

struct NativeEarlyStartLatch {
    std::uint8_t* rdram = nullptr;
    std::uint32_t script_base = 0;
    std::uint32_t command_pointer = 0;
    std::uint32_t frame_counter = 0;
    std::uint64_t generation = 0;
    std::atomic<bool> latched{false};
};

NativeEarlyStartLatch& latch() {
    static NativeEarlyStartLatch l;
    return l;
}

bool outside_native_frames() {
    return !native_in_unpublished_frame() && native_time::native_time_current_slice() == nullptr;
}

bool cutscene_running(GuestMemory mem) {
    return native_overlay_section_is_loaded(s3::kRomAddress) != 0 && mem.u32(s3::kCutsceneRunning) == 1;
}

bool at_skippable_command(GuestMemory mem, std::uint32_t script, std::uint32_t command) {
    if (!native_game_ram::inside(script, 4, kScriptHeaderSize) || !native_game_ram::inside(command, 2, 8)) {
        return false;
    }
    const std::uint32_t commands = s3::velm_cutscene_script_header{mem, script}.stream_offset[s3::kSkipTrack];
    if (commands < kScriptHeaderSize || script + commands != command) {
        return false;
    }
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (mem.u16(command + 2 * i) != kSkippableCommand[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

void native_early_start_latch(std::uint8_t* rdram) {
    NativeEarlyStartLatch& l = latch();
    l.latched.store(false);
    if (rdram == nullptr || !outside_native_frames()) {
        return;
    }
    const GuestMemory mem{rdram};
    if (!cutscene_running(mem) || (mem.u16(s0::kPadNewlyPressed) & osemu::kContButtonStart) == 0 ||
        mem.u16(kScriptHalfword) != 0 || mem.u16(kCommandWaitA) != 0 || mem.u16(kCommandWaitB) != 0 ||
        mem.u16(kCommandStarted) != 0) {
        return;
    }
    const std::uint32_t script = mem.u32(kScriptBase);
    const std::uint32_t command = mem.u32(kCommandPointer);
    if (!at_skippable_command(mem, script, command)) {
        return;
    }
    l.rdram = rdram;
    l.script_base = script;
    l.command_pointer = command;
    l.frame_counter = mem.u32(s0::kGameStepsRun);
    l.generation = native_overlay_section_generation(s3::kRomAddress);
    l.latched.store(true);
}

bool native_early_start_consume(std::uint8_t* rdram) {
    NativeEarlyStartLatch& l = latch();
    if (!l.latched.exchange(false)) {
        return false;
    }
    if (rdram != l.rdram || !outside_native_frames()) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (!cutscene_running(mem) || native_overlay_section_generation(s3::kRomAddress) != l.generation ||
        mem.u32(kScriptBase) != l.script_base || mem.u32(s0::kGameStepsRun) != l.frame_counter ||
        mem.u32(kCommandPointer) != l.command_pointer + kSkippableCommandSize || mem.u16(kCommandWaitA) != 0 ||
        mem.u16(kCommandWaitB) != 0 || mem.u16(kCommandStarted) != 1 || mem.u16(kScriptHalfword) != 1) {
        return false;
    }
    mem.set_u16(kCommandStarted, 0);
    return true;
}

void native_early_start_clear() { latch().latched.store(false); }

void install_early_start_hooks() {
    ::native_early_start_latch.install(guarded<native_early_start_latch>);
    runtime::register_boot_reset(runtime::BootResetOrder::kEarlyStart, "early start",
                                 [](std::uint8_t*, guest_context*) { native_early_start_clear(); });
}

}  // namespace velm::native_session

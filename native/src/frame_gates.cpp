// The frame gates: which native program, if any, takes the current scene.
#include "native/native_program.h"
#include "process_slot_scene.h"
#include "scene_words.h"

#include "game/section00/addresses.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/screen_fade.h"
#include "game/section00/service_wrappers.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/overlays.h"

#include <atomic>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;
using scene::drawing;
using scene::entries_are;
using scene::no_additional_process;

std::atomic<bool> g_scene_image_armed{false};

std::uint32_t divider_word(const GuestMemory& mem) { return mem.u32(s0::kRetracesPerStep); }

bool scene_image_gate(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    if (!g_scene_image_armed.load() || !scene::section_loaded(scene::kMenuSection)) {
        return false;
    }
    const std::uint8_t fade_mode = mem.u8(s0::fade::kMode);
    const bool fading = fade_mode == 0xFF || fade_mode == 1;
    const std::uint32_t countdown = mem.u32(scene::kBootLeaveCountdown);
    const std::int32_t logo_timer = mem.s32(scene::kBootLogoTimer);
    if (countdown > 16 || logo_timer < 0) {
        return false;
    }
    if (!fading && countdown == 0 && logo_timer == 0) {
        return false;
    }
    if (mem.u32(scene::kBootNoController) != 0 && !fading) {
        return false;
    }
    if (divider_word(mem) != 3 || !drawing(mem)) {
        return false;
    }
    if (!scene::scene_runs(mem, scene::kBootScreen)) {
        return false;
    }
    return mem.u32(s0::kFramebufferBackgroundSwitch) == 0;
}

template <std::uint32_t Divider>
bool minigame_gate(std::uint8_t* rdram) {
    return divider_word(GuestMemory{rdram}) == Divider && native_minigame_accepts_scene(rdram);
}

template <std::uint32_t Divider>
bool cutscene_gate(std::uint8_t* rdram) {
    return divider_word(GuestMemory{rdram}) == Divider && native_cutscene_scene_eligible(rdram);
}

template <std::uint32_t Divider>
bool gameplay_gate(std::uint8_t* rdram) {
    return scene::section_loaded(scene::kWorldSection) && divider_word(GuestMemory{rdram}) == Divider &&
           native_gameplay_preview_accepts_frame(rdram);
}

template <std::uint32_t Divider>
bool common_ui_gate(std::uint8_t* rdram) {
    return divider_word(GuestMemory{rdram}) == Divider && native_ui_common_scene(rdram);
}

constexpr NativeProgram kRows[kNativeProgramCount] = {
    {"scene34-image", scene_image_gate, 3, NativeProgramKind::None},
    {"reviewed-minigames-20", minigame_gate<3>, 3, NativeProgramKind::Minigame},
    {"reviewed-minigames-30", minigame_gate<2>, 2, NativeProgramKind::Minigame},
    {"world-scripted-20", cutscene_gate<3>, 3, NativeProgramKind::Cutscene},
    {"world-scripted-30", cutscene_gate<2>, 2, NativeProgramKind::Cutscene},
    {"world-gameplay-20", gameplay_gate<3>, 3, NativeProgramKind::Preview},
    {"world-gameplay-30", gameplay_gate<2>, 2, NativeProgramKind::Preview},
    {"reviewed-common-ui-20", common_ui_gate<3>, 3, NativeProgramKind::None},
    {"reviewed-common-ui-30", common_ui_gate<2>, 2, NativeProgramKind::None},
};

constexpr const char* kUnreviewedPair = "Source initialization/transition or unreviewed callback pair";

std::uint32_t owner_section(const GuestMemory& mem, std::uint8_t* rdram, const NativeProgram& program) {
    if (program.kind == NativeProgramKind::Minigame) {
        return native_minigame_routine_section(rdram);
    }
    if (entries_are(mem, scene::kAuxiliaryCamera) && scene::section_loaded(scene::kTextPageSection)) {
        return scene::kTextPageSection;
    }
    if (program.kind == NativeProgramKind::Preview || program.kind == NativeProgramKind::Cutscene ||
        (entries_are(mem, scene::kWorldCamera) && scene::section_loaded(scene::kWorldSection)) ||
        entries_are(mem, scene::kWorldModule)) {
        return scene::kWorldSection;
    }
    return scene::kMenuSection;
}

}  // namespace

const NativeProgram* native_program_rows() { return kRows; }

const NativeProgram* native_select_program(std::uint8_t* rdram) {
    for (const NativeProgram& row : kRows) {
        if (row.gate(rdram)) {
            return &row;
        }
    }
    return nullptr;
}

const char* native_frame_boundary_reason(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const std::uint32_t divider = divider_word(mem);
    if (divider != 2 && divider != 3) {
        return "unreviewed Source divider";
    }
    if (mem.u32(s0::kFramebufferBackgroundSwitch) != 0) {
        return "framebuffer copy/transition";
    }
    if (!drawing(mem)) {
        return "graphics disabled";
    }
    if (!no_additional_process(mem)) {
        return "additional Source process";
    }
    if (entries_are(mem, scene::kWorldModule)) {
        return scene::section_loaded(scene::kWorldSection) ? "world setup/pause/script/resource boundary"
                                                           : "world module not loaded";
    }
    if (scene::section_loaded(scene::kTextPageSection)) {
        if (entries_are(mem, scene::kAuxiliaryStartup)) {
            return "auxiliary startup/device command screen: Source";
        }
        if (entries_are(mem, scene::kAuxiliaryCamera)) {
            return "auxiliary camera screen setup/boundary";
        }
        if (entries_are(mem, scene::kAuxiliarySelector)) {
            return "auxiliary resource/model selector: Source";
        }
    }
    if (scene::section_loaded(scene::kWorldSection) && s0::process_slots(mem)[0].entry == scene::kWorldCamera.update) {
        return s0::process_slots(mem)[1].entry == scene::kWorldCamera.draw ? "auxiliary world camera setup/boundary"
                                                                           : kUnreviewedPair;
    }
    if (entries_are(mem, {s0::fn::velm_initial_game_process, 0})) {
        return "Source loader/scene replacement";
    }
    return kUnreviewedPair;
}

SceneIdentity native_scene_identity_build(std::uint8_t* rdram, const NativeProgram& program) {
    const GuestMemory mem{rdram};
    const std::uint32_t section = owner_section(mem, rdram, program);
    return {s0::process_slots(mem)[0].entry, s0::process_slots(mem)[1].entry, section, program.divider,
            native_overlay_section_generation(section)};
}

bool native_program_still_applies(std::uint8_t* rdram, const NativeProgram& program, const SceneIdentity& identity,
                                  bool identity_valid) {
    return identity_valid && identity.stamp != 0 && program.gate(rdram) &&
           native_scene_identity_build(rdram, program) == identity;
}

void native_scene34_image_mark() { g_scene_image_armed.store(true); }
void native_scene34_image_clear() { g_scene_image_armed.store(false); }

}  // namespace velm::native_session

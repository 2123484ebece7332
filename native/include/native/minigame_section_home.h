#pragma once
// What the native minigame program knows of one minigame section, kept in that section's own
// native home, native/sections/sectionNN/minigame_terms.cpp, which defines `const
// MinigameSectionHome& velm::native_time::sectionNN_minigame::home()`. The build lists every home
// it finds there, and the shared program and recorder read the sections only through this table,
// so a minigame adds its routines, sites and terms in its home alone.

#include "native/minigame_recorder.h"
#include "native/minigame_routines.h"
#include "native/minigame_store.h"

#include "runtime/guest_memory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct guest_context;

namespace velm::native_time {

// A recorded store instruction: the section it lies in (ROM address), its guest address, its
// instrumentation tag and the owner record it went through (0 = none).
struct MinigameStoreSite {
    std::uint32_t section;
    std::uint32_t address;
    std::uint32_t tag;
    std::uint32_t owner;
};

// A store whose frames stay within the bounds the game's own code keeps it in, clamped at them or
// only cut off where the game stops the motion.
struct MinigameStoreBounds {
    std::uint32_t address;
    double lower;
    double upper;
    bool clamp;
};

// A camera's yaw store that turns toward its player's heading a fraction of the gap per tick.
struct MinigameCameraYawSite {
    std::uint32_t address;
    bool behind;  // the camera looks from behind the player: the target turns by half a circle
};

// A word of a HUD pulse that moves between ticks: a frame takes the word the tick left, stepped
// by `step_while_set` per tick while the direction word is non-zero (the other way while it is
// zero), within [lower, upper]. A drawn word is written in for the frame's draw; the others are
// read through the frame-value hook.
inline constexpr std::size_t kMinigameHudWords = 3;
struct MinigameHudWord {
    std::uint32_t address;
    std::uint32_t direction;
    double step_while_set;
    double lower;
    double upper;
    bool drawn;
};
struct MinigameHud {
    std::uint32_t routine;  // the update routine whose HUD pulses
    std::array<MinigameHudWord, kMinigameHudWords> words;
};

// A section's own term of a float store the recorder has put in `node`: true when it recorded the
// store, false to leave it to the shared terms.
using MinigameFloatStoreTerm = bool (*)(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx,
                                        const MinigameStoreSite& site, std::uint32_t node, std::uint32_t ea,
                                        float value, const MinigameObjectSample& sample);
// What a section adds to the store as its routine's tick ends.
using MinigameRecordingEnd = void (*)(MinigameRecorder& recorder, std::uint8_t* rdram);
// The values a section keeps in step with others within a tick, coupled again on every frame.
using MinigameCoupling = void (*)(std::uint8_t* rdram);

struct MinigameSectionHome {
    int section = 0;
    // The section's kRomAddress, which the routines and store sites name it by.
    std::uint32_t section_rom = 0;
    // The framework every minigame is loaded over: the program runs only while it is loaded, and
    // its stores belong to every minigame's recording.
    bool framework = false;
    std::span<const MinigameRoutine> routines{};
    // Stores instrumented untracked that the minigame moves every tick.
    std::span<const std::uint32_t> forced_tracked{};
    std::span<const MinigameCameraYawSite> camera_yaws{};
    std::span<const MinigameStoreBounds> store_bounds{};
    // Stores of a thrown object's height, the last of its position, at +4 of its record.
    std::span<const std::uint32_t> thrown_height_stores{};
    // Stores of an object's position that copy it from the object's own world position.
    std::span<const std::uint32_t> copied_position_stores{};
    const MinigameHud* hud = nullptr;
    MinigameFloatStoreTerm float_store_term = nullptr;
    MinigameRecordingEnd recording_end = nullptr;
    MinigameCoupling couple_values = nullptr;
};

std::span<const MinigameSectionHome* const> native_minigame_section_homes();
// The home of the section with that ROM address, or null.
const MinigameSectionHome* native_minigame_section_home(std::uint32_t section_rom);
// The framework's ROM address, 0 when no home is the framework.
std::uint32_t native_minigame_framework_rom();
// The HUD pulse of the routine the recorder follows, or null when it has none.
const MinigameHud* native_minigame_active_hud(const MinigameRecorder& recorder);

// The expression store's variable of a guest float as it stands now.
inline std::uint32_t native_minigame_variable_at(MinigameRecorder& recorder, std::uint8_t* rdram,
                                                 std::uint32_t address) {
    return native_minigame_variable_node(*recorder.store, address, GuestMemory{rdram}.f32(address));
}

// Couples the predicted value of one float to another's within the tick.
inline void native_minigame_couple_value(std::uint8_t* rdram, std::uint32_t address, std::uint32_t from) {
    native_minigame_set_store_value(*native_minigame_recorder().store, rdram, address, GuestMemory{rdram}.f32(from));
}

inline bool native_minigame_object_in_use(const GuestMemory& mem, std::uint32_t k) {
    return mem.u32(minigame_object_record(k) + game::section00::velm_object_record::kState) != 0;
}

}  // namespace velm::native_time

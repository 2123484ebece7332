#pragma once
// The native programs and the scenes they take: the nine program rows in their order of
// evaluation, the identity of the scene a session runs, the reason a frame stays on the game's own
// road, and the Manual frame rate from the PC settings.

#include <cstdint>

namespace velm::native_session {

// Which program a row runs; the session tells its programs apart by it.
enum class NativeProgramKind : std::uint8_t { None, Minigame, Cutscene, Preview };

struct NativeProgram {
    const char* name;
    bool (*gate)(std::uint8_t* rdram);
    std::uint32_t divider;  // video fields per game tick: 3 for 20 ticks per second, 2 for 30
    NativeProgramKind kind;
};

struct SceneIdentity {
    std::uint32_t slot0_entry = 0;
    std::uint32_t slot1_entry = 0;
    std::uint32_t section_rom = 0;
    std::uint32_t divider = 0;
    std::uint64_t stamp = 0;  // the owner section's load generation

    friend bool operator==(const SceneIdentity&, const SceneIdentity&) = default;
};

// The rows in table order.
const NativeProgram* native_program_rows();
inline constexpr std::uint32_t kNativeProgramCount = 9;

// The first row whose gate holds, or null.
const NativeProgram* native_select_program(std::uint8_t* rdram);
const char* native_frame_boundary_reason(std::uint8_t* rdram);
SceneIdentity native_scene_identity_build(std::uint8_t* rdram, const NativeProgram& program);
// Whether a stored identity still names the current scene for the program.
bool native_program_still_applies(std::uint8_t* rdram, const NativeProgram& program, const SceneIdentity& identity,
                                  bool identity_valid);

// The boot screen's arming of the scene-image row.
void native_scene34_image_mark();
void native_scene34_image_clear();

// The Manual frame rate, or 0 when the setting is Original.
std::uint32_t native_manual_frame_rate();
// What the shell's settings hand over; a limit outside 60..360 is clamped, with a notice.
void apply_frame_rate_setting(std::int32_t mode, std::int32_t limit);

}  // namespace velm::native_session

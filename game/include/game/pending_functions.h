#pragma once
// Functions of the game that built code names but that are not translated yet: every guest address
// of a function is written once, so a caller names an untranslated callee here and calls it by its
// address (`GuestCall{rdram, ctx}.call_at(game::section03::fn::velm_cutscene_update)`), and
// tests stand in for it there. Whoever translates one moves its line into the job table of its
// section (game/function_table.h); the name game::<section>::fn::<name> stays, and tests/game fails
// while a translated function is still listed here.

#include <cstdint>
#include <string_view>

// section, name, guest address, the subsystem that will translate it
#define VELM_PENDING_FUNCTIONS(X)                                         \
    X(section00, velm_s0_8003C06C, 0x8003C06C, "game modes")              \
    X(section00, velm_s0_8003EB28, 0x8003EB28, "game modes")              \
    X(section00, velm_s0_8003EF40, 0x8003EF40, "game modes")              \
    X(section00, velm_s0_8003F22C, 0x8003F22C, "game modes")              \
    X(section00, velm_s0_8003F824, 0x8003F824, "game modes")              \
    X(section00, velm_audio_init, 0x8004C460, "game sound")               \
    X(section00, velm_seq_select_reverb_preset, 0x8004D2B0, "game sound") \
    X(section00, velm_audio_frame_samples, 0x8004E674, "game sound")      \
    X(section00, velm_synth_build_frame, 0x8005499C, "game sound")        \
    X(section00, velm_synth_add_client, 0x80054D20, "game sound")         \
    X(section00, velm_synth_alloc_voice, 0x80054D70, "game sound")        \
    X(section00, velm_synth_stop_voice, 0x80054F50, "game sound")         \
    X(section00, velm_synth_start_voice, 0x80054FD0, "game sound")        \
    X(section00, velm_synth_set_pitch, 0x80055070, "game sound")          \
    X(section00, velm_synth_set_volume, 0x80055100, "game sound")         \
    X(section00, velm_synth_set_fx_mix, 0x800551C0, "game sound")         \
    X(section00, velm_synth_set_pan, 0x80055260, "game sound")            \
    X(section03, velm_cutscene_update, 0x801E4484, "cutscenes")

#define VELM_NAME_PENDING_FUNCTION_ADDRESS(section, name, address, subsystem) \
    namespace game::section::fn {                                             \
    inline constexpr std::uint32_t name = address;                            \
    }
VELM_PENDING_FUNCTIONS(VELM_NAME_PENDING_FUNCTION_ADDRESS)
#undef VELM_NAME_PENDING_FUNCTION_ADDRESS

namespace game {

struct PendingFunction {
    std::string_view section;  // "section00"
    std::string_view name;
    std::uint32_t address;
    std::string_view subsystem;
};

#define VELM_PENDING_FUNCTION_ROW(section, name, address, subsystem) \
    PendingFunction{#section, #name, address, subsystem},
inline constexpr PendingFunction kPendingFunctions[] = {VELM_PENDING_FUNCTIONS(VELM_PENDING_FUNCTION_ROW)};
#undef VELM_PENDING_FUNCTION_ROW

}  // namespace game

#pragma once
// Functions of the game that built code names but that are not translated yet: every guest address
// of a function is written once, so a caller names an untranslated callee here and calls it by its
// address (`GuestCall{rdram, ctx}.call_at(game::section00::fn::velm_sound_stop_groups)`), and
// tests stand in for it there. Whoever translates one moves its line into the job table of its
// section (game/function_table.h); the name game::<section>::fn::<name> stays, and tests/game fails
// while a translated function is still listed here.

#include <cstdint>
#include <string_view>

// section, name, guest address, the subsystem that will translate it
#define VELM_PENDING_FUNCTIONS(X)                                        \
    X(section00, velm_s0_8003C06C, 0x8003C06C, "game modes")             \
    X(section00, velm_s0_8003EB28, 0x8003EB28, "game modes")             \
    X(section00, velm_s0_8003EF40, 0x8003EF40, "game modes")             \
    X(section00, velm_s0_8003F22C, 0x8003F22C, "game modes")             \
    X(section00, velm_s0_8003F824, 0x8003F824, "game modes")             \
    X(section00, velm_sound_system_init, 0x80044164, "game sound")       \
    X(section00, velm_sound_play_effect, 0x800444C0, "game sound")       \
    X(section00, velm_sound_stop_channel, 0x800445AC, "game sound")      \
    X(section00, velm_sound_set_channel_param, 0x800445E0, "game sound") \
    X(section00, velm_sound_release_finished, 0x800446C0, "game sound")  \
    X(section00, velm_sound_stop_groups, 0x80047EF4, "game sound")       \
    X(section03, velm_cutscene_update, 0x801E4484, "cutscenes")          \
    X(section03, velm_world_fog_apply, 0x801BBAA0, "room scenery")       \
    X(section03, velm_collision_boxes_gather, 0x801BC7DC, "world core")  \
    X(section03, velm_collision_boxes_query, 0x801BCEB8, "world core")   \
    X(section03, velm_collision_boxes_merge, 0x801BD2C8, "world core")   \
    X(section03, velm_spawn_context_reset, 0x801E483C, "spawner")        \
    X(section03, velm_object_destroy_with_drop, 0x801E6E6C, "objects")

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

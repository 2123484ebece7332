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
#define VELM_PENDING_FUNCTIONS(X)                                           \
    X(section00, velm_s0_8003C06C, 0x8003C06C, "game modes")                \
    X(section00, velm_s0_8003EB28, 0x8003EB28, "game modes")                \
    X(section00, velm_s0_8003EF40, 0x8003EF40, "game modes")                \
    X(section00, velm_s0_8003F22C, 0x8003F22C, "game modes")                \
    X(section00, velm_s0_8003F824, 0x8003F824, "game modes")                \
    X(section03, velm_item_use_reset, 0x801D4908, "triggers")               \
    X(section03, velm_s3_801D4E30, 0x801D4E30, "triggers")                  \
    X(section03, velm_camera_shake_start, 0x801D5594, "camera")             \
    X(section03, velm_s3_801DB8F8, 0x801DB8F8, "camera")                    \
    X(section03, velm_s3_801DBD58, 0x801DBD58, "camera")                    \
    X(section03, velm_effect_ring_reset, 0x801DBFA0, "contacts")            \
    X(section03, velm_effect_ring_age, 0x801DC0E0, "contacts")              \
    X(section03, velm_effect_ring_draw, 0x801DC16C, "contacts")             \
    X(section03, velm_contacts_clear, 0x801DCB78, "contacts")               \
    X(section03, velm_contacts_detect, 0x801DD0DC, "contacts")              \
    X(section03, velm_player_contact_dispatch, 0x801DD8FC, "contacts")      \
    X(section03, velm_projectile_contacts_handle, 0x801DDA14, "contacts")   \
    X(section03, velm_cutscene_camera_orbits, 0x801DE198, "cutscenes")      \
    X(section03, velm_cutscene_update, 0x801E4484, "cutscenes")             \
    X(section03, velm_cutscene_reset, 0x801E4614, "cutscenes")              \
    X(section03, velm_cutscene_start, 0x801E4700, "cutscenes")              \
    X(section03, velm_pickup_apply_kind_scale, 0x801EB8A0, "pickups")       \
    X(section03, velm_area_ambient_init, 0x801EF3A4, "area ambience")       \
    X(section03, velm_area_ambient_update, 0x801EF440, "area ambience")     \
    X(section03, velm_world_open_screen, 0x801EF5B0, "in-world screens")    \
    X(section03, velm_selector_load_images, 0x801EF81C, "in-world screens") \
    X(section03, velm_selector_keep_images, 0x801EF898, "in-world screens") \
    X(section03, velm_selector_draw, 0x801EFA50, "in-world screens")        \
    X(section03, velm_selector_update, 0x801EFCE8, "in-world screens")      \
    X(section03, velm_s3_801F31F4, 0x801F31F4, "in-world screens")          \
    X(section03, velm_item_screen_draw, 0x801F3358, "in-world screens")     \
    X(section03, velm_s3_801F5AC8, 0x801F5AC8, "in-world screens")          \
    X(section03, velm_s3_801F5C2C, 0x801F5C2C, "in-world screens")          \
    X(section03, velm_screen_c_update, 0x801F6DF8, "in-world screens")      \
    X(section03, velm_s3_801F6F44, 0x801F6F44, "in-world screens")          \
    X(section03, velm_spawn_editor_entry, 0x801F9DC4, "spawn editor")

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

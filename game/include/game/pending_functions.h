#pragma once
// Functions of the game that built code names but that are not translated yet: every guest address
// of a function is written once, so a caller names an untranslated callee here and calls it by its
// address (`GuestCall{rdram, ctx}.call_at(game::section00::fn::velm_fade_init)`), and tests stand in
// for it there. Whoever translates one moves its line into the job table of its section
// (game/function_table.h); the name game::<section>::fn::<name> stays, and tests/game fails while a
// translated function is still listed here.

#include <cstdint>
#include <string_view>

// section, name, guest address, the subsystem that will translate it
#define VELM_PENDING_FUNCTIONS(X)                                                            \
    X(section00, velm_fade_get_mode, 0x80028808, "game rendering library")                   \
    X(section00, velm_fade_init, 0x80028814, "game rendering library")                       \
    X(section00, velm_fade_step, 0x80028948, "game rendering library")                       \
    X(section00, velm_fade_draw, 0x800289D8, "game rendering library")                       \
    X(section00, velm_sprite_anim_table_reset, 0x80028A80, "game rendering library")         \
    X(section00, velm_object_part_release_sprite_anim, 0x80028B64, "game rendering library") \
    X(section00, velm_pool_model_table_reset, 0x80028F4C, "game rendering library")          \
    X(section00, velm_object_part_release_pool_model, 0x8002952C, "game rendering library")  \
    X(section00, velm_object_part_release_model, 0x8002A0AC, "game rendering library")       \
    X(section00, velm_image_part_table_reset, 0x8002B608, "game rendering library")          \
    X(section00, velm_object_part_release_image, 0x8002B70C, "game rendering library")       \
    X(section00, velm_part6_table_reset, 0x8002BE70, "game rendering library")               \
    X(section00, velm_object_part_release_part6, 0x8002C134, "game rendering library")       \
    X(section00, velm_part7_table_reset, 0x8002C388, "game rendering library")               \
    X(section00, velm_object_part_release_part7, 0x8002C768, "game rendering library")       \
    X(section00, velm_part8_table_reset, 0x8002CD58, "game rendering library")               \
    X(section00, velm_object_part_release_part8, 0x8002CEE4, "game rendering library")       \
    X(section00, velm_object_build_matrix, 0x8002DA98, "game rendering library")             \
    X(section00, velm_object_load_matrix, 0x8002DEF8, "game rendering library")              \
    X(section00, velm_draw_stats_clear, 0x800331A4, "game rendering library")                \
    X(section00, velm_mtxf_invert_3x3, 0x80034690, "game rendering library")                 \
    X(section00, velm_mtxf_translate_in_place, 0x800378C0, "game rendering library")         \
    X(section00, velm_mtxf_scale_in_place, 0x80037914, "game rendering library")             \
    X(section00, velm_mtxf_rotate_x_in_place, 0x80037FA0, "game rendering library")          \
    X(section00, velm_mtxf_rotate_y_in_place, 0x80038070, "game rendering library")          \
    X(section00, velm_mtxf_rotate_z_in_place, 0x8003813C, "game rendering library")          \
    X(section00, velm_s0_8003C06C, 0x8003C06C, "game modes")                                 \
    X(section00, velm_s0_8003EB28, 0x8003EB28, "game modes")                                 \
    X(section00, velm_s0_8003EF40, 0x8003EF40, "game modes")                                 \
    X(section00, velm_s0_8003F22C, 0x8003F22C, "game modes")                                 \
    X(section00, velm_s0_8003F824, 0x8003F824, "game modes")                                 \
    X(section00, velm_sound_system_init, 0x80044164, "game sound")                           \
    X(section00, velm_sound_play_effect, 0x800444C0, "game sound")                           \
    X(section00, velm_sound_stop_channel, 0x800445AC, "game sound")                          \
    X(section00, velm_sound_set_channel_param, 0x800445E0, "game sound")                     \
    X(section00, velm_sound_release_finished, 0x800446C0, "game sound")                      \
    X(section00, velm_pak_screen, 0x80044C14, "controller pak screen")                       \
    X(section00, velm_sound_stop_groups, 0x80047EF4, "game sound")                           \
    X(section00, velm_voice_init, 0x8004F3D0, "voice recognition")                           \
    X(section00, velm_voice_mask_words, 0x8004F590, "voice recognition")                     \
    X(section00, velm_voice_check_word, 0x8004F6D0, "voice recognition")                     \
    X(section00, velm_voice_set_control, 0x80050400, "voice recognition")                    \
    X(section00, velm_voice_add_word, 0x80050530, "voice recognition")                       \
    X(section00, velm_voice_read_result, 0x80050890, "voice recognition")                    \
    X(section00, velm_voice_start_listening, 0x80050B90, "voice recognition")                \
    X(section00, velm_voice_stop_listening, 0x80051000, "voice recognition")                 \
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

#pragma once
// What the three in-world screens share: opening one from play (the room unloaded, the cameras
// saved, the world mode switched) and closing back with the room and the cameras restored, the two
// fixed screen cameras, the screen model object behind every screen, the translucent green panel,
// the party-member search and the object builder of screen B.

#include "game/function_table.h"
#include "game/section00/camera.h"
#include "game/section00/scene_reset.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_SCREEN_FRAME(F, ALIAS)                          \
    F(velm_world_cameras_save, 0x801EF4E0, 0x68)                       \
    F(velm_world_cameras_restore, 0x801EF548, 0x68)                    \
    /* a0 which screen 0-2, a1 argument. */                            \
    F(velm_world_open_screen, 0x801EF5B0, 0x90)                        \
    /* a0 fade in when nonzero. */                                     \
    F(velm_world_close_screen, 0x801EF640, 0x54)                       \
    /* a0 start (-1 from the beginning), a1 step +1 or -1, a2 mode. */ \
    F(velm_party_find_next, 0x801EFE2C, 0xD4)                          \
    /* a0 variant. */                                                  \
    F(velm_screen_model_create, 0x801EFF00, 0x144)                     \
    F(velm_screen_model_release, 0x801F0044, 0x24)                     \
    F(velm_screen_model_animate, 0x801F0068, 0x34)                     \
    F(velm_screen_model_draw, 0x801F009C, 0x210)                       \
    F(velm_screen_panel_fill, 0x801F02AC, 0x510)                       \
    /* a0 object record, a1 variant. */                                \
    F(velm_screen_object_setup, 0x801F07BC, 0x1F4)                     \
    /* a0 object record. */                                            \
    F(velm_screen_object_release, 0x801F09B0, 0x1C)                    \
    F(velm_screen_cameras_set, 0x801F0B6C, 0x84)                       \
    ALIAS(velm_screen_cameras_set, 0x801F3654, 0x84)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_SCREEN_FRAME)
// The further names the game's documentation gives some of them.
VELM_FUNCTION_NAME_ALIAS(section03, velm_party_step_member, velm_party_find_next)
VELM_FUNCTION_NAME_ALIAS(section03, velm_screen_backdrop_create, velm_screen_model_create)
VELM_FUNCTION_NAME_ALIAS(section03, velm_screen_backdrop_release, velm_screen_model_release)
VELM_FUNCTION_NAME_ALIAS(section03, velm_screen_backdrop_animate, velm_screen_model_animate)
VELM_FUNCTION_NAME_ALIAS(section03, velm_screen_backdrop_draw, velm_screen_model_draw)
VELM_FUNCTION_NAME_ALIAS(section03, velm_dl_emit_screen_panel, velm_screen_panel_fill)
VELM_FUNCTION_NAME_ALIAS(section03, velm_screen_character_create, velm_screen_object_setup)
VELM_FUNCTION_NAME_ALIAS(section03, velm_screen_cameras_reset, velm_screen_cameras_set)

namespace game::section03 {

namespace velm_screen_frame {
// s8: 0 opening, 1 running, 2 closing; shared by the three screens.
constexpr std::uint32_t kSubState = 0x8021BF90;
constexpr std::int8_t kOpening = 0;
constexpr std::int8_t kRunning = 1;
constexpr std::int8_t kClosing = 2;
constexpr std::uint32_t kArgument = 0x8021BE44;  // u8, stored by the opener
// s8: nonzero while the selector is shown; every screen clears it when it closes.
constexpr std::uint32_t kSelectorOpen = 0x8021BFF2;
// The save area of the four camera records, laid out as they are.
constexpr std::uint32_t kCameraSaveArea = 0x8021BEA0;
constexpr std::uint32_t kScreenCamera = section00::kSceneRecords;                                     // camera 0
constexpr std::uint32_t kScreenModelCamera = section00::kSceneRecords + section00::kSceneRecordSize;  // camera 1
// The object records past play's 600 that the screens keep their 3D objects in.
constexpr std::int32_t kScreenModelRecord = 650;
// The blank frames around every opening and closing.
constexpr std::uint32_t kBlankFrames = 8;
// Modes of the party search.
constexpr std::uint32_t kAnyMember = 0;
constexpr std::uint32_t kFallenMember = 1;
constexpr std::uint32_t kLivingMember = 2;
constexpr std::int32_t kPartySize = 6;
}  // namespace velm_screen_frame

}  // namespace game::section03

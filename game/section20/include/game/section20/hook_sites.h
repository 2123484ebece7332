#pragma once
// Section 20's native hook sites that hand the hook a site key. The selection screens' updates
// open (flag 0) and close (flag 1) the native minigame recorder's recording of a tick under the
// routine's own address. The routines a minigame's update calls hand the recorder each store they
// make, before it, with the store's instruction word and its tag (0 for every store of this
// section): the word names the registers the site fills, the base that its offset reaches the
// written address from and the value stored, so the recorder reads the store as performed.
//
// The game's code is not at hand for the stores' own addresses: a store's key is its routine's
// address plus four bytes for each store the routine lists before it, which keeps each key unique
// and inside its routine. The recorder keys none of its site tables by a section-20 address.

#include "formats/mips_instructions.h"
#include "game/section00/resource_manager.h"
#include "game/section20/addresses.h"
#include "game/section20/functions.h"
#include "runtime/guest_context.h"

#include <cstdint>

namespace game::section20 {
namespace mips = formats::mips;

// A recorded store: its key, its instruction word and its tag.
struct StoreSite {
    std::uint32_t key;
    std::uint32_t word;
    std::uint32_t tag;
};

// The untracked store, the only kind the framework makes.
constexpr std::uint32_t kUntracked = 0;

// The single register every recorded float store of the framework stores from.
constexpr unsigned kStoredFloat = 4;  // f4

// The object record's fields the scene streaming stores, as the stores' offsets from the record.
using game::section00::velm_object_record;
constexpr auto kRecordRotationX = static_cast<std::int32_t>(velm_object_record::kRotation);
constexpr auto kRecordScaleX = static_cast<std::int32_t>(velm_object_record::kScale);
constexpr auto kRecordState = static_cast<std::int32_t>(velm_object_record::kState);
constexpr auto kRecordPositionX = static_cast<std::int32_t>(velm_object_record::kWorldPosition);
constexpr auto kRecordAsset = static_cast<std::int32_t>(velm_object_record::kAsset);

}  // namespace game::section20

// The stores a minigame's update reaches, each routine's in the order of its code. Globals are
// reached from at, which holds the global's high part; object records from s0; the scene's flag
// bytes from t7, which holds the entry's flag address.
// X(ARG, name, site key, routine, instruction word, tag)
#define VELM_SECTION20_STORE_SITES(X, ARG)                                                                        \
    /* The pause check: pausing, then resuming by START. */                                                       \
    X(ARG, kPauseCheckPaused, fn::velm_minigame_pause_check, velm_minigame_pause_check,                           \
      mips::sw(reg::t6, mips::low(kPaused), reg::at), kUntracked)                                                 \
    X(ARG, kPauseCheckPlayer, fn::velm_minigame_pause_check + 4, velm_minigame_pause_check,                       \
      mips::sw(reg::t6, mips::low(kPausePlayer), reg::at), kUntracked)                                            \
    X(ARG, kPauseCheckOption, fn::velm_minigame_pause_check + 8, velm_minigame_pause_check,                       \
      mips::sw(reg::zero, mips::low(kPauseOption), reg::at), kUntracked)                                          \
    X(ARG, kPauseCheckResumed, fn::velm_minigame_pause_check + 12, velm_minigame_pause_check,                     \
      mips::sw(reg::zero, mips::low(kPaused), reg::at), kUntracked)                                               \
    X(ARG, kPauseCheckResumedPlayer, fn::velm_minigame_pause_check + 16, velm_minigame_pause_check,               \
      mips::sw(reg::zero, mips::low(kPausePlayer), reg::at), kUntracked)                                          \
    /* The quit confirmation: A on confirm, A on back, B, right, left, the cursor tick. */                        \
    X(ARG, kQuitConfirmedResult, fn::velm_minigame_quit_confirm_input, velm_minigame_quit_confirm_input,          \
      mips::sw(reg::t6, mips::low(kPauseResult), reg::at), kUntracked)                                            \
    X(ARG, kQuitBackResult, fn::velm_minigame_quit_confirm_input + 4, velm_minigame_quit_confirm_input,           \
      mips::sw(reg::zero, mips::low(kPauseResult), reg::at), kUntracked)                                          \
    X(ARG, kQuitCancelResult, fn::velm_minigame_quit_confirm_input + 8, velm_minigame_quit_confirm_input,         \
      mips::sw(reg::zero, mips::low(kPauseResult), reg::at), kUntracked)                                          \
    X(ARG, kQuitOptionRight, fn::velm_minigame_quit_confirm_input + 12, velm_minigame_quit_confirm_input,         \
      mips::sw(reg::t6, mips::low(kQuitOption), reg::at), kUntracked)                                             \
    X(ARG, kQuitOptionLeft, fn::velm_minigame_quit_confirm_input + 16, velm_minigame_quit_confirm_input,          \
      mips::sw(reg::t6, mips::low(kQuitOption), reg::at), kUntracked)                                             \
    X(ARG, kQuitCursorTick, fn::velm_minigame_quit_confirm_input + 20, velm_minigame_quit_confirm_input,          \
      mips::sw(reg::t6, mips::low(kCursorTick), reg::at), kUntracked)                                             \
    /* The pause menu: A on continue, A on quit, B, up, down, the cursor tick. */                                 \
    X(ARG, kMenuContinuePaused, fn::velm_minigame_pause_menu_input, velm_minigame_pause_menu_input,               \
      mips::sw(reg::zero, mips::low(kPaused), reg::at), kUntracked)                                               \
    X(ARG, kMenuContinuePlayer, fn::velm_minigame_pause_menu_input + 4, velm_minigame_pause_menu_input,           \
      mips::sw(reg::zero, mips::low(kPausePlayer), reg::at), kUntracked)                                          \
    X(ARG, kMenuQuitResult, fn::velm_minigame_pause_menu_input + 8, velm_minigame_pause_menu_input,               \
      mips::sw(reg::t6, mips::low(kPauseResult), reg::at), kUntracked)                                            \
    X(ARG, kMenuBackPaused, fn::velm_minigame_pause_menu_input + 12, velm_minigame_pause_menu_input,              \
      mips::sw(reg::zero, mips::low(kPaused), reg::at), kUntracked)                                               \
    X(ARG, kMenuBackPlayer, fn::velm_minigame_pause_menu_input + 16, velm_minigame_pause_menu_input,              \
      mips::sw(reg::zero, mips::low(kPausePlayer), reg::at), kUntracked)                                          \
    X(ARG, kMenuOptionUp, fn::velm_minigame_pause_menu_input + 20, velm_minigame_pause_menu_input,                \
      mips::sw(reg::t6, mips::low(kPauseOption), reg::at), kUntracked)                                            \
    X(ARG, kMenuOptionDown, fn::velm_minigame_pause_menu_input + 24, velm_minigame_pause_menu_input,              \
      mips::sw(reg::t6, mips::low(kPauseOption), reg::at), kUntracked)                                            \
    X(ARG, kMenuCursorTick, fn::velm_minigame_pause_menu_input + 28, velm_minigame_pause_menu_input,              \
      mips::sw(reg::t6, mips::low(kCursorTick), reg::at), kUntracked)                                             \
    /* The message show. */                                                                                       \
    X(ARG, kMessageShowNumber, fn::velm_minigame_message_show, velm_minigame_message_show,                        \
      mips::sw(reg::t6, mips::low(kMessage), reg::at), kUntracked)                                                \
    X(ARG, kMessageShowX, fn::velm_minigame_message_show + 4, velm_minigame_message_show,                         \
      mips::swc1(kStoredFloat, mips::low(kMessageX), reg::at), kUntracked)                                        \
    X(ARG, kMessageShowAlpha, fn::velm_minigame_message_show + 8, velm_minigame_message_show,                     \
      mips::sw(reg::t6, mips::low(kMessageAlpha), reg::at), kUntracked)                                           \
    X(ARG, kMessageShowTime, fn::velm_minigame_message_show + 12, velm_minigame_message_show,                     \
      mips::sw(reg::t6, mips::low(kMessageTime), reg::at), kUntracked)                                            \
    X(ARG, kMessageShowY, fn::velm_minigame_message_show + 16, velm_minigame_message_show,                        \
      mips::swc1(kStoredFloat, mips::low(kMessageY), reg::at), kUntracked)                                        \
    /* The countdown's step: counting, the start of the fade, fading, hiding. */                                  \
    X(ARG, kTimerStepCount, fn::velm_minigame_timer_step, velm_minigame_timer_step,                               \
      mips::sw(reg::t6, mips::low(kTimerCount), reg::at), kUntracked)                                             \
    X(ARG, kTimerStepFading, fn::velm_minigame_timer_step + 4, velm_minigame_timer_step,                          \
      mips::sw(reg::t6, mips::low(kTimerState), reg::at), kUntracked)                                             \
    X(ARG, kTimerStepFade, fn::velm_minigame_timer_step + 8, velm_minigame_timer_step,                            \
      mips::sw(reg::t6, mips::low(kTimerFade), reg::at), kUntracked)                                              \
    X(ARG, kTimerStepHidden, fn::velm_minigame_timer_step + 12, velm_minigame_timer_step,                         \
      mips::sw(reg::zero, mips::low(kTimerState), reg::at), kUntracked)                                           \
    /* The countdown's show. */                                                                                   \
    X(ARG, kTimerShowState, fn::velm_minigame_timer_show, velm_minigame_timer_show,                               \
      mips::sw(reg::t6, mips::low(kTimerState), reg::at), kUntracked)                                             \
    X(ARG, kTimerShowCount, fn::velm_minigame_timer_show + 4, velm_minigame_timer_show,                           \
      mips::sw(reg::t6, mips::low(kTimerCount), reg::at), kUntracked)                                             \
    X(ARG, kTimerShowFade, fn::velm_minigame_timer_show + 8, velm_minigame_timer_show,                            \
      mips::sw(reg::t6, mips::low(kTimerFade), reg::at), kUntracked)                                              \
    /* The scene streaming: a record dropped, then an entry loaded into a record. */                              \
    X(ARG, kStreamDropFlag, fn::velm_minigame_stream_scene_objects, velm_minigame_stream_scene_objects,           \
      mips::sb(reg::zero, 0, reg::t7), kUntracked)                                                                \
    X(ARG, kStreamDropState, fn::velm_minigame_stream_scene_objects + 4, velm_minigame_stream_scene_objects,      \
      mips::sw(reg::zero, kRecordState, reg::s0), kUntracked)                                                     \
    X(ARG, kStreamLoadFlag, fn::velm_minigame_stream_scene_objects + 8, velm_minigame_stream_scene_objects,       \
      mips::sb(reg::t6, 0, reg::t7), kUntracked)                                                                  \
    X(ARG, kStreamLoadState, fn::velm_minigame_stream_scene_objects + 12, velm_minigame_stream_scene_objects,     \
      mips::sw(reg::t6, kRecordState, reg::s0), kUntracked)                                                       \
    X(ARG, kStreamLoadAsset, fn::velm_minigame_stream_scene_objects + 16, velm_minigame_stream_scene_objects,     \
      mips::sh(reg::t6, kRecordAsset, reg::s0), kUntracked)                                                       \
    X(ARG, kStreamLoadX, fn::velm_minigame_stream_scene_objects + 20, velm_minigame_stream_scene_objects,         \
      mips::swc1(kStoredFloat, kRecordPositionX, reg::s0), kUntracked)                                            \
    X(ARG, kStreamLoadY, fn::velm_minigame_stream_scene_objects + 24, velm_minigame_stream_scene_objects,         \
      mips::swc1(kStoredFloat, kRecordPositionX + 4, reg::s0), kUntracked)                                        \
    X(ARG, kStreamLoadZ, fn::velm_minigame_stream_scene_objects + 28, velm_minigame_stream_scene_objects,         \
      mips::swc1(kStoredFloat, kRecordPositionX + 8, reg::s0), kUntracked)                                        \
    X(ARG, kStreamLoadRotationX, fn::velm_minigame_stream_scene_objects + 32, velm_minigame_stream_scene_objects, \
      mips::swc1(kStoredFloat, kRecordRotationX, reg::s0), kUntracked)                                            \
    X(ARG, kStreamLoadRotationY, fn::velm_minigame_stream_scene_objects + 36, velm_minigame_stream_scene_objects, \
      mips::swc1(kStoredFloat, kRecordRotationX + 4, reg::s0), kUntracked)                                        \
    X(ARG, kStreamLoadRotationZ, fn::velm_minigame_stream_scene_objects + 40, velm_minigame_stream_scene_objects, \
      mips::swc1(kStoredFloat, kRecordRotationX + 8, reg::s0), kUntracked)                                        \
    X(ARG, kStreamLoadScaleX, fn::velm_minigame_stream_scene_objects + 44, velm_minigame_stream_scene_objects,    \
      mips::swc1(kStoredFloat, kRecordScaleX, reg::s0), kUntracked)                                               \
    X(ARG, kStreamLoadScaleY, fn::velm_minigame_stream_scene_objects + 48, velm_minigame_stream_scene_objects,    \
      mips::swc1(kStoredFloat, kRecordScaleX + 4, reg::s0), kUntracked)                                           \
    X(ARG, kStreamLoadScaleZ, fn::velm_minigame_stream_scene_objects + 52, velm_minigame_stream_scene_objects,    \
      mips::swc1(kStoredFloat, kRecordScaleX + 8, reg::s0), kUntracked)

#define VELM_SECTION20_STORE_AS_HOOK_SITE(X, name, key, routine, word, tag) \
    X(name, key, velm_native_minigame_instruction, routine)

// name, site key, hook, routine
#define VELM_SECTION20_HOOK_SITES(X)                                                                         \
    X(kPlayerCountTick, fn::velm_mode35_update, velm_native_minigame_recording_boundary, velm_mode35_update) \
    X(kCharacterTick, fn::velm_mode36_update, velm_native_minigame_recording_boundary, velm_mode36_update)   \
    X(kSelectionTick, fn::velm_mode37_update, velm_native_minigame_recording_boundary, velm_mode37_update)   \
    VELM_SECTION20_STORE_SITES(VELM_SECTION20_STORE_AS_HOOK_SITE, X)

namespace game::section20::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION20_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section20::site

namespace game::section20::store_site {
#define VELM_NAME_STORE_SITE(unused, name, key, routine, word, tag) inline constexpr StoreSite name{key, word, tag};
VELM_SECTION20_STORE_SITES(VELM_NAME_STORE_SITE, )
#undef VELM_NAME_STORE_SITE
}  // namespace game::section20::store_site

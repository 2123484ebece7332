// The ENTRY of game mode 5. The scenery and the ground come by the course word the game set-up
// copied from the game state: course 0 takes scene item 100 and mesh 101 of table 50, course 1
// items 91 and 92; any other course word leaves both unset, and the ground is then the collision
// service's answer without a mesh.
#include "game/section24/entry.h"

#include "game/section00/collision.h"
#include "game/section00/game_modes.h"
#include "game/section00/progress_record.h"
#include "game/section00/rom_items.h"
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_opening.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section24/actor_setup.h"
#include "game/section24/addresses.h"
#include "game/section24/bursts.h"
#include "game/section24/camera_leave.h"
#include "game/section24/drawing.h"
#include "game/section24/effect_pools.h"
#include "game/section24/game_setup.h"
#include "game/section24/ground_marks.h"
#include "game/section24/screen_images.h"
#include "game/section24/shared_routines.h"
#include "game/section24/target_setup.h"
#include "game/section24/update_process.h"
#include "runtime/guest_call.h"
#include "runtime/guest_function_lookup.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
namespace s20 = game::section20;
using namespace game::section24;

namespace entry {

constexpr std::uint32_t kRetracesPerTick = 3;
constexpr std::uint32_t kSceneHeapSize = 0x30000;
constexpr std::uint32_t kCamera = 0;
constexpr std::int32_t kMusic = 27;
// The scene's per-object flags, its scenery slots 400..500 and its ROM table.
constexpr std::uint32_t kSceneFlags = 100;
constexpr std::uint32_t kFirstScenery = 400;
constexpr std::uint32_t kSceneryEnd = 500;
constexpr std::uint32_t kCourseTable = 50;
struct CourseItems {
    std::uint32_t scene, mesh;
};
constexpr CourseItems kCourses[] = {{100, 101}, {91, 92}};
// The fog: black, opaque, from 980 to 1000 units.
constexpr std::uint32_t kFogAlpha = 255;
constexpr std::uint32_t kFogNear = 980;
constexpr std::uint32_t kFogFar = 1000;
// The items the play loads later, preloaded: the target's model, then the burst's model,
// animation and images (ROM table 0).
constexpr std::int32_t kTargetModelItem = 551;
constexpr std::uint32_t kItemTable = 0;
// The second copy of the game set-up.
constexpr std::uint32_t kSecondGameInit = 0x801C97D4;

}  // namespace entry

void velm_s24_entry(std::uint8_t* rdram, guest_context* ctx) {
    using namespace entry;
    const GuestMemory mem{rdram};
    s20::open_minigame_scene(rdram, ctx,
                             {.retraces_per_tick = kRetracesPerTick,
                              .heap_top = s0::kSceneMemoryTopForModes,
                              .heap_size = kSceneHeapSize,
                              .update = fn::velm_s24_mini_801C94D0,
                              .draw = fn::velm_s24_draw_process,
                              .globals_end = kVariablesEnd});

    // The voice services are the tests' to answer, as the update process's voice calls are.
    GuestCall{rdram, ctx}.call_at(s0::fn::velm_voice_open);
    GuestCall{rdram, ctx}.arg(kDictionary).arg(kDictionaryWords).call_at(s0::fn::velm_voice_set_dictionary);

    // Two copies of the set-up stand in the section; the mode's argument picks one.
    game::section20::minigame_setup_by_argument(rdram, ctx, fn::velm_s24_game_init, kSecondGameInit);

    const std::int32_t course = mem.s32(kCourse);
    if (course == 0 || course == 1) {
        const CourseItems& items = kCourses[course];
        GuestCall{rdram, ctx}
            .arg(kSceneFlags)
            .arg(kFirstScenery)
            .arg(kSceneryEnd)
            .arg(kCourseTable)
            .arg(items.scene)
            .call_at(s20::fn::velm_minigame_scene_setup);
        GuestCall{rdram, ctx}.arg(kCourseTable).arg(items.mesh).call(velm_collision_set_mesh);
    }

    GuestCall{rdram, ctx}
        .arg(kActorSlot)
        .arg(s0::velm_game_state{mem}.minigame_player_character(0).get())
        .call(velm_s24_actor_create);
    GuestCall{rdram, ctx}.call(velm_s24_shadow_create);
    for (std::uint32_t slot = kFirstItem; slot < kItemEnd; ++slot) {
        GuestCall{rdram, ctx}.arg(slot).call(velm_s24_create_target);
        GuestCall{rdram, ctx}.arg(slot).call(velm_s24_create_target_mark);
    }
    GuestCall{rdram, ctx}.call(velm_s24_create_hit_effects);
    GuestCall{rdram, ctx}.call(velm_s24_create_impact_effects);
    GuestCall{rdram, ctx}.arg(kCamera).call(velm_s24_camera_reset);
    // The framework's fog routine lies where other overlays load too.
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(0u).arg(kFogAlpha).arg(kFogNear).arg(kFogFar).call_at(
        s20::fn::velm_minigame_fog_set);

    GuestCall{rdram, ctx}.call(velm_s23_load_count_digits);
    GuestCall{rdram, ctx}.call(velm_s24_load_left_icon);
    GuestCall{rdram, ctx}.call(velm_s24_load_right_icon);
    GuestCall{rdram, ctx}.call(velm_s24_load_voice_icons);
    GuestCall{rdram, ctx}.call(velm_s24_load_banners);
    GuestCall{rdram, ctx}.arg(kMusic).call(velm_sound_play_music);
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_session_start);

    for (const std::int32_t item : {kTargetModelItem, kBurstModelItem, kBurstAnimationItem}) {
        GuestCall{rdram, ctx}.arg(kItemTable).arg(item).call(velm_load_rom_item);
    }
    for (std::uint32_t i = 0; i < kBurstImageCount; ++i) {
        GuestCall{rdram, ctx}.arg(kItemTable).arg(mem.u32(kBurstImageItems + 4 * i)).call(velm_load_rom_item);
    }
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_timer_setup);
}

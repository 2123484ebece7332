// The town walker's scene change, taken at the end of its iteration in the tick's last slice: section
// 44's home hands it to the object update's iteration end.
#include "native/preview/scene_trigger.h"

#include "native/native_hooks_internal.h"
#include "native/preview/area_objects.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/running_test.h"
#include "native/preview/snapshot_records.h"
#include "native/simulation_scope.h"

#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace velm::native_preview {

namespace scene_trigger {

// The event flag the walker's scene sets: bit 27 of the game state's flag word 2.
constexpr std::int32_t kSceneFlag = 91;
constexpr std::uint32_t kChangeTransition = 1;

bool scene_flag_set(const GuestMemory& mem) {
    const std::uint32_t word = game::section00::velm_game_state{mem}.flag_word(kSceneFlag / 32);
    return (word >> (kSceneFlag % 32) & 1u) != 0;
}

// The walker's reached trigger still stands for this slice's tick: the same walker, still on its way
// out of the town, no message shown and the scene not yet begun.
bool trigger_stands(std::uint8_t* rdram, const AreaEventRecord& event, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    return native_gameplay_preview_running(rdram) && native_preview_object_supported(rdram, event.object) &&
           native_town_kind26_holds(rdram, event.object, event.work, event.model, event.serial) &&
           mem.u8(game::section03::velm_world_globals::kMessagePending) == 0 && !scene_flag_set(mem) &&
           event.tick_index == slice.tick_index && event.tick_length == slice.tick_length;
}

// The game's own steps of the scene change, on copies of the registers.
void begin_scene(std::uint8_t* rdram, const guest_context* ctx) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    GuestCall{rdram, &copy}.arg(kSceneFlag).call_at(game::section01::fn::velm_event_flag_set);
    native_session::native_copy_guest_context(&copy, ctx);
    GuestCall{rdram, &copy}
        .arg(kTownExitArea)
        .arg(kChangeTransition)
        .call_at(game::section03::fn::velm_world_request_area_number);
}

// Every object as this slice left it, while it still is, goes to the game's pass that follows.
void publish_objects(std::uint8_t* rdram) {
    GameplayPreviewState& state = preview_state();
    if (!state.preview_slice || !native_area_373_change_pending(rdram)) {
        return;
    }
    state.area_change_latch = {*state.preview_slice, state.generation, true};
    AreaObjectTables& tables = area_object_tables();
    for (std::uint32_t slot = 0; slot < kWorldObjectSlots; ++slot) {
        if (tables.captured[slot].valid && native_area_object_matches(rdram, tables.captured[slot])) {
            tables.published[slot] = tables.captured[slot];
        }
    }
}

void hold_walker(std::uint8_t* rdram, const AreaEventRecord& event, std::uint32_t slot) {
    area_object_tables().walkers[slot] = {event.object,
                                          event.work,
                                          event.model,
                                          event.serial,
                                          model_animation_serial(event.model),
                                          snapshot_tables().objects_update_count + 1,
                                          native_town_character_fields(rdram, event.object, event.work, event.model),
                                          true};
}

}  // namespace scene_trigger

using namespace scene_trigger;

void native_preview_scene_trigger(std::uint8_t* rdram, const guest_context* ctx, std::uint32_t object,
                                  std::uint32_t slot) {
    GameplayPreviewState& state = preview_state();
    AreaObjectTables& tables = area_object_tables();
    if (state.preview_slice && state.handled_in_slice[slot] != 0) {
        state.handled_in_slice[slot] = 0;
        tables.captured[slot] = native_area_object_capture(rdram, object);
        // Once the change was taken in this slice, the objects after the walker publish as they end.
        if (native_area_change_latch_holds(rdram)) {
            tables.published[slot] = tables.captured[slot];
        }
    }
    AreaEventRecord& event = tables.area_events[slot];
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (!event.valid || slice == nullptr) {
        return;
    }
    if (!trigger_stands(rdram, event, *slice)) {
        event.valid = false;
        return;
    }
    if (!slice->ends_source_tick()) {
        return;
    }
    const AreaEventRecord taken = event;
    event.valid = false;
    state.command_includes_duration = true;
    begin_scene(rdram, ctx);
    publish_objects(rdram);
    hold_walker(rdram, taken, slot);
}

}  // namespace velm::native_preview

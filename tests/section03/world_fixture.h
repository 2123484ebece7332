#pragma once
// The world's tests on guest RAM set up as the kernel leaves it for the world: a display list, a
// matrix work area and a frame bank to draw into, the game heap, the player's records, a sound
// system with a song and an effect playing, and stand-ins of the routines of other overlays and of
// the untranslated ones that answer (event flags, the screen selector, the message window) with
// what the test sets.

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/functions.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/hud.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/pending.h"
#include "game/section03/player_records.h"
#include "game/section03/player_state_steps.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/shadows.h"
#include "game/section03/world_globals.h"
#include "player_resources.h"
#include "player_steps_stage.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/screen_layers.h"
#include "section03_fixture.h"
#include "sound_stage.h"

#include <cstdint>
#include <set>
#include <vector>

namespace section03_test {

namespace s0 = game::section00;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kDisplayList = 0x80600000;
constexpr std::uint32_t kWorkArea = 0x80500000;
constexpr std::uint32_t kFrameBank = 0x80620000;
constexpr std::uint32_t kFramebuffer = 0x803DA000;
constexpr std::uint32_t kPlayerParameterRecord = 0x80640000;
constexpr std::uint32_t kPlayerWorkRecord = 0x80641000;
constexpr std::uint32_t kPlayerModel = 0x80641200;
constexpr std::uint32_t kPlayerFloatModel = 0x80641600;
constexpr std::uint32_t kWorldRoom = 0x80640200;
constexpr std::uint32_t kWipeMaskAsset = 4000;
constexpr std::uint32_t kWipeMaskBlock = 0x80640400;
constexpr std::uint32_t kShadowModelAsset = 4001;
constexpr std::uint32_t kShadowModelBlock = 0x80640800;
// A world object's kind routine, in a stage overlay's range.
constexpr std::uint32_t kWorldObjectRoutine = 0x80232000;
// Not a function: the mark of a world object's model drawn.
constexpr std::uint32_t kWorldObjectDrawn = 0x80232100;
// A player's projectile's kind routine, at an address of its own.
constexpr std::uint32_t kProjectileRoutine = 0x80232200;
// Every player state's control and motion routine, stood in at addresses of their own: the world's
// call of the player's update, which runs for real, shows where they are called.
constexpr std::uint32_t kPlayerControlRoutine = 0x80232300;
constexpr std::uint32_t kPlayerMotionRoutine = 0x80232310;
// The state table's entries, up to the last state, the arrival.
constexpr std::int32_t kPlayerStatesPlanted = game::section03::player_state::kArrival + 1;
constexpr std::uint32_t kFirstHudImageAsset = 4002;
constexpr std::uint32_t kHudImageBlock = 0x80640600;
constexpr std::int8_t kHudMark = 0x33;

class WorldTest : public Section03Test {
protected:
    WorldTest() {
        plant_frame();
        call(velm_heap_init, {0x80300000, 0x80000});
        plant_player_words();
        give_player_animations();
        plant_player_state_table();
        PlayerStepsStage::plant_effect_script_frames(mem);
        // At rest, the free state is standing.
        mem.set_s8(game::section03::player_tables::kFreeStates, game::section03::player_state::kStanding);
        // A room with a sky, so the frame clear paints no background.
        mem.set_u32(game::section03::velm_world_globals::kCurrentRoom, kWorldRoom);
        mem.set_s16(kWorldRoom + 0x18, 1);
        answer_stand_ins();
        // No item in use, as the stage set-up leaves it.
        call(velm_item_use_reset);
        plant_wipe_mask();
        plant_shadow_model();
        plant_hud_images();
        call(velm_hud_init);
        hud_layers() = 0;
        velm_native_widescreen_layer_begin.install([](std::uint8_t*, guest_context*, std::uint32_t kind) {
            hud_layers() += kind == game::section03::kHudLeftEdgeLayer ? 1 : 0;
        });
    }

    // The player's words and main model as its creation sets them, for the world's routines that
    // reset the player.
    void plant_player_words() const {
        namespace g = game::section03::velm_player_globals;
        mem.set_u32(g::kObject, game::section03::object_record_address(1));
        mem.set_u32(g::kParamsPointer, kPlayerParameterRecord);
        mem.set_u32(g::kWork, kPlayerWorkRecord);
        mem.set_u32(g::kFloatObject, game::section03::kPlayerFloatRecord);
        mem.set_u32(g::kCharacter, game::section01::velm_character_record{mem, 0}.address());
        const game::section03::velm_object_record player{mem, game::section03::object_record_address(1)};
        player.part_kind(0) = s0::kPartModel;
        player.part_handle(0) = kPlayerModel;
        player.work = kPlayerWorkRecord;
        // The float object's model, which the player's update animates beside the player's.
        const game::section03::velm_object_record float_object{mem, game::section03::kPlayerFloatRecord};
        float_object.part_kind(0) = s0::kPartModel;
        float_object.part_handle(0) = kPlayerFloatModel;
        // Hidden, as the world objects' models are, so that an active player's draw draws nothing.
        for (const std::uint32_t address : {kPlayerModel, kPlayerFloatModel}) {
            const s0::velm_model_instance model{mem, address};
            model.root = address + 0x100;
            model.flags = s0::velm_model_instance::kHidden;
        }
    }

    // What the player's states, which the world's freeze and resume enter, animate: an animation
    // resource per number on the player and its main model.
    void give_player_animations() const {
        const game::section03::velm_object_record player{mem, game::section03::object_record_address(1)};
        PlayerStepsStage::plant_animation_resources(mem, player.address(), player.part_handle(0));
    }
    void plant_player_state_table() const {
        for (std::int32_t state = 0; state < kPlayerStatesPlanted; ++state) {
            const game::section03::velm_player_state_table entry{mem, state};
            entry.control = kPlayerControlRoutine;
            entry.motion = kPlayerMotionRoutine;
        }
    }
    std::int32_t player_state() const {
        return game::section03::velm_object_record{mem, game::section03::object_record_address(1)}.state;
    }

    // The HUD's update rewrites all ten half-cells: a planted mark shows whether it ran since.
    void mark_hud() const { game::section03::velm_hud_state{mem}.health_cell[9] = kHudMark; }
    bool hud_updated() const { return game::section03::velm_hud_state{mem}.health_cell[9] != kHudMark; }
    // Each HUD draw opens the left-edge layer twice (the portrait, the health cells).
    static std::size_t hud_draws() { return hud_layers() / 2; }
    static std::size_t& hud_layers() {
        static std::size_t count = 0;
        return count;
    }

    // The player's resources, every one the drop shadow's model (already loaded).
    void plant_player_resources() const {
        section03_test::plant_player_resources(mem, static_cast<std::int16_t>(game::section03::kShadowModelItem), 0);
    }

    // The HUD's images as already loaded (the portrait and icon item tables are all item 0), so
    // that the stage set-up's HUD loads take references and read no cartridge.
    void plant_hud_images() const {
        std::uint32_t record = kFirstHudImageAsset;
        for (std::int32_t item = 2565; item <= 2575; ++item) {
            plant_loaded_asset(record++, item, kHudImageBlock);
        }
        for (std::int32_t item = 2618; item <= 2628; ++item) {
            plant_loaded_asset(record++, item, kHudImageBlock);
        }
        plant_loaded_asset(record, 0, kHudImageBlock);
    }

    // An item already loaded into asset record `index`, so that a load of it takes a reference.
    void plant_loaded_asset(std::uint32_t index, std::int32_t id, std::uint32_t data) const {
        section03_test::plant_loaded_asset(mem, index, id, data);
    }
    // The screen wipe's mask image as already loaded: its set-up then takes a reference.
    void plant_wipe_mask() const { plant_loaded_asset(kWipeMaskAsset, 2564, kWipeMaskBlock); }
    // The drop shadow's model as already loaded (an empty model block): the stage set-up then
    // makes the shadow from it.
    void plant_shadow_model() const {
        mem.fill(kShadowModelBlock, 0, 0x100);
        plant_loaded_asset(kShadowModelAsset, static_cast<std::int32_t>(game::section03::kShadowModelItem),
                           kShadowModelBlock);
    }

    // After the sections were registered again (an overlay load resets them).
    void answer_stand_ins() {
        stand_in(fn1::velm_event_flag_test, [this](std::uint8_t*, guest_context* c) {
            c->r[reg::v0] = flags.count(GuestArgs{rdram, c}.u32(0));
        });
        stand_in(fn3::velm_selector_update,
                 [this](std::uint8_t*, guest_context* c) { c->r[reg::v0] = screen_opening; });
        stand_in(fn1::velm_message_is_open, [this](std::uint8_t*, guest_context* c) { c->r[reg::v0] = message_open; });
        // The selector's draw and images and the in-world screens, recorded where the world calls them.
        stand_ins({fn3::velm_selector_draw, fn3::velm_selector_load_images, fn3::velm_selector_keep_images,
                   fn3::velm_world_open_screen, fn3::velm_s3_801F31F4, fn3::velm_item_screen_draw,
                   fn3::velm_s3_801F5AC8, fn3::velm_s3_801F5C2C, fn3::velm_screen_c_update, fn3::velm_s3_801F6F44});
        // The common overlay's per-tick and per-frame routines, recorded where the world calls them.
        stand_ins({fn1::velm_window_anims_step, fn1::velm_message_update, fn1::velm_window_anims_draw,
                   fn1::velm_text_slots_draw, fn1::velm_message_draw, fn1::velm_window_frame_load_assets,
                   fn1::velm_window_load_assets, fn1::velm_window_anims_clear_all, fn1::velm_message_open,
                   fn1::velm_message_close, fn1::velm_text_load_assets, fn1::velm_event_flag_set,
                   fn1::velm_item_count_add, fn1::velm_stat_counter_add});
        stand_ins({kPlayerControlRoutine, kPlayerMotionRoutine});
    }

    // A world object of `kind` in `slot`, as the pool's creation leaves one: a fresh work block from
    // the heap and a hidden model in part 0 whose animation runs. Its kind's routine (in a stage
    // overlay, stood in) marks in the recorded calls where the object update ran, and each draw of
    // its model marks a draw pass there (kWorldObjectDrawn, with the draw mode as its a0).
    void plant_world_object(std::int32_t slot, std::int16_t kind) {
        namespace s3 = game::section03;
        plant_object(slot, kind, kObjectModels + 0x100u * static_cast<std::uint32_t>(slot - s3::kFirstWorldObjectSlot));
        s3::velm_object_kind{mem, s3::object_kind_address(kind)}.per_frame_routine = kWorldObjectRoutine;
        stand_in(kWorldObjectRoutine);
    }
    // A player's projectile of `kind` in `slot` alike, its routine named by the projectile kind table.
    void plant_projectile(std::int32_t slot, std::int16_t kind) {
        namespace s3 = game::section03;
        plant_object(slot, kind, kObjectModels + 0x100u * static_cast<std::uint32_t>(100 + slot));
        s3::velm_projectile_kind_table{mem, kind}.routine = kProjectileRoutine;
        stand_in(kProjectileRoutine);
    }

    void plant_object(std::int32_t slot, std::int16_t kind, std::uint32_t model) {
        namespace s3 = game::section03;
        const s3::velm_object_record record{mem, s3::object_record_address(slot)};
        record.state = s3::velm_object_record::kActive;
        record.work = call(velm_heap_alloc, {s3::kObjectWorkSize}).v0();
        call(velm_object_work_init, {record.work});
        s3::velm_object_work{mem, record.work}.kind = kind;
        record.part_handle(0) = model;
        const s0::velm_model_instance instance{mem, model};
        instance.channel_list = kObjectChannelList;
        instance.channel_table = kObjectChannels;
        instance.root = kObjectNodes;
        instance.flags = s0::velm_model_instance::kHidden;
        s0::velm_anim_channel{mem, kObjectChannels}.length = 1000.0f;
        watched_recorder = &calls;
        velm_native_distance_no_room.install([](std::uint8_t* rdram) {
            guest_context mark{};
            mark.r[reg::a0] = GuestMemory{rdram}.u32(s0::kDrawMode);
            watched_recorder->record(kWorldObjectDrawn, &mark);
            return false;
        });
    }

    void plant_frame() {
        mem.set_u32(s0::kDisplayListPointer, kDisplayList);
        mem.set_u32(s0::kCurrentWorkArea, kWorkArea);
        mem.set_u32(s0::kCurrentBank, kFrameBank);
        mem.set_u32(kFrameBank + 0x100, kFramebuffer);
        mem.set_u32(s0::kScreenWidth, 320);
        mem.set_u32(s0::kScreenHeight, 240);
        mem.set_u32(s0::kDepthImage, 0x803B5000);
    }

    // The display-list words written since the frame was planted.
    std::vector<std::uint32_t> display_list() const {
        std::vector<std::uint32_t> words;
        for (std::uint32_t a = kDisplayList; a < mem.u32(s0::kDisplayListPointer); a += 4) {
            words.push_back(mem.u32(a));
        }
        return words;
    }

    // The calls recorded from here on are the ones the queries below look at.
    void forget_calls() { first_call_ = calls.calls().size(); }
    std::vector<test_support::RecordedCall> recent_calls() const {
        const auto all = calls.calls();
        return {all.begin() + static_cast<std::ptrdiff_t>(first_call_), all.end()};
    }
    // The recorded calls to the addresses of `watched`, in order.
    std::vector<std::uint32_t> calls_among(const std::vector<std::uint32_t>& watched) const {
        const std::set<std::uint32_t> set(watched.begin(), watched.end());
        std::vector<std::uint32_t> seen;
        for (const auto& c : recent_calls()) {
            if (set.count(c.address) != 0) {
                seen.push_back(c.address);
            }
        }
        return seen;
    }
    std::size_t calls_to(std::uint32_t address) const { return calls_of(address).size(); }
    std::vector<test_support::RecordedCall> calls_of(std::uint32_t address) const {
        std::vector<test_support::RecordedCall> seen;
        for (const auto& c : recent_calls()) {
            if (c.address == address) {
                seen.push_back(c);
            }
        }
        return seen;
    }

    SoundStage sound{mem};
    std::set<std::uint32_t> flags;
    std::uint32_t screen_opening = 0;
    std::uint32_t message_open = 0;

private:
    static constexpr std::uint32_t kObjectModels = 0x806E0000;
    static constexpr std::uint32_t kObjectChannels = 0x806E8000;
    static constexpr std::uint32_t kObjectChannelList = 0x806E8100;
    static constexpr std::uint32_t kObjectNodes = 0x806E8200;
    static inline test_support::CallRecorder* watched_recorder = nullptr;
    std::size_t first_call_ = 0;
};

}  // namespace section03_test

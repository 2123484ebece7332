#pragma once
// The world's tests on guest RAM set up as the kernel leaves it for the world: a display list, a
// matrix work area and a frame bank to draw into, the game heap, the player's records, and
// stand-ins of the untranslated routines that answer (event flags, the screen selector, the
// message window, the cutscene cameras) with what the test sets.

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/functions.h"
#include "game/section00/resource_manager.h"
#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "section03_fixture.h"

#include <cstdint>
#include <set>
#include <vector>

namespace section03_test {

namespace s0 = game::section00;
namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kDisplayList = 0x80600000;
constexpr std::uint32_t kWorkArea = 0x80500000;
constexpr std::uint32_t kFrameBank = 0x80620000;
constexpr std::uint32_t kFramebuffer = 0x803DA000;
constexpr std::uint32_t kPlayerParameterRecord = 0x80640000;
constexpr std::uint32_t kWorldRoom = 0x80640200;
constexpr std::uint32_t kWipeMaskAsset = 4000;
constexpr std::uint32_t kWipeMaskBlock = 0x80640400;

class WorldTest : public Section03Test {
protected:
    WorldTest() {
        plant_frame();
        call(velm_heap_init, {0x80300000, 0x80000});
        mem.set_u32(game::section03::kPlayerObject, game::section03::object_record_address(1));
        mem.set_u32(game::section03::kPlayerParameters, kPlayerParameterRecord);
        // A room with a sky, so the frame clear paints no background.
        mem.set_u32(game::section03::velm_world_globals::kCurrentRoom, kWorldRoom);
        mem.set_s16(kWorldRoom + 0x18, 1);
        answer_stand_ins();
        plant_wipe_mask();
    }

    // The screen wipe's mask image as already loaded: its set-up then takes a reference.
    void plant_wipe_mask() const {
        const std::uint32_t record = s0::kAssetRecords + s0::kAssetRecordSize * kWipeMaskAsset;
        mem.set_u32(record, kWipeMaskBlock);
        mem.set_s32(record + 4, 2564);
        mem.set_u16(record + 12, 1);
    }

    // After the sections were registered again (an overlay load resets them).
    void answer_stand_ins() {
        stand_in(fn1::velm_event_flag_test, [this](std::uint8_t*, guest_context* c) {
            c->r[reg::v0] = flags.count(GuestArgs{rdram, c}.u32(0));
        });
        stand_in(fn3::velm_selector_update,
                 [this](std::uint8_t*, guest_context* c) { c->r[reg::v0] = screen_opening; });
        stand_in(fn1::velm_message_is_open, [this](std::uint8_t*, guest_context* c) { c->r[reg::v0] = message_open; });
        // The common overlay's per-tick and per-frame routines, recorded where the world calls them.
        stand_ins({fn1::velm_window_anims_step, fn1::velm_message_update, fn1::velm_window_anims_draw,
                   fn1::velm_text_slots_draw, fn1::velm_message_draw, fn1::velm_window_frame_load_assets,
                   fn1::velm_window_load_assets, fn1::velm_window_anims_clear_all, fn1::velm_message_open,
                   fn1::velm_message_close, fn1::velm_text_load_assets, fn1::velm_event_flag_set,
                   fn1::velm_item_count_add, fn1::velm_stat_counter_add});
        // The world's object, shadow and spawner systems, recorded where the frame calls them.
        stand_ins({fn3::velm_objects_update, fn3::velm_objects_draw, fn3::velm_objects_draw_second_pass,
                   fn3::velm_shadows_draw, fn3::velm_shadow_create, fn3::velm_shadow_release,
                   fn3::velm_objects_spawn_and_cull, fn3::velm_objects_init_area, fn3::velm_objects_release_all,
                   fn3::velm_spawn_context_reset, fn3::velm_world_fog_apply});
        // The sound interface, recorded: the world asks it for music and effects.
        stand_ins({game::section00::fn::velm_sound_play_music, game::section00::fn::velm_sound_stop_music,
                   game::section00::fn::velm_sound_stop_group1, game::section00::fn::velm_sound_play_effect});
        // The player's entries the world's freeze and resume choose between, recorded where they answer.
        stand_ins(
            {fn3::velm_player_enter_free_state, fn3::velm_player_enter_flight_stand, fn3::velm_player_enter_held});
        stand_in(fn3::velm_cutscene_camera_orbits, [this](std::uint8_t*, guest_context* c) {
            c->r[reg::v0] = cutscene_cameras.count(GuestArgs{rdram, c}.u32(0));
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

    std::set<std::uint32_t> flags;
    std::set<std::uint32_t> cutscene_cameras;
    std::uint32_t screen_opening = 0;
    std::uint32_t message_open = 0;

private:
    std::size_t first_call_ = 0;
};

}  // namespace section03_test

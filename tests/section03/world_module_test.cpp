// The world module's frame: entering the world mode through the kernel's own overlay loading, the
// fixed order of the world's systems in a tick and a frame, blank frames, the exit, the demo's
// time-out, messages and freezing, and the pool search by kind.
#include "runtime/native_hooks/world_module.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/screen_fade.h"
#include "game/section03/camera_follow.h"
#include "game/section03/camera_services.h"
#include "game/section03/cutscene_state.h"
#include "game/section03/effect_ring.h"
#include "game/section03/hook_sites.h"
#include "game/section03/item_use.h"
#include "game/section03/object_orientation.h"
#include "game/section03/pending.h"
#include "game/section03/player_setup.h"
#include "game/section03/shadows.h"
#include "game/section03/spawner.h"
#include "player_room.h"
#include "runtime/os_calls.h"
#include "test_support/cartridge.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace world_module_test {

using namespace game::section03;
using game::section00::velm_game_state;
using section03_test::kPlayerControlRoutine;
using section03_test::kPlayerMotionRoutine;
using section03_test::kProjectileRoutine;
using section03_test::kWorldObjectDrawn;
using section03_test::kWorldObjectRoutine;
using section03_test::SoundStage;
using section03_test::WorldTest;
namespace globals = game::section03::velm_world_globals;
namespace fn0 = game::section00::fn;
namespace s0 = game::section00;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

// Every routine of another overlay, not translated yet or stood in (the player's state routines)
// that the world's tick and frame call, and the marks of a world object's update and draws, in no
// particular order.
const std::vector<std::uint32_t> kWorldSystems = {
    fn3::velm_selector_update,   kWorldObjectRoutine,         kPlayerControlRoutine,    kPlayerMotionRoutine,
    kProjectileRoutine,          fn1::velm_window_anims_step, fn1::velm_message_update, kWorldObjectDrawn,
    fn1::velm_window_anims_draw, fn1::velm_text_slots_draw,   fn1::velm_message_draw,   fn3::velm_selector_draw,
    fn3::velm_s3_801F31F4,       fn3::velm_item_screen_draw,  fn3::velm_s3_801F5AC8,    fn3::velm_s3_801F5C2C,
    fn3::velm_screen_c_update,   fn3::velm_s3_801F6F44,
};

const std::vector<std::uint32_t> kPlayTick = {
    fn3::velm_selector_update, kWorldObjectRoutine,         kPlayerControlRoutine,    kPlayerMotionRoutine,
    kProjectileRoutine,        fn1::velm_window_anims_step, fn1::velm_message_update,
};

// The object's and the projectile's two draws: the first pass, then the second after the shadows.
const std::vector<std::uint32_t> kPlayFrame = {
    kWorldObjectDrawn,           kWorldObjectDrawn,         kWorldObjectDrawn,      kWorldObjectDrawn,
    fn1::velm_window_anims_draw, fn1::velm_text_slots_draw, fn1::velm_message_draw, fn3::velm_selector_draw,
};

// The world's data as section 3 brings it from the cartridge: one area (100) with one room.
constexpr std::int32_t kArea = 100;
constexpr std::uint32_t kAreaRecord = 0x80210600;
constexpr std::uint32_t kRoomRecord = 0x80210700;
constexpr std::uint32_t kRoomEntries = 0x80210740;
constexpr std::int16_t kRoomModelItem = 7;
constexpr std::int16_t kRoomCollisionItem = 8;
constexpr std::uint32_t kModelOffsets = 0x80074C68;  // ROM table 50
constexpr std::uint32_t kModelItemsBase = 0x56FC40;
constexpr std::uint32_t kImageOffsets = 0x80071B80;  // ROM table 0
constexpr std::uint32_t kImageItemsBase = 0x1C5DE0;
constexpr std::uint32_t kWipeMaskItem = 2564;

class WorldEntryTest : public WorldTest {
protected:
    WorldEntryTest() : cartridge(0x700000) {
        install_overlay_sections(test_support::mode_overlays({1, 3}));
        answer_stand_ins();
        plant_module_data();
        plant_model_items();
        cartridge.install();
        mem.set_u32(s0::kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
        call(message_queue_create_runtime, {s0::kRomDmaReplyQueue, s0::kRomDmaReplyBuffer, 1});
        mem.set_u32(s0::kFramebufferA, 0x80400000);
        velm_game_state{mem}.current_area_number = kArea;
        call(velm_process_init_all);
        call(velm_process_fill, {0, fn0::velm_initial_game_process, s0::kUpdatePass});
        call(velm_process_release, {0});
    }

    // Written into the section's range of the cartridge; the guest RAM there stays empty until the
    // kernel loads the section.
    void plant_module_data() {
        const s0::OverlayPlacement& section3 = *s0::overlay_placement(3);
        mem.set_u32(kAreaTable + 4 * kArea, kAreaRecord);
        const velm_area_record area{mem, kAreaRecord};
        area.first_room = kRoomRecord;
        area.music = 5;
        const velm_room_record room{mem, kRoomRecord};
        room.model_item = kRoomModelItem;
        room.collision_item = kRoomCollisionItem;
        room.entries = kRoomEntries;
        room.sky_item = -1;
        room.camera_set_up = 4;
        const velm_room_entry entry{mem, kRoomEntries};
        entry.x = 120;
        entry.y = -30;
        entry.z = 450;
        entry.heading = 90;
        plant_player_resources();
        cartridge.put(section3.rom, ram.read_bytes(section3.ram, section3.size));
        // The area's spawn list holds no spawn point.
        cartridge.put(kAreaSpawnLists, {0xFF, 0xFF});
        mem.fill(section3.ram, 0, section3.size);
    }

    // The room's main model (a list with no pieces) and its collision mesh, items of ROM table 50.
    void plant_model_items() {
        mem.set_u32(kModelOffsets + 4 * kRoomModelItem, 0x100);
        mem.set_u32(kModelOffsets + 4 * (kRoomModelItem + 1), 0x140);
        cartridge.put_item(kModelItemsBase + 0x100, 0, {0xFF, 0xFF, 0xFF, 0xFF}, 4);
        // A floor at the entry's height, where the player is placed and then stands.
        section03_test::build_room(mem, {section03_test::level_floor(-1000, -1000, 995, 995, -30.0f)});
        constexpr std::uint32_t kMeshSize = section03_test::kRoomHeads + 4;
        mem.set_u32(kModelOffsets + 4 * (kRoomCollisionItem + 1), 0x140 + 16 + kMeshSize);
        cartridge.put_item(kModelItemsBase + 0x140, 0, ram.read_bytes(section03_test::kRoomMesh, kMeshSize), kMeshSize);
        mem.fill(section03_test::kRoomMesh, 0, kMeshSize);
        mem.set_u32(s0::collision::kCurrentMesh, 0);
        // The screen wipe's mask: a 4-bit image block header and a row of texels.
        mem.set_u32(kImageOffsets + 4 * kWipeMaskItem, 0x200);
        mem.set_u32(kImageOffsets + 4 * (kWipeMaskItem + 1), 0x220);
        cartridge.put_item(kImageItemsBase + 0x200, 0, std::vector<std::uint8_t>(32, 0x11), 32);
        // The HUD's images, each a bare image block: the items behind the mask, the digits, and
        // item 0, which the portrait and icon tables name throughout.
        const auto put_image = [&](std::uint32_t item, std::uint32_t offset) {
            mem.set_u32(kImageOffsets + 4 * item, offset);
            mem.set_u32(kImageOffsets + 4 * (item + 1), offset + 0x20);
            cartridge.put_item(kImageItemsBase + offset, 0, std::vector<std::uint8_t>(32, 0), 32);
        };
        for (std::uint32_t item = 2565; item <= 2575; ++item) {
            put_image(item, 0x200 + 0x20 * (item - kWipeMaskItem));
        }
        for (std::uint32_t item = 2618; item <= 2628; ++item) {
            put_image(item, 0x400 + 0x20 * (item - 2618));
        }
        put_image(0, 0x600);
        // The drop shadow's model, an empty model block, also an item of ROM table 0.
        mem.set_u32(kImageOffsets + 4 * kShadowModelItem, 0x700);
        mem.set_u32(kImageOffsets + 4 * (kShadowModelItem + 1), 0x820);
        cartridge.put_item(kImageItemsBase + 0x700, 0, std::vector<std::uint8_t>(0x100, 0), 0x100);
    }

    test_support::Cartridge cartridge;
};

TEST_F(WorldEntryTest, TheWorldModeLoadsItsOverlaysAndRunsTheWorldsSystemsInTheirOrder) {
    mem.set_u32(s0::kGameMode, 1);
    call(velm_initial_game_process);
    const std::uint32_t entry = s0::process_slots(mem)[0].entry;
    ASSERT_EQ(entry, fn3::velm_world_init);
    EXPECT_EQ(mem.u32(kAreaTable + 4 * kArea), kAreaRecord) << "section 3's data came from the cartridge";

    call().call_at(entry);
    EXPECT_EQ(mem.u32(s0::kRetracesPerStep), 3u);
    EXPECT_EQ(mem.s32(globals::kWorldMode), kWorldModePlay);
    EXPECT_EQ(mem.u32(globals::kCurrentRoom), kRoomRecord);
    EXPECT_EQ(velm_game_state{mem}.camera_set_up, 4);
    const velm_object_record player{mem, object_record_address(1)};
    EXPECT_EQ((std::vector<float>{player.x, player.y, player.z, player.rotation_y}),
              (std::vector<float>{120.0f, -30.0f, 450.0f, 90.0f}));
    EXPECT_EQ(mem.s8(s0::fade::kMode), s0::fade::kFadingIn) << "the white fade-in of the world's start";
    EXPECT_EQ(mem.u8(s0::fade::kRed), 255);
    // The player's stage reset and the stage set-up place the camera directly; the calls left by
    // address are these, in this order.
    EXPECT_EQ(
        calls_among({fn1::velm_window_frame_load_assets, fn1::velm_window_load_assets, fn3::velm_selector_load_images,
                     fn1::velm_window_anims_clear_all, fn1::velm_text_load_assets, fn1::velm_message_close}),
        (std::vector<std::uint32_t>{fn1::velm_window_frame_load_assets, fn1::velm_window_load_assets,
                                    fn3::velm_selector_load_images, fn1::velm_window_anims_clear_all,
                                    fn1::velm_text_load_assets, fn1::velm_message_close}));
    EXPECT_EQ(velm_cutscene_actors(mem, kCutsceneActors)[59].owner, kNoOwner) << "the cutscene's reset";
    EXPECT_EQ(mem.s32(kCutsceneRunning), 0) << "area 100 has no cutscene";
    // The player's creation: its words bound, both work blocks from the heap, the float object active.
    EXPECT_EQ(mem.u32(game::section03::velm_player_globals::kObject), object_record_address(1));
    EXPECT_NE(player.work, 0u);
    EXPECT_EQ(player.work, mem.u32(game::section03::velm_player_globals::kWork));
    EXPECT_EQ(player_float_object(mem).state, velm_object_record::kActive);
    EXPECT_NE(player_float_object(mem).work, player.work);
    EXPECT_EQ(player_work(mem).hit_state, velm_player_work_block::kHitReady) << "the player's stage reset";
    EXPECT_EQ(player_params(mem).animation, -1);
    EXPECT_EQ(velm_item_use{mem}.kind, kNoItemInUse) << "the item use's reset";
    EXPECT_EQ(mem.u32(kSpawnFirstPass), 1u) << "the area's spawn points were set up";
    EXPECT_EQ(velm_object_record(mem, kShadowRecord).state, velm_object_record::kActive) << "the shadow was made";
    EXPECT_EQ(sound.music_requests, (std::vector<std::uint32_t>{5})) << "the area's music";
    const game::section03::camera::velm_camera camera{mem, game::section03::camera::kWorldCamera};
    EXPECT_EQ(mem.s32(game::section03::camera::kSavedLookMode), -1) << "the room's camera 4 was set up";
    EXPECT_EQ((std::vector<float>{camera.pitch, camera.target_y}), (std::vector<float>{15.0f, 100.0f}));

    plant_world_object(40, 60);
    plant_projectile(10, 90);

    for (int tick = 0; tick < 2; ++tick) {
        forget_calls();
        const game::section03::camera::FollowWords& follow = game::section03::camera::kMode4Words;
        mem.set_f32(follow.previous_x, -1.0f);
        call().call_at(fn3::velm_world_update);
        call().call_at(fn3::velm_world_draw);
        EXPECT_EQ(mem.f32(follow.previous_x), player.x) << "the camera followed the player, tick " << tick;
        std::vector<std::uint32_t> expected = kPlayTick;
        expected.insert(expected.end(), kPlayFrame.begin(), kPlayFrame.end());
        // The player, placed by the set-up, has its model drawn in both passes too, and its drop
        // shadow on the room's floor it stands on once.
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(kPlayTick.size()), 3, kWorldObjectDrawn);
        EXPECT_EQ(calls_among(kWorldSystems), expected) << "tick " << tick;
        EXPECT_EQ(player.y, -30.0f) << "the player's update kept it on the floor, tick " << tick;
        EXPECT_EQ(mem.u32(kSpawnFirstPass), 0u) << "the spawner's pass ran, tick " << tick;
    }
    EXPECT_EQ(velm_game_state{mem}.play_time, 2);
}

// Controllers 1 and 3 orbit (states 0 and 2), 2 looks (state 1) and 0 is free: only the eyes of
// cameras 1 and 3 are computed as orbits, from what their controllers' steps gave their records
// this tick.
TEST_F(WorldTest, ACutsceneRunsInPlaceOfPlayAndOrbitsOnlyTheCamerasItDrives) {
    plant_world_object(40, 60);
    plant_projectile(10, 90);
    mem.set_s32(kCutsceneRunning, 1);
    const velm_cutscene_tracks tracks{mem, kCutsceneTracks};
    for (std::uint32_t n = 0; n < kCutsceneTrackCount; ++n) {
        tracks[n].finished = 1;
    }
    // Track 2 sleeps through the tick, so the cutscene goes on.
    constexpr std::uint32_t kStream = 0x80600800;
    for (const auto& [i, h] : {std::pair{0u, 2}, {1u, 50}, {2u, 1}, {3u, 0}}) {
        mem.set_u16(kStream + 2 * i, static_cast<std::uint16_t>(h));
    }
    tracks[2].stream = kStream;
    tracks[2].finished = 0;
    const velm_cutscene_camera_controllers controllers{mem, kCutsceneControllers};
    const std::int16_t states[] = {0, 0, 1, 2};
    for (std::uint32_t c = 1; c < 4; ++c) {
        controllers[c].in_use = 1;
        controllers[c].state = states[c];
        controllers[c].value[9] = 100.0f * static_cast<float>(c);  // the distance
    }
    for (std::uint32_t c = 0; c < 4; ++c) {
        mem.fill(kCameraRecords + kCameraRecordSize * c, 0x11, kCameraRecordSize);
    }
    mem.set_f32(kCutsceneViewPoint, 7.0f);
    mem.set_f32(kCutsceneViewPoint + 4, 8.0f);
    mem.set_f32(kCutsceneViewPoint + 8, 9.0f);
    call(velm_world_update);
    call(velm_world_draw);
    EXPECT_EQ(calls_among(kWorldSystems),
              (std::vector<std::uint32_t>{fn3::velm_selector_update, kWorldObjectRoutine, fn1::velm_window_anims_step,
                                          fn1::velm_message_update, kWorldObjectDrawn, kWorldObjectDrawn,
                                          kWorldObjectDrawn, kWorldObjectDrawn, fn1::velm_window_anims_draw,
                                          fn1::velm_text_slots_draw, fn1::velm_message_draw, fn3::velm_selector_draw}));
    EXPECT_EQ(tracks[2].wait, 50) << "the cutscene's update ran track 2's batch";
    EXPECT_EQ(mem.s32(kCutsceneRunning), 1);
    const auto eye_z = [&](std::uint32_t c) {
        return std::bit_cast<std::uint32_t>(
            float{game::section03::camera::velm_camera{mem, kCameraRecords + kCameraRecordSize * c}.eye_z});
    };
    EXPECT_EQ(eye_z(0), 0x11111111u) << "no controller drives camera 0";
    EXPECT_NE(eye_z(1), 0x11111111u);
    EXPECT_EQ(eye_z(2), 0u) << "a looking controller's eye is its own, E - T, not an orbit 200 away";
    EXPECT_NE(eye_z(3), 0x11111111u);
    EXPECT_EQ((std::vector<float>{mem.f32(kViewPointX), mem.f32(kViewPointY), mem.f32(kViewPointZ)}),
              (std::vector<float>{7.0f, 8.0f, 9.0f}));
    EXPECT_EQ(velm_game_state{mem}.play_time, 0) << "the play time stands still";
}

// What the world object's routine finds shows that the ring restarted and aged and the stale
// contacts were cleared before the objects' update.
TEST_F(WorldTest, PlayRestartsAndAgesTheRingAndClearsTheContactsBeforeTheObjectsAndDrawsTheRing) {
    plant_world_object(40, 60);
    plant_projectile(10, 90);
    // A ring effect with two ticks to live, a model of its own, and the ring's cursor at its end.
    plant_object(kEffectRingFirst, 0, 0x806E7800);
    const velm_object_record ring{mem, object_record_address(kEffectRingFirst)};
    velm_object_work{mem, ring.work}.counter[0] = 2;
    ring.x = 50.0f;
    ring.y = -6.0f;
    ring.z = 12.5f;
    mem.set_s32(kEffectRingCursor, kEffectRingEnd);
    const velm_object_record object{mem, object_record_address(40)};
    velm_object_work{mem, object.work}.contact_slot = 12;
    const velm_object_record player = player_record(mem);
    player.x = 5.0f;
    player.y = 2.0f;
    player.z = 0.5f;

    struct Seen {
        std::int32_t cursor;
        std::int16_t lifetime;
        std::int16_t contact;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    stand_in(kWorldObjectRoutine, [&](std::uint8_t*, guest_context*) {
        seen.push_back({mem.s32(kEffectRingCursor), velm_object_work{mem, ring.work}.counter[0],
                        velm_object_work{mem, object.work}.contact_slot});
    });
    call(velm_world_main_update);
    EXPECT_EQ(seen, (std::vector<Seen>{{kEffectRingFirst, 1, kNoContact}}));

    // The ring is drawn from the view point the tick left where the player was; so is the player,
    // active and moved since.
    player.state = player_state::kStanding;
    player.x = 9.0f;
    player.y = 3.0f;
    player.z = 1.0f;
    call(velm_world_main_draw);
    EXPECT_EQ((std::vector<float>{ring.view_x, ring.view_y, ring.view_z}), (std::vector<float>{45.0f, -8.0f, 12.0f}));
    EXPECT_EQ((std::vector<float>{player.view_x, player.view_y, player.view_z}),
              (std::vector<float>{4.0f, 1.0f, 0.5f}));

    // The ring's effect is freed when its time runs out.
    player.state = player_state::kInactive;
    stand_in(kWorldObjectRoutine);
    call(velm_world_main_update);
    EXPECT_EQ(ring.state, velm_object_record::kFree);
}

TEST_F(WorldTest, EachTickRunsTheItemInUseAndPlaysTheAreasAmbience) {
    // Item use 0's first tick freezes the world and moves on to its wait.
    velm_item_use{mem}.kind = 0;
    velm_game_state{mem}.current_area_number = 185;
    mem.set_s32(s0::kEffectSlots + 4, -1);
    call(velm_world_main_update);
    EXPECT_EQ(velm_item_use{mem}.phase, 1);
    EXPECT_EQ(player_state(), player_state::kFrozen) << "the player is held";
    EXPECT_EQ(mem.s32(s0::kEffectSlots + 4), 251) << "the area's ambient sound";
}

TEST_F(WorldTest, AnOpeningScreenSkipsPlayUpToTheHud) {
    screen_opening = 1;
    mark_hud();
    call(velm_world_main_update);
    EXPECT_EQ(calls_among(kWorldSystems), (std::vector<std::uint32_t>{fn3::velm_selector_update}));
    EXPECT_TRUE(hud_updated());
}

TEST_F(WorldTest, ThePreviewSiteComesAfterTheCutsceneBoundaryAndTheUpdateEndsWithTheOther) {
    static std::vector<std::uint32_t> events;
    static int player_updates = 0;
    velm_native_cutscene_source_boundary.install(
        [](std::uint8_t*, guest_context*, std::uint32_t kind) { events.push_back(kind); });
    // The objects' own sites are left to the game.
    velm_native_preview_hook.install([](std::uint8_t*, guest_context*, std::uint32_t site) {
        // The player's update, which asks at its entry first, ran.
        player_updates += site == game::section03::site::kPlayerUpdateEntrySite ? 1 : 0;
        if (site != game::section03::site::kMainUpdatePreview) {
            return 0;
        }
        events.push_back(site);
        return 1;
    });
    call(velm_world_main_update);
    EXPECT_EQ(events, (std::vector<std::uint32_t>{0, game::section03::site::kMainUpdatePreview, 1}));
    EXPECT_EQ(player_updates, 1) << "the site's result is not used";
}

TEST_F(WorldTest, BlankFramesSkipTheNextNineTicksAndClearTheirFrames) {
    call(velm_world_blank_frames_set, {10});
    std::vector<bool> hud_updates;
    for (int tick = 0; tick < 10; ++tick) {
        mark_hud();
        call(velm_world_draw);
        call(velm_world_update);
        hud_updates.push_back(hud_updated());
    }
    EXPECT_EQ(hud_updates, (std::vector<bool>{false, false, false, false, false, false, false, false, false, true}));
    EXPECT_EQ(hud_draws(), 0u);
    EXPECT_EQ(mem.u32(game::section00::kProgressWord), 0xFFFu);
    call(velm_world_draw);
    EXPECT_EQ(hud_draws(), 1u) << "the frame after the counter ran out is drawn";
}

TEST_F(WorldTest, TheExitSelectsTheNextModeAndLeavesAfterSixteenTicks) {
    struct Case {
        std::uint8_t mode_argument;
        std::uint32_t target;
        std::uint32_t mode;
        std::uint8_t argument;
    };
    constexpr std::uint32_t kModeArguments = 0x80171C50;
    const Case cases[] = {{0, 0, 30, 3}, {0, 1, 33, 2}, {0, 2, 31, 2}, {0, 3, 38, 2},
                          {0, 4, 77, 9}, {1, 0, 90, 1}, {1, 4, 90, 1}};
    for (const Case& c : cases) {
        sound.settle();
        mem.set_u32(s0::kGameMode, 77);
        mem.set_u8(kModeArguments + 77, c.mode_argument);
        mem.set_u8(kModeArguments + 90, 0);
        mem.set_u8(kModeArguments + c.mode, 9);
        call(velm_world_exit_to_mode, {c.target});
        EXPECT_EQ(mem.u32(s0::kGameMode), c.mode) << c.target;
        EXPECT_EQ(mem.u8(kModeArguments + c.mode), c.argument) << c.target;
        EXPECT_EQ(mem.s32(globals::kExitCountdown), kExitCountdownTicks);
        EXPECT_EQ(sound.fade_of(SoundStage::kSongPlayer), 48) << "the music fades out over 48 calls";
        EXPECT_EQ(mem.s8(s0::fade::kMode), s0::fade::kFadingOut);
    }

    call(velm_process_init_all);
    forget_calls();
    sound.settle();
    std::size_t world_ticks = 0;
    for (int tick = 0; tick < 16; ++tick) {
        call(velm_world_update);
        world_ticks = calls_to(fn1::velm_message_update);
    }
    EXPECT_EQ(world_ticks, 15u) << "the world keeps running while it fades out";
    EXPECT_EQ(sound.fade_of(SoundStage::kEffectPlayer), 0) << "the effects stop at the leave";
    EXPECT_EQ(sound.fade_length_of(SoundStage::kEffectPlayer), 1);
    EXPECT_EQ(mem.u32(s0::kPendingSwitch), s0::kSwitchReleasingScene);
}

TEST_F(WorldTest, TheDemoEndsOnItsFourHundredAndFirstTickOrOnStart) {
    struct Case {
        std::int16_t counter;
        std::uint16_t pressed;
        bool ends;
    };
    const Case cases[] = {{399, 0, false}, {400, 0, true}, {5, 0x1000, true}, {5, 0x8000, false}, {-2, 0, false}};
    for (const Case& c : cases) {
        velm_game_state{mem}.demo = 1;
        mem.set_s32(globals::kExitCountdown, 0);
        velm_game_state{mem}.demo_frame_counter = c.counter;
        mem.set_u16(s0::kCurrentPadNewlyPressed, c.pressed);
        call(velm_world_main_update);
        EXPECT_EQ(velm_game_state{mem}.demo_frame_counter, c.counter + 1);
        EXPECT_EQ(mem.s32(globals::kExitCountdown), c.ends ? kExitCountdownTicks : 0) << c.counter;
        if (c.ends) {
            EXPECT_EQ(mem.u32(s0::kGameMode), 31u);
        }
    }
}

TEST_F(WorldTest, TheArrivalPressGivesBOnceNoMessageIsPending) {
    mem.set_u8(globals::kArrivalPress, 1);
    mem.set_u8(globals::kMessagePending, 1);
    message_open = 1;
    mem.set_u16(s0::kCurrentPadNewlyPressed, 0x0020);
    call(velm_world_main_update);
    EXPECT_EQ(mem.u16(s0::kCurrentPadNewlyPressed), 0x0020);
    EXPECT_EQ(mem.u8(globals::kArrivalPress), 1);
    mem.set_u8(globals::kMessagePending, 0);
    call(velm_world_main_update);
    EXPECT_EQ(mem.u16(s0::kCurrentPadNewlyPressed), 0x4020);
    EXPECT_EQ(mem.u8(globals::kArrivalPress), 0);
}

TEST_F(WorldTest, ThePlayTimeStopsAtItsCeiling) {
    for (const std::int32_t before : {7198798, 7198799, 7198800}) {
        velm_game_state{mem}.play_time = before;
        call(velm_world_main_update);
        EXPECT_EQ(velm_game_state{mem}.play_time, before == 7198798 ? 7198799 : kPlayTimeCeiling);
    }
}

TEST_F(WorldTest, TheWorldModeChoosesTheScreenAndItsFrame) {
    struct Case {
        std::int32_t mode;
        std::vector<std::uint32_t> systems;
    };
    const Case cases[] = {
        {1, {fn3::velm_s3_801F31F4, fn3::velm_item_screen_draw}},
        {2, {fn3::velm_s3_801F5AC8, fn3::velm_s3_801F5C2C}},
        {3, {fn3::velm_screen_c_update, fn3::velm_s3_801F6F44}},
        {4, {}},
        {-1, {}},
    };
    // Every screen draws the running wipe over it (its mask texture command).
    call(velm_wipe_init);
    for (const Case& c : cases) {
        forget_calls();
        call(velm_wipe_reset);
        call(velm_wipe_start, {10, 0});
        plant_frame();
        mem.set_s32(s0::kDrawParam, 0);
        call(velm_world_mode_set, {static_cast<std::uint32_t>(c.mode)});
        call(velm_world_update);
        call(velm_world_draw);
        EXPECT_EQ(calls_among(kWorldSystems), c.systems) << c.mode;
        const std::vector<std::uint32_t> list = display_list();
        EXPECT_NE(std::find(list.begin(), list.end(), 0xFD88000Fu), list.end()) << c.mode;
        EXPECT_EQ(mem.s32(s0::kDrawParam), c.mode >= 1 && c.mode <= 3 ? 1 : 0) << c.mode;
    }
}

TEST_F(WorldTest, TheDrawPassSelectorDrawsEitherPassBothOrNeither) {
    struct Case {
        std::uint32_t selector;
        std::size_t first_pass;
        std::size_t second_pass;
    };
    plant_world_object(40, 60);
    for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 0}, Case{2, 0, 1}, Case{3, 0, 0}, Case{0x80000000u, 0, 0}}) {
        forget_calls();
        hud_layers() = 0;
        mem.set_u32(globals::kDrawPassSelector, c.selector);
        call(velm_world_main_draw);
        // The object's draws by their draw mode: 1 in the first pass, 2 in the second.
        std::size_t first_pass = 0;
        std::size_t second_pass = 0;
        for (const auto& drawn : calls_of(kWorldObjectDrawn)) {
            ++(drawn.args[0] == 1 ? first_pass : second_pass);
        }
        EXPECT_EQ(first_pass, c.first_pass) << c.selector;
        EXPECT_EQ(second_pass, c.second_pass) << c.selector;
        EXPECT_EQ(hud_draws(), 1u) << "the 2D layers remain";
    }
}

class WorldPoolTest : public WorldTest {
protected:
    void plant(std::int32_t slot, std::int16_t kind, std::int32_t state = velm_object_record::kActive) {
        const velm_object_record record{mem, object_record_address(slot)};
        record.state = state;
        record.work = kWorkBlocks + kObjectWorkSize * static_cast<std::uint32_t>(slot);
        velm_object_work{mem, record.work}.kind = kind;
    }
    std::int8_t frozen(std::int32_t slot) const {
        return velm_object_work{mem, kWorkBlocks + kObjectWorkSize * static_cast<std::uint32_t>(slot)}.frozen;
    }
    static constexpr std::uint32_t kWorkBlocks = 0x80680000;
};

TEST_F(WorldPoolTest, TheSearchByKindFindsTheFirstActiveWorldObjectFromItsStart) {
    plant(5, 40);
    plant(31, 40, velm_object_record::kFree);
    plant(40, 41);
    plant(77, 40);
    plant(599, 40);
    struct Case {
        std::uint32_t start;
        std::int16_t kind;
        std::uint32_t found;
    };
    const Case cases[] = {
        {0, 40, object_record_address(77)},
        {object_record_address(77), 40, object_record_address(77)},
        {object_record_address(78), 40, object_record_address(599)},
        {object_record_address(600), 40, 0},
        {0, 42, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(velm_object_find_by_kind, {c.start, static_cast<std::uint32_t>(c.kind)}).v0(), c.found)
            << std::hex << c.start;
    }
    EXPECT_EQ(call(velm_object_find_slot_by_kind, {40}).s_v0(), 77);
    EXPECT_EQ(call(velm_object_find_slot_by_kind, {41}).s_v0(), 40);
    EXPECT_EQ(call(velm_object_find_slot_by_kind, {42}).s_v0(), -1);
}

TEST_F(WorldPoolTest, AMessageFreezesTheWorldAndItsCloseResumesItUnlessOpenedFrozen) {
    plant(12, 90);
    plant(300, 50);
    plant(301, 50, velm_object_record::kFree);
    for (const bool keep_frozen : {false, true}) {
        forget_calls();
        call(velm_world_set_running, {0});
        EXPECT_EQ((std::vector<std::int8_t>{frozen(12), frozen(300), frozen(301)}),
                  (std::vector<std::int8_t>{1, 1, 0}));
        EXPECT_EQ(player_state(), player_state::kFrozen) << "the player is held";
        call(keep_frozen ? velm_world_show_message_frozen : velm_world_show_message, {0x801F9F24, 7});
        EXPECT_EQ(calls_of(fn1::velm_message_open).at(0).args[0], 0x801F9F24u);
        EXPECT_EQ(calls_of(fn1::velm_message_open).at(0).args[1], 7u) << "the arguments pass through";
        EXPECT_EQ(call(velm_world_message_pending).v0(), 1u);
        message_open = 1;
        call(velm_world_message_poll);
        EXPECT_EQ(frozen(300), 1) << "still open";
        message_open = 0;
        call(velm_world_message_poll);
        EXPECT_EQ(call(velm_world_message_pending).v0(), 0u);
        EXPECT_EQ(frozen(300), keep_frozen ? 1 : 0);
        EXPECT_EQ(frozen(12), keep_frozen ? 1 : 0);
        EXPECT_EQ(player_state(), keep_frozen ? player_state::kFrozen : player_state::kStanding)
            << "the player is free again";
    }
}

TEST_F(WorldPoolTest, ResumingInFlightModeReturnsThePlayerToItsFlightStand) {
    mem.set_u8(section03_test::kPlayerParameterRecord + kPlayerFlightMode, 1);
    call(velm_world_set_running, {1});
    EXPECT_EQ(player_state(), player_state::kFlightStand);
}

TEST_F(WorldPoolTest, ThePlayerIsFreeOnlyInItsFreeStatesWithNoMessagePending) {
    const velm_object_record player{mem, object_record_address(1)};
    for (const std::int32_t state : {0, 1, 2, 56, 57, 58, 63, 64, 65, 66}) {
        player.state = state;
        const bool free = state == 1 || state == 57 || state == 64 || state == 65;
        mem.set_u8(globals::kMessagePending, 0);
        EXPECT_EQ(call(velm_player_is_free_and_no_message).v0(), free ? 1u : 0u) << state;
        mem.set_u8(globals::kMessagePending, 1);
        EXPECT_EQ(call(velm_player_is_free_and_no_message).v0(), 0u) << state;
    }
}

}  // namespace world_module_test

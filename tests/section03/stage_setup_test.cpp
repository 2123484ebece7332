// Stage set-up and the changes of area and room, on a scripted journey through synthetic areas:
// the blank frames, the transitions, the music that continues or changes, the arrival places and
// messages, the event areas' story effects, the rooms the story's flags choose, and the demo's input.
#include "cutscene_script_file.h"
#include "game/section00/camera.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "game/section03/camera_follow.h"
#include "game/section03/cutscene_state.h"
#include "game/section03/pending.h"
#include "game/section03/spawner.h"
#include "player_room.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/os_calls.h"
#include "test_support/cartridge.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace stage_setup_test {

using namespace game::section03;
using game::section00::velm_game_state;
using section03_test::SoundStage;
using section03_test::WorldTest;
namespace globals = game::section03::velm_world_globals;
namespace s0 = game::section00;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kAreaRecords = 0x80210000;  // 16 bytes each
constexpr std::uint32_t kRoomRecords = 0x80211000;  // 0x40 bytes each
constexpr std::uint32_t kRoomEntries = 0x80212000;  // 4 entries of each room, 0x20 bytes
constexpr std::uint32_t kModelList = 0x80213000;
constexpr std::int16_t kModelItem = 7;
constexpr std::int16_t kMeshItem = 8;

class StageTest : public WorldTest {
protected:
    StageTest() {
        // The room's main model (no pieces) and collision mesh are already loaded assets; the mesh
        // grows a floor under each entry of the rooms planted.
        plant_loaded_asset(0, 500000 + kModelItem, kModelList);
        plant_loaded_asset(1, 500000 + kMeshItem, section03_test::kRoomMesh);
        section03_test::build_room(mem, {}, kStageHalfSize);
        mem.set_s32(kModelList, -1);
        stand_in(fn1::velm_event_flag_set, [this](std::uint8_t*, guest_context* c) {
            flags.insert(GuestArgs{rdram, c}.u32(0));
        });
        // The areas' spawn lists on the cartridge hold no spawn point.
        cartridge.put(kAreaSpawnLists, {0xFF, 0xFF});
        cartridge.install();
        mem.set_u32(s0::kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
        call(message_queue_create_runtime, {s0::kRomDmaReplyQueue, s0::kRomDmaReplyBuffer, 1});
    }

    bool object_live(std::int32_t slot) const {
        return velm_object_record{mem, object_record_address(slot)}.state != velm_object_record::kFree;
    }
    static constexpr std::int32_t kObjectSlot = 40;
    // The rooms' mesh spans every area's entries.
    static constexpr std::int32_t kStageHalfSize = 32000;
    test_support::Cartridge cartridge;
    std::vector<section03_test::RoomSurface> floors;

    // Area n has music `music` and one room whose entry e lies at (1000 n + e, 10 e, -n).
    std::uint32_t plant_area(std::int32_t area, std::int8_t music, std::uint32_t index) {
        const std::uint32_t record = kAreaRecords + 16 * index;
        mem.set_u32(kAreaTable + 4 * static_cast<std::uint32_t>(area), record);
        const velm_area_record a{mem, record};
        a.first_room = plant_room(index, area);
        a.music = music;
        return record;
    }
    std::uint32_t plant_room(std::uint32_t index, std::int32_t area) {
        const std::uint32_t record = kRoomRecords + 0x40 * index;
        const velm_room_record room{mem, record};
        room.model_item = kModelItem;
        room.collision_item = kMeshItem;
        room.entries = kRoomEntries + 0x20 * index;
        room.sky_item = -1;
        room.camera_set_up = static_cast<std::uint8_t>(index + 2);
        for (std::uint32_t e = 0; e < 4; ++e) {
            const velm_room_entry entry{mem, room.entries + velm_room_entry::kSize * e};
            entry.x = static_cast<std::int16_t>(1000 * (area % 30) + static_cast<std::int32_t>(e));
            entry.y = static_cast<std::int16_t>(10 * e);
            entry.z = static_cast<std::int16_t>(-area);
            entry.heading = static_cast<std::int16_t>(45 * e);
            // A floor under the entry alone, at its height, so the player placed there stands.
            const float x = entry.x;
            const float z = entry.z;
            floors.push_back(section03_test::level_floor(x - 0.25f, z - 0.25f, x + 0.25f, z + 0.25f, entry.y));
        }
        section03_test::build_room(mem, floors, kStageHalfSize);
        return record;
    }

    void tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i) {
            call(velm_world_update);
        }
    }
    std::vector<float> player_place() const {
        const velm_object_record player{mem, object_record_address(1)};
        return {player.x, player.y, player.z, player.rotation_y};
    }
    std::int32_t area() const { return velm_game_state{mem}.current_area_number; }
    std::int32_t toggle(std::uint32_t word) const { return mem.s32(word); }
    static std::vector<std::uint32_t> camera_target(const game::section00::velm_camera& camera) {
        return {std::bit_cast<std::uint32_t>(float{camera.target_x}),
                std::bit_cast<std::uint32_t>(float{camera.target_y}),
                std::bit_cast<std::uint32_t>(float{camera.target_z})};
    }
};

TEST_F(StageTest, AJourneyThroughAreasAndRoomsBlanksFadesAndChangesTheMusicAsTheAreasAsk) {
    plant_area(100, 5, 0);
    plant_area(101, 5, 1);
    plant_area(102, 9, 2);
    plant_area(351, 0, 3);
    plant_area(150, 3, 4);
    const std::uint32_t other_room = plant_room(5, 150);

    // World start in area 100: its music starts.
    velm_game_state{mem}.current_area_number = 100;
    call(velm_s3_801B9954, {kSetUpWorldStart});
    EXPECT_EQ(sound.music_requests, (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(mem.u8(globals::kArrivalMessage), 1);
    EXPECT_EQ(player_place(), (std::vector<float>{10000.0f, 0.0f, -100.0f, 0.0f}));
    EXPECT_EQ(velm_game_state{mem}.saved_area, 100);

    // To area 101 with the same music and a white fade-in: the music plays on.
    forget_calls();
    sound.settle();
    plant_world_object(kObjectSlot, 60);
    mark_hud();
    call(velm_world_request_area_number, {101, 1});
    tick();
    EXPECT_EQ(mem.s32(globals::kAreaChangeState), kChangeLoading);
    EXPECT_FALSE(object_live(kObjectSlot)) << "the area's objects are released";
    EXPECT_EQ(sound.fade_of(SoundStage::kEffectPlayer), 0) << "the effects stop";
    EXPECT_EQ(sound.fade_length_of(SoundStage::kEffectPlayer), 1);
    tick(9);
    EXPECT_EQ(area(), 100) << "nine blank ticks";
    EXPECT_FALSE(hud_updated());
    tick();
    EXPECT_EQ(area(), 101);
    EXPECT_EQ(mem.s32(globals::kAreaChangeState), kChangeIdle);
    EXPECT_TRUE(hud_updated()) << "the new area runs on the tick it is set up";
    EXPECT_EQ(sound.fade_of(SoundStage::kSongPlayer), SoundStage::kNotFading);
    EXPECT_TRUE(sound.music_requests.empty());
    EXPECT_EQ(mem.s8(s0::fade::kMode), s0::fade::kFadingIn);
    EXPECT_EQ(mem.u8(s0::fade::kRed), 255);
    EXPECT_EQ(mem.u8(globals::kArrivalMessage), 0);

    // To entry 2 of area 102, other music, fading in from black.
    forget_calls();
    sound.settle();
    mem.set_s32(0x80214000, 102);
    mem.set_u8(0x80214004, 2);
    EXPECT_EQ(call(velm_world_request_area_change, {0x80214000, 4}).v0(), 1u);
    EXPECT_EQ(mem.u32(globals::kAreaChangeDestinationCopy), 0x80214000u);
    tick(11);
    EXPECT_EQ(sound.fade_of(SoundStage::kSongPlayer), 24) << "the old music fades out over 24 calls";
    EXPECT_EQ(sound.music_requests, (std::vector<std::uint32_t>{9}));
    EXPECT_EQ(player_place(), (std::vector<float>{12002.0f, 20.0f, -102.0f, 90.0f}));
    EXPECT_EQ(mem.u8(globals::kCurrentEntry), 2);
    EXPECT_EQ(velm_game_state{mem}.saved_entry, 2u);
    EXPECT_EQ(mem.u8(s0::fade::kRed), 0);
    EXPECT_EQ(velm_game_state{mem}.camera_set_up, 4);

    // The event area 351 by a wipe: the music stops, its cutscene starts and flag 1 is set.
    forget_calls();
    sound.settle();
    call(velm_world_request_area_number, {351, 2});
    tick(11);
    EXPECT_EQ(sound.fade_of(SoundStage::kSongPlayer), 24);
    EXPECT_EQ(mem.s32(kCutsceneRunning), 0) << "this cartridge has no script for area 351: its cutscene is refused";
    EXPECT_EQ(flags, (std::set<std::uint32_t>{1}));
    EXPECT_EQ(player_state(), player_state::kStanding) << "the world runs";
    // The wipe was reset (length 1, kind 1) and then started opening over 10 ticks.
    EXPECT_EQ(mem.s16(wipe::kLength), 10);
    EXPECT_EQ(mem.s16(wipe::kKind), wipe::kIrisOpening);

    // Back in the first village after flag 1: the one-off arrival place, the village's music of
    // the story and the arrival message.
    forget_calls();
    sound.settle();
    call(velm_world_request_area_number, {150, 0});
    tick(11);
    EXPECT_EQ(player_place(), (std::vector<float>{3500.0f, 0.0f, -500.0f, 270.0f}));
    EXPECT_EQ(flags, (std::set<std::uint32_t>{1, 2}));
    EXPECT_EQ(sound.music_requests, (std::vector<std::uint32_t>{6}));
    EXPECT_EQ(mem.u8(globals::kArrivalMessage), 1) << "coming from an event area";
    call(velm_s3_core_801B9284);
    EXPECT_EQ(calls_of(fn1::velm_message_open).at(0).args[0], 0x801F9EF8u);
    EXPECT_EQ(player_state(), player_state::kFrozen) << "the arrival message holds the player";
    EXPECT_EQ(mem.u8(globals::kArrivalMessage), 0);
    EXPECT_EQ(mem.u8(globals::kMessagePending), 1);

    // A room change keeps the player where it stands, the objects, the spawn points and the music.
    forget_calls();
    sound.settle();
    plant_world_object(kObjectSlot, 60);
    mem.set_s16(kSpawnPoints, 55);
    const velm_object_record player{mem, object_record_address(1)};
    player.x = 77.0f;
    EXPECT_EQ(call(velm_world_request_room_change, {other_room, 3}).v0(), 1u);
    tick();
    EXPECT_EQ(mem.s8(globals::kRoomChangeState), kChangeLoading);
    tick(9);
    const std::uint32_t village_room = velm_area_record{mem, mem.u32(kAreaTable + 4 * 150)}.first_room;
    EXPECT_EQ(mem.u32(globals::kCurrentRoom), village_room);
    tick();
    EXPECT_EQ(mem.u32(globals::kCurrentRoom), other_room);
    EXPECT_EQ(player.x, 77.0f);
    EXPECT_TRUE(object_live(kObjectSlot));
    EXPECT_EQ(mem.s16(kSpawnPoints), 55);
    EXPECT_EQ(sound.fade_of(SoundStage::kSongPlayer), SoundStage::kNotFading);
    EXPECT_EQ(mem.s16(wipe::kKind), wipe::kLetterboxOpening);
}

// An event area's script of two tracks, played through the world's ticks. Track 0 takes the world
// camera, sets its target's x to 250 and moves it to 350 in 4 frames, ends its batch, then sleeps
// six frames and ends in frame 9; track 1 flips toggle A, sleeps two frames, flips toggle B and
// sets flag 77 in frame 5 and ends in frame 6. The area change began with the world frozen; the
// set-up resumes it. While the script plays neither the player, nor the spawner, nor the world
// camera runs and the play time stands; the view point is the cutscene camera's target. The end,
// in frame 9, gives the world camera back its target, and the next tick plays on.
TEST_F(StageTest, AnEventAreasScriptPlaysFromItsLoadToItsEndAndTheWorldThenPlaysOn) {
    constexpr std::uint32_t kScriptRom = 0x120000;
    constexpr std::int32_t kCutsceneArea = 351;
    const auto file = section03_test::cutscene_script_file(
        {{24, 0, 30, 0, 0, 0, 250, 34, 0, 0, 0, 350, 4, 1, 2, 6, 1, 0}, {47, 1, 2, 2, 1, 48, 8, 77, 1, 0}}, 0);
    cartridge.put(kScriptRom, file);
    cartridge.install();
    const std::uint32_t entry = kCutsceneTable + 8u * static_cast<std::uint32_t>(kCutsceneArea - kFirstCutsceneArea);
    mem.set_u32(entry, kScriptRom);
    mem.set_u32(entry + 4, kScriptRom + static_cast<std::uint32_t>(file.size()));
    plant_area(100, 5, 0);
    plant_area(kCutsceneArea, 0, 1);
    // The cutscene area's room follows the player with camera mode 4, whose words show it ran.
    velm_room_record{mem, kRoomRecords + 0x40}.camera_set_up = 4;
    const game::section03::camera::FollowWords& follow = game::section03::camera::kMode4Words;
    velm_game_state{mem}.current_area_number = 100;
    call(velm_s3_801B9954, {kSetUpWorldStart});

    const game::section00::velm_camera camera{mem, kCameraRecords};
    const std::vector<std::uint32_t> world_target = camera_target(camera);
    forget_calls();
    call(velm_world_set_running, {0});
    EXPECT_EQ(player_state(), player_state::kFrozen);
    call(velm_world_request_area_number, {kCutsceneArea, 0});
    for (int i = 0; i < 20 && area() != kCutsceneArea; ++i) {
        tick();
    }
    ASSERT_EQ(area(), kCutsceneArea);
    ASSERT_EQ(mem.s32(kCutsceneRunning), 1);
    EXPECT_EQ(player_state(), player_state::kStanding) << "the set-up resumed the world";
    EXPECT_EQ(toggle(kCutsceneToggleA), 1) << "frame 1 ran in the tick of the set-up";
    const std::int32_t play_time = velm_game_state{mem}.play_time;

    for (int frame = 2; frame <= 8; ++frame) {
        SCOPED_TRACE(frame);
        forget_calls();
        mem.set_u32(kSpawnFirstPass, 1);
        mem.set_f32(follow.previous_x, -1.0f);
        tick();
        EXPECT_EQ(mem.s32(kCutsceneRunning), 1);
        EXPECT_EQ(mem.f32(follow.previous_x), -1.0f) << "the world camera rests";
        EXPECT_EQ(calls_to(section03_test::kPlayerControlRoutine), 0u);
        EXPECT_EQ(mem.u32(kSpawnFirstPass), 1u) << "the spawner rests";
        EXPECT_EQ(velm_game_state{mem}.play_time, play_time);
        EXPECT_EQ(toggle(kCutsceneToggleB), frame >= 5 ? 1 : 0);
        EXPECT_EQ(flags.count(77), frame >= 5 ? 1u : 0u);
    }
    EXPECT_EQ(mem.f32(kViewPointX), 350.0f) << "the view point is the cutscene camera's target";
    EXPECT_EQ(camera_target(camera), std::vector<std::uint32_t>(3, 0)) << "the orbit's target is the view point";

    tick();
    EXPECT_EQ(mem.s32(kCutsceneRunning), 0) << "frame 9 ends the script";
    EXPECT_EQ(camera_target(camera), world_target) << "the world camera's target from before the script";
    EXPECT_EQ(toggle(kCutsceneToggleA), 0);
    EXPECT_EQ(velm_game_state{mem}.play_time, play_time + 1) << "the rest of the tick after the end plays";
    const velm_object_record player{mem, object_record_address(1)};
    EXPECT_EQ((std::vector<float>{mem.f32(kViewPointX), mem.f32(kViewPointY), mem.f32(kViewPointZ)}),
              (std::vector<float>{player.x, player.y, player.z}))
        << "the view point returns to the player";

    forget_calls();
    mem.set_f32(follow.previous_x, -1.0f);
    tick();
    EXPECT_EQ(calls_to(section03_test::kPlayerControlRoutine), 1u) << "play goes on";
    EXPECT_EQ(mem.f32(follow.previous_x), player.x) << "the world camera follows the player again";
    EXPECT_EQ(mem.u32(kSpawnFirstPass), 0u) << "the spawner's pass ran";
    EXPECT_EQ(velm_game_state{mem}.play_time, play_time + 2);
}

TEST_F(StageTest, ARequestDuringTheBlankFramesTearsDownAgain) {
    plant_area(100, 5, 0);
    plant_area(101, 5, 1);
    velm_game_state{mem}.current_area_number = 100;
    call(velm_s3_801B9954, {kSetUpWorldStart});
    call(velm_world_request_area_number, {101, 0});
    call(velm_world_main_update);
    call(velm_world_request_area_number, {101, 0});
    plant_world_object(kObjectSlot, 60);
    EXPECT_EQ(call(velm_world_area_change_step).v0(), 1u);
    EXPECT_EQ(mem.s32(globals::kAreaChangeState), kChangeLoading);
    EXPECT_FALSE(object_live(kObjectSlot)) << "released again";
}

TEST_F(StageTest, TheStorysFlagsChooseTheRoomOfSomeAreas) {
    struct Case {
        std::int32_t area;
        std::uint32_t flag;
        std::uint32_t room_with_flag;
        std::uint32_t room_without;
    };
    constexpr std::uint32_t kOwnRoom = 0x80215000;
    const Case cases[] = {
        {159, 20, 0x801FEAC0, kOwnRoom},  {160, 20, 0x801FEA90, kOwnRoom},  {169, 10, 0x801FEA60, kOwnRoom},
        {209, 59, 0x801FF750, kOwnRoom},  {277, 105, 0x801FF150, kOwnRoom}, {281, 109, 0x801FEB50, 0x801FEB20},
        {285, 112, 0x801FEB80, kOwnRoom}, {286, 112, kOwnRoom, kOwnRoom},
    };
    for (const Case& c : cases) {
        velm_game_state{mem}.current_area_number = static_cast<std::int16_t>(c.area);
        for (const bool set : {true, false}) {
            flags = set ? std::set<std::uint32_t>{c.flag} : std::set<std::uint32_t>{};
            mem.set_u32(globals::kCurrentRoom, kOwnRoom);
            call(velm_world_room_override);
            EXPECT_EQ(mem.u32(globals::kCurrentRoom), set ? c.room_with_flag : c.room_without) << c.area << set;
        }
    }
    struct ListCase {
        std::int32_t area;
        std::uint32_t flag;
    };
    for (const ListCase& c : {ListCase{250, 83}, ListCase{276, 104}}) {
        velm_game_state{mem}.current_area_number = static_cast<std::int16_t>(c.area);
        for (const bool set : {false, true}) {
            flags = set ? std::set<std::uint32_t>{c.flag} : std::set<std::uint32_t>{};
            mem.set_u32(globals::kAnimatedTextureList, 0x11);
            mem.set_u32(globals::kRoomAssetList, 0x22);
            call(velm_world_scenery_list_override);
            EXPECT_EQ(mem.u32(globals::kAnimatedTextureList), set ? 0x801FD500u : 0x11u) << c.area;
            EXPECT_EQ(mem.u32(globals::kRoomAssetList), set ? 0x801FD518u : 0x22u) << c.area;
        }
    }
}

TEST_F(StageTest, SpecialArrivalsOverrideTheEntryByWhereThePlayerCameFrom) {
    struct Case {
        std::int32_t area;
        std::int32_t previous;
        std::vector<float> place;
        std::uint8_t press;
    };
    const Case cases[] = {
        {172, 356, {0.0f, 0.0f, 0.0f, 180.0f}, 1},      {172, 358, {0.0f, 0.0f, -200.0f, 180.0f}, 1},
        {172, 373, {0.0f, 0.0f, -200.0f, 180.0f}, 1},   {253, 373, {0.0f, 0.0f, -200.0f, 180.0f}, 1},
        {253, 356, {13000.0f, 0.0f, -253.0f, 0.0f}, 0}, {172, 100, {22000.0f, 0.0f, -172.0f, 0.0f}, 0},
    };
    std::uint32_t index = 0;
    for (const Case& c : cases) {
        plant_area(c.area, 0, index++);
        velm_game_state{mem}.current_area_number = static_cast<std::int16_t>(c.area);
        velm_game_state{mem}.saved_area = c.previous;
        call(velm_s3_801B9954, {kSetUpWorldStart});
        EXPECT_EQ(player_place(), c.place) << c.area << " from " << c.previous;
        EXPECT_EQ(mem.u8(globals::kArrivalPress), c.press) << c.area << " from " << c.previous;
    }
}

TEST_F(StageTest, EventAreasJoinThePartyAndGiveTheirItems) {
    for (std::int32_t area = 351; area <= 372; ++area) {
        plant_area(area, 0, static_cast<std::uint32_t>(area - 351));
    }
    for (std::int32_t n = 0; n < 6; ++n) {
        game::section01::velm_character_record{mem, n}.maximum_health = static_cast<std::int8_t>(6 + n);
    }
    velm_game_state{mem}.current_character = 4;
    plant_player_resources();
    struct Case {
        std::int32_t area;
        std::set<std::uint32_t> flags;
        std::vector<std::uint32_t> joined;
    };
    const Case cases[] = {
        {352, {3}, {0}},   {360, {31}, {5}},  {369, {122}, {2}}, {370, {123}, {3}},
        {371, {124}, {4}}, {372, {125}, {0}}, {354, {128}, {}},  {353, {}, {}},
    };
    for (const Case& c : cases) {
        flags.clear();
        forget_calls();
        for (std::int32_t n = 0; n < 6; ++n) {
            velm_game_state{mem}.joined(n) = 0;
        }
        velm_game_state{mem}.current_area_number = static_cast<std::int16_t>(c.area);
        const velm_object_record player{mem, object_record_address(1)};
        const std::uint32_t model = player.part_handle(0);
        const std::uint32_t unbound = game::section01::velm_character_record(mem, 5).address();
        mem.set_u32(velm_player_globals::kCharacter, unbound);
        call(velm_s3_801B9954, {kSetUpWorldStart});
        EXPECT_EQ(flags, c.flags) << c.area;
        std::vector<std::uint32_t> joined;
        for (std::int32_t n = 0; n < 6; ++n) {
            if (velm_game_state{mem}.joined(n) != 0) {
                joined.push_back(static_cast<std::uint32_t>(n));
            }
        }
        EXPECT_EQ(joined, c.joined) << c.area;
        // The reload binds the new character's records and makes the player's model anew.
        const bool reloaded = c.area == 352;
        const std::uint32_t bound = reloaded ? game::section01::velm_character_record(mem, 0).address() : unbound;
        EXPECT_EQ(mem.u32(velm_player_globals::kCharacter), bound) << c.area;
        EXPECT_EQ(player.part_handle(0) != model, reloaded) << c.area;
        if (reloaded) {
            EXPECT_EQ(velm_game_state{mem}.current_character, 0);
            // The reload's lists name the planted model alone: the test's animations again.
            give_player_animations();
        }
        if (c.area == 360) {
            std::vector<std::uint32_t> items;
            for (const auto& call : calls_of(fn1::velm_item_count_add)) {
                items.push_back(call.args[0]);
                EXPECT_EQ(call.args[1], 1u);
            }
            EXPECT_EQ(items, (std::vector<std::uint32_t>{48, 26, 54, 55, 60}));
            EXPECT_EQ(calls_of(fn1::velm_stat_counter_add).at(0).args[0], 13u);
        }
    }
    velm_game_state{mem}.current_area_number = 363;
    call(velm_s3_801B9954, {kSetUpWorldStart});
    std::vector<std::int8_t> health;
    for (std::int32_t n = 0; n < 6; ++n) {
        health.push_back(velm_game_state{mem}.health(n));
    }
    EXPECT_EQ(health, (std::vector<std::int8_t>{6, 7, 8, 9, 10, 11}));
}

TEST_F(StageTest, ArrivalMessagesFollowTheAreasFlags) {
    struct Case {
        std::int32_t area;
        std::set<std::uint32_t> flags;
        std::uint32_t message;
    };
    const Case cases[] = {
        {150, {126}, 0x801F9F24}, {150, {}, 0x801F9EE4},   {150, {1}, 0x801F9EF8}, {150, {1, 3}, 0x801F9F04},
        {150, {1, 3, 9}, 0},      {159, {25}, 0x801F9F44}, {159, {}, 0x801F9F3C},  {173, {}, 0x801F9F6C},
        {281, {111}, 0x801F9FFC}, {285, {}, 0x801FA014},   {151, {}, 0},           {400, {}, 0},
    };
    for (const Case& c : cases) {
        forget_calls();
        flags = c.flags;
        mem.set_u8(globals::kArrivalMessage, 1);
        velm_game_state{mem}.current_area_number = static_cast<std::int16_t>(c.area);
        call(velm_s3_core_801B9284);
        const auto opened = calls_of(fn1::velm_message_open);
        EXPECT_EQ(opened.empty() ? 0u : opened.at(0).args[0], c.message) << c.area;
        EXPECT_EQ(mem.u8(globals::kArrivalMessage), c.message == 0 ? 1 : 0) << c.area;
    }
}

TEST_F(StageTest, ADemoCopiesItsInputFromTheCartridgeIntoAHeapBlock) {
    std::vector<std::uint8_t> input(3216);
    for (std::size_t i = 0; i < input.size(); ++i) {
        input[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    cartridge.put(0x1665F0, input);
    cartridge.put(0x167280, {0xEE, 0xEE, 0xEE, 0xEE});
    cartridge.install();
    plant_area(100, 5, 0);
    velm_game_state{mem}.current_area_number = 100;
    velm_game_state{mem}.demo = 1;
    mem.set_s16(globals::kDemoInputIndex, 44);
    call(velm_s3_801B9954, {kSetUpWorldStart});
    const std::uint32_t buffer = mem.u32(globals::kDemoInputBuffer);
    ASSERT_NE(buffer, 0u);
    EXPECT_EQ(ram.read_bytes(buffer, input.size()), input);
    EXPECT_EQ(mem.u8(buffer + 3216), 0) << "no more than the demo's bytes";
    EXPECT_EQ(mem.s16(globals::kDemoInputIndex), 0);
}

TEST_F(StageTest, ADemoWithoutRoomForItsInputEndsTheGameWithAMessage) {
    plant_area(100, 5, 0);
    velm_game_state{mem}.current_area_number = 100;
    velm_game_state{mem}.demo = 1;
    call(velm_heap_init, {0x80300000, 0x4000});
    EXPECT_EXIT(call(velm_s3_801B9954, {kSetUpWorldStart}), ::testing::ExitedWithCode(80),
                "Game heap exhausted: no block of 32768 bytes for the demo's input");
}

TEST_F(StageTest, Area373ShowsItsTwoPicturesAndSchedulesTheirRelease) {
    plant_loaded_asset(5, 1243, 0x80216000);
    plant_loaded_asset(6, 1244, 0x80216100);
    velm_game_state{mem}.current_area_number = 373;
    call(velm_world_area_pictures_load);
    EXPECT_EQ(mem.s16(globals::kAreaPictures), 5);
    EXPECT_EQ(mem.s16(globals::kAreaPictures + 2), 6);
    static std::vector<std::uint32_t> layers;
    velm_native_widescreen_layer_begin.install(
        [](std::uint8_t*, guest_context*, std::uint32_t kind) { layers.push_back(kind); });
    velm_native_widescreen_layer_end.install(
        [](std::uint8_t*, guest_context*, std::uint32_t kind) { layers.push_back(0x100 | kind); });
    call(velm_world_area_pictures_draw);
    EXPECT_EQ(layers, (std::vector<std::uint32_t>{25, 1, 0x101, 0x119, 1, 0x101}))
        << "the first picture inside the layer of the area pictures, the second after it";
    const std::vector<std::uint32_t> list = display_list();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ((std::vector<std::uint32_t>{list[0], list[1]}), (std::vector<std::uint32_t>{0xDE000000, 0x801FA020}));

    call(velm_world_area_pictures_release);
    EXPECT_EQ(s0::asset_records(mem)[5].pending_releases, 1);
    EXPECT_EQ(s0::asset_records(mem)[6].pending_releases, 1);

    velm_game_state{mem}.current_area_number = 372;
    call(velm_world_area_pictures_load);
    EXPECT_EQ(mem.s16(globals::kAreaPictures), -1);
    EXPECT_EQ(mem.s16(globals::kAreaPictures + 2), -1);
    call(velm_world_area_pictures_release);
    EXPECT_EQ(s0::asset_records(mem)[5].pending_releases, 1) << "nothing held, nothing released";
}

// The area table, the records it leads to and the area number a mod may patch: each damaged word
// ends the set-up with its reader, table and guest address. Area 100's table word lies at
// 0x80201A74 + 4 x 100 = 0x80201C04; the game state's area number at 0x801B36B8.
TEST_F(StageTest, ADamagedAreaOrRoomWordEndsTheSetUpNamingItsWord) {
    struct Case {
        const char* name;
        std::int16_t area;
        std::uint32_t word;  // 0: none replaced
        std::uint32_t value;
        std::uint32_t kind;
        const char* report;
    };
    const Case cases[] = {
        {"an area past the table", 379, 0, 0, kSetUpWorldStart,
         "velm_s3_801B9954: the game state's area number is damaged: its entry at 0x801B36B8 holds 379, outside 0 "
         "to 378"},
        {"a negative area", -2, 0, 0, kSetUpWorldStart,
         "velm_s3_801B9954: the game state's area number is damaged: its entry at 0x801B36B8 holds -2, outside 0 "
         "to 378"},
        {"an area record outside guest RAM", 100, kAreaTable + 4 * 100, 0x75DF1603, kSetUpWorldStart,
         "velm_s3_801B9954: the area table is damaged: its word at 0x80201C04 holds 0x75DF1603, which is no record "
         "in guest RAM"},
        {"a first room of 8", 100, kAreaRecords, 8, kSetUpWorldStart,
         "velm_s3_801B9954: the area record is damaged: its word at 0x80210000 holds 0x00000008, which is no record "
         "in guest RAM"},
        {"a room without entries", 100, kRoomRecords + 0x10, 0, kSetUpWorldStart,
         "velm_s3_801B9954: the room record is damaged: its word at 0x80211010 holds 0x00000000, which is no record "
         "in guest RAM"},
        {"an area change to nowhere", 100, globals::kAreaChangeDestination, 0xBADC0FFE, kSetUpAreaChange,
         "velm_s3_801B9954: the world's area-change destination word is damaged: its word at 0x80217100 holds "
         "0xBADC0FFE, which is no record in guest RAM"},
    };
    plant_area(100, 5, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velm_game_state{mem}.current_area_number = c.area;
        const std::uint32_t kept = c.word != 0 ? mem.u32(c.word) : 0;
        if (c.word != 0) {
            mem.set_u32(c.word, c.value);
        }
        EXPECT_EXIT(call(velm_s3_801B9954, {c.kind}), testing::ExitedWithCode(80), c.report);
        if (c.word != 0) {
            mem.set_u32(c.word, kept);
        }
    }
}

// The area changes and room changes after the set-up read the same kind of words: the destination
// record's area, the area table, the room's lists. Area 101's table word lies at 0x80201C08, the
// asset list word of room 5 (0x80211140) at 0x80211148.
TEST_F(StageTest, ADamagedWordMetByAnAreaOrRoomChangeEndsTheGameNamingItsWord) {
    struct Case {
        const char* name;
        std::int32_t destination_area;  // 0: a room change to room 5 instead
        std::uint32_t word;
        std::uint32_t value;
        const char* report;
    };
    const Case cases[] = {
        {"an area past the table", 400, 0, 0,
         "velm_world_area_change_step: the area-change destination is damaged: its entry at 0x80214000 holds 400, "
         "outside 0 to 378"},
        {"an area record outside guest RAM", 101, kAreaTable + 4 * 101, 0x7E7AF193,
         "velm_world_area_change_step: the area table is damaged: its word at 0x80201C08 holds 0x7E7AF193, which is "
         "no record in guest RAM"},
        {"a room's asset list outside guest RAM", 0, kRoomRecords + 0x40 * 5 + 8, 0xC0380F86,
         "velm_world_room_switch: the room record is damaged: its word at 0x80211148 holds 0xC0380F86, which is no "
         "record in guest RAM"},
    };
    plant_area(100, 5, 0);
    plant_area(101, 5, 1);
    const std::uint32_t other_room = plant_room(5, 100);
    velm_game_state{mem}.current_area_number = 100;
    call(velm_s3_801B9954, {kSetUpWorldStart});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t kept = c.word != 0 ? mem.u32(c.word) : 0;
        if (c.word != 0) {
            mem.set_u32(c.word, c.value);
        }
        mem.set_s32(0x80214000, c.destination_area);
        mem.set_u8(0x80214004, 0);
        EXPECT_EXIT(
            {
                if (c.destination_area != 0) {
                    call(velm_world_request_area_change, {0x80214000, 4});
                } else {
                    call(velm_world_request_room_change, {other_room, 3});
                }
                tick(12);
            },
            testing::ExitedWithCode(80), c.report);
        if (c.word != 0) {
            mem.set_u32(c.word, kept);
        }
    }
}

}  // namespace stage_setup_test

// The player's set-up on synthetic guest RAM: the records bound to the current character, the work
// blocks from the game heap (and the end of the game when it has no room), the character's
// resources walked from the module's lists, and the parameter record's reset with the nodes and the
// height limits that depend on the character and the area.
#include "game/section03/player_setup.h"
#include "game/section03/pending.h"

#include "game/section00/game_heap.h"
#include "game/section00/model_instance.h"
#include "game/section03/camera_services.h"
#include "game/section03/player_parts.h"
#include "game/section03/stage_setup.h"
#include "player_fixture.h"
#include "player_room.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace player_setup_test {

using namespace game::section03;
using section03_test::PlayerTest;
namespace globals = game::section03::velm_player_globals;
namespace fn3 = game::section03::fn;

constexpr std::int32_t kCharacter = 2;

// What the hooks stood in saw.
std::uint32_t seen_character_pointer = 1;
std::vector<std::int16_t> seen_list_counts;
constexpr std::int16_t kCharacterOffset = 100;

// Resource numbers before the character's offset, per list of kinds 1 to 4; kind 3's list is empty.
const std::vector<std::vector<std::int16_t>> kCharacterLists = {{10, 11}, {20, 21, 22}, {}, {40}};
constexpr std::int16_t kItemModel = 150;
constexpr std::int16_t kItemResources[4] = {151, 152, 153, 154};
constexpr std::int16_t kFloatModel = 160;
constexpr std::int16_t kFloatAnimation = 161;

class PlayerSetUpTest : public PlayerTest {
protected:
    PlayerSetUpTest() : PlayerTest(kCharacter) {
        std::uint32_t at = kPlayerResourceLists;
        for (const auto& list : kCharacterLists) {
            for (const std::int16_t n : list) {
                mem.set_s16(at, n);
                at += 2;
                plant_resource(n + kCharacterOffset);
            }
            mem.set_s16(at, -1);
            at += 2;
        }
        // Another character's offset, which must not be used.
        mem.set_s16(kPlayerResourceOffsets + 2 * 1, 7);
        mem.set_s16(kPlayerResourceOffsets + 2 * kCharacter, kCharacterOffset);
        const std::uint32_t items = kPlayerItemResources + kPlayerItemResourcesSize * kCharacter;
        mem.set_s16(items, kItemModel);
        plant_resource(kItemModel);
        for (std::uint32_t k = 0; k < 4; ++k) {
            mem.set_s16(items + 2 + 2 * k, kItemResources[k]);
            plant_resource(kItemResources[k]);
        }
        const std::uint32_t floats = kPlayerFloatResources + kPlayerFloatResourcesSize * kCharacter;
        mem.set_s16(floats, kFloatModel);
        mem.set_s16(floats + 2, kFloatAnimation);
        plant_resource(kFloatModel);
        plant_resource(kFloatAnimation);
        // The player stands in a room whose camera set-up is 4.
        mem.set_u32(velm_world_globals::kCurrentRoom, kRoom);
        velm_room_record{mem, kRoom}.camera_set_up = 4;
    }

    // Resource number n is loaded already, as asset record n: a load of it takes a reference.
    void plant_resource(std::int32_t n) const {
        plant_asset(static_cast<std::uint32_t>(n), static_cast<std::uint16_t>(n), kModelData);
    }
    std::vector<std::int16_t> list_of(const velm_object_record& record, std::uint32_t kind) const {
        std::vector<std::int16_t> entries;
        for (std::int16_t e = 0; e < record.list_count(kind); ++e) {
            entries.push_back(mem.s16(record.list(kind) + 2 * static_cast<std::uint32_t>(e)));
        }
        return entries;
    }
    static std::vector<std::int16_t> slots(std::size_t count, std::vector<std::pair<std::size_t, std::int16_t>> set) {
        std::vector<std::int16_t> entries(count, -1);
        for (const auto& [slot, value] : set) {
            entries[slot] = value;
        }
        return entries;
    }

    static constexpr std::uint32_t kRoom = 0x80460000;
};

TEST_F(PlayerSetUpTest, BindingPointsTheGlobalsAtTheCurrentCharactersRecords) {
    game::section00::velm_game_state{mem}.current_character = 4;
    velm_native_apply_cheats.install(
        [](std::uint8_t* rdram) { seen_character_pointer = GuestMemory{rdram}.u32(globals::kCharacter); });
    mem.set_u32(globals::kCharacter, 0);
    call(velm_player_bind_records);
    EXPECT_EQ(mem.u32(globals::kObject), 0x804B1D9Cu);
    EXPECT_EQ(mem.u32(globals::kFloatObject), 0x804B1E68u);
    EXPECT_EQ(mem.u32(globals::kParamsPointer), 0x8021D4D0u);
    EXPECT_EQ(mem.u32(globals::kPartyPair), 0x801B3623u);
    EXPECT_EQ(mem.u32(globals::kCharacter), 0x801B83E0u);
    EXPECT_EQ(seen_character_pointer, 0u) << "the cheats run before the character's record is bound";
}

TEST_F(PlayerSetUpTest, CreationAllocatesBothWorkBlocksLoadsTheResourcesAndEntersTheArrival) {
    params().flight_mode = 1;
    params().hazard_off = 1;
    mem.set_u8(globals::kCameraTriggerByte, 9);
    call(velm_player_create);

    const std::uint32_t work_block = mem.u32(globals::kWork);
    const std::uint32_t float_block = mem.u32(globals::kFloatWork);
    EXPECT_NE(work_block, 0u);
    EXPECT_NE(float_block, 0u);
    EXPECT_NE(work_block, float_block);
    EXPECT_EQ(player().work, work_block);
    EXPECT_EQ(float_object().work, float_block);
    EXPECT_EQ(player().state, player_state::kArrival);
    EXPECT_EQ(float_object().state, 1);
    EXPECT_EQ(work().hit_state, 1);
    EXPECT_EQ(work().shadow_size, 2.0f) << "the player's shadow is twice the generic size";
    EXPECT_EQ(params().flight_mode, 0);
    EXPECT_EQ(params().hazard_off, 0);
    EXPECT_EQ(mem.u8(globals::kCameraTriggerByte), 0);
    EXPECT_EQ(params().reduced, 0);
    EXPECT_EQ(params().head_height, 129);
    EXPECT_EQ(params().scale, 1.0f);

    // List entry k of kind n goes to slot k, offset by the character's number; kind 3's list is
    // empty and the walk goes on with kind 4.
    EXPECT_EQ(list_of(player(), 1), slots(4, {{0, 110}, {1, 111}, {3, kItemModel}}));
    EXPECT_EQ(list_of(player(), 2), slots(50, {{0, 120}, {1, 121}, {2, 122}}));
    EXPECT_EQ(list_of(player(), 3), slots(50, {{40, 151}, {41, 152}, {42, 153}, {43, 154}}));
    EXPECT_EQ(list_of(player(), 4), slots(1, {{0, 140}}));
    EXPECT_EQ(list_of(float_object(), 1), slots(1, {{0, kFloatModel}}));
    EXPECT_EQ(list_of(float_object(), 2), slots(1, {{0, kFloatAnimation}}));
    EXPECT_EQ(player().part_kind(kPlayerPartMain) & 0x7F, 3) << "the main model is created";
    EXPECT_EQ(float_object().part_kind(0) & 0x7F, 3);
}

TEST_F(PlayerSetUpTest, CreationWithoutRoomForAWorkBlockEndsTheGameNamingIt) {
    call(velm_heap_init, {kHeap, 0x100});
    EXPECT_EXIT(call(velm_player_create), ::testing::ExitedWithCode(80), "Game heap exhausted.*player's work block");
}

TEST_F(PlayerSetUpTest, CreationWithoutRoomForTheFloatObjectsBlockEndsTheGameNamingIt) {
    // Room for the first block only (each block carries the heap's own header).
    call(velm_heap_init, {kHeap, 0x180});
    EXPECT_EXIT(call(velm_player_create), ::testing::ExitedWithCode(80), "Game heap exhausted.*float object's");
}

struct NodeCase {
    std::int32_t character;
    std::uint8_t nodes[4];
};

TEST_F(PlayerSetUpTest, TheParameterResetGivesEachCharacterItsNodesAndClearsTheRecord) {
    call(velm_player_create);
    const NodeCase cases[] = {{0, {6, 10, 5, 9}}, {1, {6, 10, 5, 9}}, {2, {8, 12, 7, 11}},
                              {3, {6, 10, 5, 9}}, {4, {6, 10, 5, 9}}, {5, {7, 11, 6, 10}}};
    for (const NodeCase& c : cases) {
        game::section00::velm_game_state{mem}.current_character = static_cast<std::uint8_t>(c.character);
        params().animation = 12;
        params().support_slot = 44;
        params().support_kind = 45;
        params().support_offset_y = 3.5f;
        params().air_flags = 0xFF;
        params().float_mode = 1;
        params().hazard_countdown = 900;
        params().idle_counter = 77;
        params().delayed_hit = 1;
        params().support_distance = 8.0f;
        mem.set_s32(globals::kCharge, 33);
        mem.set_u32(globals::kProjectileLock, 1);
        player().rotation_y = 123.5f;
        call(velm_player_params_init);
        for (std::uint32_t n = 0; n < 4; ++n) {
            EXPECT_EQ(params().node(n), c.nodes[n]) << "character " << c.character << " node " << n;
        }
        EXPECT_EQ(params().animation, -1);
        EXPECT_EQ(params().support_slot, -1);
        EXPECT_EQ(params().support_kind, -1);
        EXPECT_EQ(params().support_offset_y, 0.0f);
        EXPECT_EQ(params().air_flags, 0);
        EXPECT_EQ(params().float_mode, 0);
        EXPECT_EQ(params().hazard_countdown, 0);
        EXPECT_EQ(params().idle_counter, 0);
        EXPECT_EQ(params().delayed_hit, 1) << "not touched";
        EXPECT_EQ(params().support_distance, 8.0f) << "not touched";
        EXPECT_EQ(mem.s32(globals::kCharge), 0);
        EXPECT_EQ(mem.u32(globals::kProjectileLock), 0u);
        EXPECT_EQ(work().heading, 123.5f);
        EXPECT_EQ(player().state, player_state::kArrival);
        EXPECT_EQ(work().arrival_mode, 0);
    }
}

struct LimitCase {
    std::int16_t area;
    float flight_floor;
    float float_ceiling;
};

TEST_F(PlayerSetUpTest, TheHeightLimitsFollowTheArea) {
    call(velm_player_create);
    const LimitCase cases[] = {{161, -10000.0f, 5000.0f}, {162, -1600.0f, 5000.0f},  {163, -1600.0f, 5000.0f},
                               {164, -1600.0f, 5000.0f},  {165, -10000.0f, 5000.0f}, {253, -10000.0f, 5000.0f},
                               {254, -1500.0f, 5000.0f},  {255, -1500.0f, 5000.0f},  {256, -10000.0f, 5000.0f},
                               {250, -10000.0f, 1700.0f}, {285, -10000.0f, 2000.0f}, {286, -10000.0f, 5000.0f}};
    for (const LimitCase& c : cases) {
        game::section00::velm_game_state{mem}.current_area_number = c.area;
        call(velm_player_params_init);
        EXPECT_EQ(mem.f32(globals::kFlightFloor), c.flight_floor) << c.area;
        EXPECT_EQ(mem.f32(globals::kFloatCeiling), c.float_ceiling) << c.area;
    }
}

TEST_F(PlayerSetUpTest, AReturnProtectsThePlayerAndInTheFirstPersonCameraHidesItsModel) {
    for (const std::uint8_t camera : {0, 2}) {
        call(velm_player_create);
        seen_list_counts.clear();
        velm_native_resource_barrier.install([](std::uint8_t* rdram, guest_context*) {
            seen_list_counts.push_back(player_object(GuestMemory{rdram}).list_count(1));
        });
        game::section00::velm_game_state{mem}.camera_set_up = camera;
        params().input_lock = 0;
        call(velm_player_reload_for_return);
        EXPECT_EQ(seen_list_counts, std::vector<std::int16_t>{4})
            << "the barrier comes before the resources are released";
        EXPECT_EQ(player().state, player_state::kArrival);
        EXPECT_EQ(work().arrival_mode, 1);
        EXPECT_EQ(work().hit_state, 30);
        const bool first_person = camera == 2;
        EXPECT_EQ(params().input_lock, first_person ? 1 : 0) << int{camera};
        const game::section00::velm_model_instance main_model{mem, player().part_handle(0)};
        EXPECT_EQ((main_model.flags & game::section00::velm_model_instance::kHidden) != 0, first_person);
        EXPECT_EQ(list_of(player(), 1), slots(4, {{0, 110}, {1, 111}, {3, kItemModel}})) << "reloaded";
        velm_native_resource_barrier.uninstall();
    }
}

TEST_F(PlayerSetUpTest, TheStageResetTakesTheRoomsCameraUnlessTheCameraKeepsItsMode) {
    call(velm_player_create);
    for (const std::uint8_t camera : {0, 1, 2}) {
        game::section00::velm_game_state{mem}.camera_set_up = camera;
        params().flight_mode = 1;
        work().hit_state = 10000;
        mem.set_s32(game::section03::camera::kSavedLookMode, 5);
        call(velm_player_reset_for_stage);
        EXPECT_EQ(game::section00::velm_game_state{mem}.camera_set_up, camera == 1 ? 1 : 4);
        EXPECT_EQ(mem.s32(game::section03::camera::kSavedLookMode), -1) << "the camera was set up";
        EXPECT_EQ(params().flight_mode, 0);
        EXPECT_EQ(work().hit_state, 1);
        EXPECT_EQ(player().state, player_state::kArrival);
    }
}

TEST_F(PlayerSetUpTest, PlacingPutsThePlayerAtThePointAndProbesTheGround) {
    call(velm_player_create);
    section03_test::plant_player_constants(mem);
    section03_test::build_room(mem, {section03_test::level_floor(-1000, -1000, 995, 995, -42.5f, 7, 3)});
    params().flight_mode = 1;
    player().rotation_y = 33.0f;
    call().f12(12.5f).f14(-30.25f).arg_float_bits(700.75f).arg_float_bits(270.0f).call(velm_player_place);
    EXPECT_EQ(player().x, 12.5f);
    EXPECT_EQ(player().y, -30.25f);
    EXPECT_EQ(player().z, 700.75f);
    EXPECT_EQ(player().rotation_y, 270.0f);
    EXPECT_EQ(params().flight_mode, 0);
    // The ground under the point, probed with the heading the parameter reset took from the facing
    // before the new one was set.
    EXPECT_EQ(mem.f32(globals::kGroundHeight), -42.5f);
    EXPECT_EQ(mem.s32(globals::kContactCode), 7);
    EXPECT_EQ(mem.s32(globals::kGroundParam), 3);
    EXPECT_EQ(mem.f32(globals::kGroundPoint[0]), 12.5f);
    EXPECT_EQ(mem.f32(globals::kGroundPoint[1]), -30.25f);
    EXPECT_EQ(mem.f32(globals::kGroundPoint[2]), 700.75f);
    EXPECT_EQ(mem.f32(globals::kProbeHeading), 33.0f);
}

TEST_F(PlayerSetUpTest, ReleasingEverythingWaitsForAnActivePlayer) {
    call(velm_player_create);
    player().state = player_state::kInactive;
    call(velm_player_release_all);
    EXPECT_EQ(player().list_count(1), 4);
    player().state = player_state::kStanding;
    call(velm_player_release_all);
    EXPECT_EQ(player().list_count(1), 0);
}

}  // namespace player_setup_test

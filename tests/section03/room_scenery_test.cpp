// Room loading, scenery and render state: the pieces of a synthetic room set up, culled by the
// squared draw distance and by their layer, and drawn with their own matrix loads and segments;
// released records that a smaller room leaves behind neither animate nor draw; the sky record;
// the frame clear, scissors and fog; and the demo input listing's index.
#include "../section00/display_list_walk.h"
#include "game/section00/draw_state.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "runtime/native_hooks/world_module.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <set>
#include <vector>

namespace room_scenery_test {

using namespace game::section03;
using game::section00::velm_game_state;
using section03_test::WorldTest;
namespace globals = game::section03::velm_world_globals;
namespace s0 = game::section00;
namespace fn1 = game::section01::fn;

constexpr std::uint32_t kModelLists[2] = {0x80213000, 0x80213400};
constexpr std::int16_t kModelItems[2] = {7, 9};
constexpr std::int16_t kMeshItem = 8;
constexpr std::uint32_t kRoom = 0x80211000;
// Piece models: A on layer 24, B on layer 25.
constexpr std::uint32_t kPieceA = 0x80220000;
constexpr std::uint32_t kPieceB = 0x80221000;
constexpr std::int32_t kPieceItemA = 11;
constexpr std::int32_t kPieceItemB = 12;
constexpr std::uint32_t kHeaderOffset = 0x60;
constexpr std::uint32_t kVertexArray = 0x200;
constexpr std::uint32_t kAnimatedTextures = 0x80214000;
constexpr std::uint32_t kAssetList = 0x80214100;
constexpr std::uint32_t kImageBlocks = 0x80230000;

struct Piece {
    std::int32_t item;
    float x, y, z;
};

class SceneryTest : public WorldTest {
protected:
    SceneryTest() {
        plant_asset(0, 500000 + kModelItems[0], kModelLists[0]);
        plant_asset(1, 500000 + kModelItems[1], kModelLists[1]);
        plant_asset(2, 500000 + kMeshItem, 0x80213800);
        plant_asset(3, 510000 + kPieceItemA, kPieceA);
        plant_asset(4, 510000 + kPieceItemB, kPieceB);
        plant_piece_model(kPieceA, 24, 6);
        plant_piece_model(kPieceB, 25, 7);
        const velm_room_record room{mem, kRoom};
        room.model_item = kModelItems[0];
        room.alternate_model_item = kModelItems[1];
        room.collision_item = kMeshItem;
        room.draw_distance_squared = 1000000;
        room.sky_item = -1;
        room.fog_on = 1;
        room.red = 0x31;
        room.green = 0x42;
        room.blue = 0x53;
        room.fog_near = 900;
        room.fog_far = 998;
        mem.set_u32(globals::kCurrentRoom, kRoom);
        velm_game_state{mem}.current_area_number = 100;
        // The view point the pieces are measured from, and a camera matrix of identity.
        const velm_object_record player{mem, object_record_address(1)};
        player.x = 10.0f;
        player.y = 20.0f;
        player.z = 30.0f;
        for (std::uint32_t i = 0; i < 4; ++i) {
            mem.set_f32(section03_test::kWorkArea + s0::kViewFloatOffset + 20 * i, 1.0f);
        }
    }

    void plant_asset(std::uint32_t index, std::int32_t id, std::uint32_t data) const {
        const s0::velm_asset_record record = s0::asset_records(mem)[index];
        record.id = id;
        record.data = data;
        record.references = 1;
    }
    void plant_piece_model(std::uint32_t model, std::uint32_t layer, std::uint32_t segment) const {
        mem.set_u32(model + 0x0C, kHeaderOffset);
        mem.set_u32(model + 0x2C, kVertexArray);
        mem.set_u32(model + 0x44, segment);
        mem.set_u32(model + 0x4C, 4);
        const velm_scenery_model_header header{mem, model + kHeaderOffset};
        mem.set_u32(header.address(), 0x300);  // an empty material item list
        header.layer = layer;
        header.facing = velm_scenery_model_header::kFacingNone;
    }
    void plant_model_list(std::uint32_t list, const std::vector<Piece>& pieces) const {
        for (std::uint32_t n = 0; n < pieces.size(); ++n) {
            const velm_scenery_piece p{mem, list + velm_scenery_piece::kSize * n};
            p.item = pieces[n].item;
            p.x = pieces[n].x;
            p.y = pieces[n].y;
            p.z = pieces[n].z;
            p.rotation_x = 0.0f;
            p.rotation_y = 0.0f;
            p.rotation_z = static_cast<float>(n + 1);
        }
        mem.set_s32(list + velm_scenery_piece::kSize * static_cast<std::uint32_t>(pieces.size()), -1);
    }
    std::int32_t state_of(std::int32_t record) const {
        return velm_object_record{mem, object_record_address(record)}.state;
    }

    // The matrix loads of the display list and the data segment each piece drew with.
    struct Draw {
        std::uint32_t matrix;
        std::uint32_t data_segment;
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> piece_draws() const {
        const std::vector<std::uint32_t> list = display_list();
        std::vector<Draw> draws;
        for (std::size_t i = 0; i + 3 < list.size(); i += 2) {
            if (list[i] == 0xDA380003) {
                draws.push_back({list[i + 1], list[i + 3]});
            }
        }
        return draws;
    }
};

const std::vector<Piece> kFourPieces = {
    {kPieceItemA, 110.0f, 0.0f, 330.0f},   // near, first pass
    {kPieceItemB, 60.0f, 20.0f, 30.0f},    // near, second pass
    {kPieceItemA, 10.0f, 20.0f, 5030.0f},  // far
    {kPieceItemA, 1010.0f, 20.0f, 30.0f},  // exactly at the draw distance
};

TEST_F(SceneryTest, TheRoomsPiecesAreSetUpCulledAndDrawnInTheirPass) {
    plant_model_list(kModelLists[0], kFourPieces);
    call(velm_world_load_room);
    EXPECT_EQ(
        (std::vector<std::int32_t>{state_of(1000), state_of(1001), state_of(1002), state_of(1003), state_of(1004)}),
        (std::vector<std::int32_t>{1, 2, 3, 4, 0}));
    const velm_object_record first{mem, object_record_address(1000)};
    EXPECT_EQ(first.part_handle(0), kPieceA);
    EXPECT_EQ(first.asset, 3);
    EXPECT_EQ((std::vector<float>{first.x, first.y, first.z, first.rotation_z}),
              (std::vector<float>{110.0f, 0.0f, 330.0f, 1.0f}));
    EXPECT_EQ(mem.u8(first.address() + velm_object_record::kRotationAxisOrder), 2);
    EXPECT_EQ(mem.u32(kSceneryDrawDistance), 1000000u);
    EXPECT_EQ((std::vector<float>{mem.f32(kViewPointX), mem.f32(kViewPointY), mem.f32(kViewPointZ)}),
              (std::vector<float>{10.0f, 20.0f, 30.0f}));
    EXPECT_EQ((std::vector<std::uint32_t>{mem.u8(globals::kFogOn), mem.u8(globals::kFogRed), mem.u8(globals::kFogGreen),
                                          mem.u8(globals::kFogBlue)}),
              (std::vector<std::uint32_t>{1, 0x31, 0x42, 0x53}));

    const std::uint32_t slot0 = section03_test::kWorkArea + 0x140;
    call(velm_scenery_draw, {0});
    EXPECT_EQ(mem.s32(s0::kDrawParam2), 1) << "the room's fog";
    EXPECT_EQ(piece_draws(), (std::vector<Draw>{{slot0, kPieceA - 0x80000000}}));
    EXPECT_EQ((std::vector<float>{first.view_x, first.view_y, first.view_z}),
              (std::vector<float>{100.0f, -20.0f, 300.0f}));
    // The translation (100, -20, 300) over the identity camera, in 16.16: integer halves, then
    // the fractions, all zero.
    EXPECT_EQ(ram.read_words(slot0, 16), (std::vector<std::uint32_t>{0x00010000, 0, 0x00000001, 0, 0, 0x00010000,
                                                                     0x0064FFEC, 0x012C0001, 0, 0, 0, 0, 0, 0, 0, 0}));
    call(velm_scenery_draw, {1});
    const std::vector<Draw> both = piece_draws();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1], (Draw{slot0 + 64, kPieceB - 0x80000000})) << "the second pass draws the layer-25 piece";
    EXPECT_EQ(mem.u32(s0::kMatrixSlotCounter), 2u);
}

TEST_F(SceneryTest, FacingPiecesTurnTowardTheCameraEyeByTheirKind) {
    struct Case {
        std::uint32_t facing;
        float rotation_x;
        float rotation_y;
    };
    // The eye straight ahead of the piece along +z: heading 0 and elevation 0.
    const Case cases[] = {{velm_scenery_model_header::kFacingTurnXY, 0.0f, 0.0f},
                          {velm_scenery_model_header::kFacingTurnY, 7.0f, 0.0f},
                          {velm_scenery_model_header::kFacingNone, 7.0f, 5.0f},
                          {30, 7.0f, 5.0f}};
    plant_model_list(kModelLists[0], {{kPieceItemA, 110.0f, 0.0f, 330.0f}});
    call(velm_world_load_room);
    mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
    mem.set_f32(0x801A9A04, 100.0f);
    mem.set_f32(0x801A9A08, -20.0f);
    mem.set_f32(0x801A9A0C, 310.0f);
    const velm_object_record piece{mem, object_record_address(1000)};
    for (const Case& c : cases) {
        velm_scenery_model_header{mem, kPieceA + kHeaderOffset}.facing = c.facing;
        piece.rotation_x = 7.0f;
        piece.rotation_y = 5.0f;
        call(velm_scenery_draw, {0});
        EXPECT_EQ((std::vector<float>{piece.rotation_x, piece.rotation_y}),
                  (std::vector<float>{c.rotation_x, c.rotation_y}))
            << c.facing;
    }
}

TEST_F(SceneryTest, WithoutRoomInTheDistanceStorageNoPieceIsDrawn) {
    plant_model_list(kModelLists[0], kFourPieces);
    call(velm_world_load_room);
    velm_native_distance_has_room.install([] { return false; });
    call(velm_scenery_draw, {0});
    EXPECT_TRUE(piece_draws().empty());
}

TEST_F(SceneryTest, AScaledDrawDistanceReachesTheFarPieces) {
    plant_model_list(kModelLists[0], kFourPieces);
    call(velm_world_load_room);
    velm_native_scale_draw_distance_squared.install([](float limit) { return limit * 36.0f; });
    call(velm_scenery_draw, {0});
    EXPECT_EQ(piece_draws().size(), 3u);
}

TEST_F(SceneryTest, ASmallerRoomAfterALargerOneNeitherAnimatesNorDrawsTheOldPieces) {
    plant_model_list(kModelLists[0], kFourPieces);
    plant_model_list(kModelLists[1], {{kPieceItemA, 110.0f, 0.0f, 330.0f}});
    call(velm_world_load_room);
    call(velm_world_release_room);
    EXPECT_EQ((std::vector<std::int32_t>{state_of(1000), state_of(1001), state_of(1002), state_of(1003)}),
              (std::vector<std::int32_t>{0, 0, 0, 0}));
    velm_game_state{mem}.alternate_look = 1;
    call(velm_world_load_room);
    EXPECT_EQ((std::vector<std::int32_t>{state_of(1000), state_of(1001)}), (std::vector<std::int32_t>{1, 0}));
    call(velm_scenery_draw, {0});
    call(velm_scenery_draw, {1});
    EXPECT_EQ(piece_draws().size(), 1u);
}

TEST_F(SceneryTest, AnimatedTexturesBindTheirFramesImagesFromTheRoomsAssetSlots) {
    // Three images of ROM table 51 in the room's asset slots; the script shows image 2.
    mem.set_u16(kAssetList, 3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        mem.set_u16(kAssetList + 2 + 2 * i, static_cast<std::uint16_t>(21 + i));
        const std::uint32_t block = kImageBlocks + 0x100 * i;
        plant_asset(10 + i, 510021 + static_cast<std::int32_t>(i), block);
        mem.set_u8(block + 3, 5);    // carries a palette
        mem.set_u16(block + 6, 16);  // of 16 entries
    }
    const std::uint32_t frames = kAnimatedTextures + 0x40;
    mem.set_u8(frames, 2);
    mem.set_u8(frames + 1, 255);
    mem.set_u32(kAnimatedTextures, frames);
    mem.set_u32(kAnimatedTextures + 4, frames + 8);
    mem.set_u8(frames + 8, 3);
    mem.set_u8(kAnimatedTextures + 8, 8);
    mem.set_u8(kAnimatedTextures + 9, 9);
    mem.set_u32(kAnimatedTextures + 12, 0);
    mem.set_u32(globals::kAnimatedTextureList, kAnimatedTextures);
    mem.set_u32(globals::kRoomAssetList, kAssetList);
    plant_model_list(kModelLists[0], {{kPieceItemA, 110.0f, 0.0f, 330.0f}});
    call(velm_world_load_room);
    EXPECT_EQ(mem.s16(globals::kRoomAssetSlots + 4), 12);
    EXPECT_EQ(mem.s16(globals::kRoomAssetSlots + 6), -1);
    const velm_object_record piece{mem, object_record_address(1000)};
    EXPECT_EQ(piece.part_kind(1), s0::kPartSpriteAnim);
    EXPECT_EQ(piece.part_kind(2), 0) << "the list ends after one script";

    call(velm_scenery_draw, {0});
    const std::vector<std::uint32_t> list = display_list();
    const std::uint32_t image = kImageBlocks + 0x200;
    const std::vector<std::uint32_t> expected = {0xDB060020, image + 16 + 32 - 0x80000000, 0xDB060024,
                                                 image + 16 - 0x80000000};
    EXPECT_NE(std::search(list.begin(), list.end(), expected.begin(), expected.end()), list.end());
    section00_test::DisplayListWalk walk{ram};
    walk.run(section03_test::kDisplayList, mem.u32(s0::kDisplayListPointer));
    EXPECT_EQ(walk.state().rsp().segment(8), image + 16 + 32 - 0x80000000) << "the frame's pixels";
    EXPECT_EQ(walk.state().rsp().segment(9), image + 16 - 0x80000000) << "its palette";
    EXPECT_EQ(walk.state().rsp().segment(6), kPieceA - 0x80000000) << "the piece's own data";

    call(velm_world_release_asset_list);
    EXPECT_EQ(s0::asset_records(mem)[12].pending_releases, 1);
    EXPECT_EQ(mem.s16(globals::kRoomAssetSlots + 4), 12) << "the slots keep their values";
}

TEST_F(SceneryTest, AnAssetListLongerThanTheSlotsIsCutAtTheirEnd) {
    mem.set_u16(kAssetList, 60);
    for (std::uint32_t i = 0; i < 60; ++i) {
        mem.set_u16(kAssetList + 2 + 2 * i, static_cast<std::uint16_t>(100 + i));
        plant_asset(20 + i, 510100 + static_cast<std::int32_t>(i), 0x80240000 + 16 * i);
    }
    const std::uint32_t after_slots = globals::kRoomAssetSlots + 2 * globals::kRoomAssetSlotCount;
    mem.set_u32(after_slots, 0xA5A5A5A5);
    call(velm_world_load_asset_list, {kAssetList});
    EXPECT_EQ(mem.s16(globals::kRoomAssetSlots + 2 * 49), 69);
    EXPECT_EQ(mem.u32(after_slots), 0xA5A5A5A5u);
}

TEST_F(SceneryTest, TheFogOfTheStoryOverridesTheRoomsFog) {
    struct Case {
        std::int16_t area;
        std::set<std::uint32_t> flags;
        std::vector<std::int32_t> fog;  // red, green, blue, near, far
    };
    const Case cases[] = {
        {150, {1}, {30, 10, 55, 992, 997}},         {150, {1, 126}, {0x31, 0x42, 0x53, 900, 998}},
        {150, {}, {0x31, 0x42, 0x53, 900, 998}},    {251, {89}, {0x31, 0x42, 0x53, 995, 1000}},
        {252, {89}, {0x31, 0x42, 0x53, 995, 1000}}, {253, {89}, {0x31, 0x42, 0x53, 900, 998}},
    };
    plant_model_list(kModelLists[0], {});
    for (const Case& c : cases) {
        flags = c.flags;
        velm_game_state{mem}.current_area_number = c.area;
        call(velm_world_load_room);
        EXPECT_EQ(
            (std::vector<std::int32_t>{mem.u8(globals::kFogRed), mem.u8(globals::kFogGreen), mem.u8(globals::kFogBlue),
                                       mem.s16(globals::kFogNear), mem.s16(globals::kFogFar)}),
            c.fog)
            << c.area;
    }
}

TEST_F(SceneryTest, TheFrameClearPaintsTheLetterboxAndTheBackgroundOfARoomWithoutSky) {
    const std::vector<std::uint32_t> clear = {0xFE000000, 0x003B5000, 0xE7000000, 0,          0xE3000A01, 0x00300000,
                                              0xE200001C, 0,          0xFF10013F, 0x003B5000, 0xF7000000, 0xFFFCFFFC,
                                              0xF64FC3BC, 0,          0xE7000000, 0,          0xFF10013F, 0x003DA000};
    const std::vector<std::uint32_t> bars = {0xE7000000, 0, 0xF7000000, 0x00010001,
                                             0xF64FC09C, 0, 0xF64FC3BC, 0x000002C0};
    const std::vector<std::uint32_t> background = {0xE7000000, 0, 0xF7000000, 0xFC11FC11, 0xF64FC3BC, 0};
    const std::vector<std::uint32_t> end = {0xE7000000, 0, 0xE3000A01, 0};
    const velm_room_record room{mem, kRoom};
    room.red = 0xF8;
    room.green = 0x84;
    room.blue = 0x40;
    struct Case {
        std::uint8_t letterbox;
        std::int16_t sky;
    };
    for (const Case& c : {Case{0, -1}, Case{1, -1}, Case{0, 3}, Case{1, 3}}) {
        mem.set_u32(s0::kDisplayListPointer, section03_test::kDisplayList);
        mem.set_u8(globals::kLetterbox, c.letterbox);
        room.sky_item = c.sky;
        call(velm_world_frame_clear);
        std::vector<std::uint32_t> expected = clear;
        if (c.letterbox != 0) {
            expected.insert(expected.end(), bars.begin(), bars.end());
        }
        if (c.sky == -1) {
            expected.insert(expected.end(), background.begin(), background.end());
        }
        expected.insert(expected.end(), end.begin(), end.end());
        EXPECT_EQ(display_list(), expected) << int{c.letterbox} << " " << c.sky;

        mem.set_u32(s0::kDisplayListPointer, section03_test::kDisplayList);
        call(velm_world_set_scissor);
        call(velm_dl_scissor_full);
        EXPECT_EQ(display_list(),
                  (std::vector<std::uint32_t>{c.letterbox != 0 ? 0xED0000A0u : 0xED000000u,
                                              c.letterbox != 0 ? 0x005002C0u : 0x005003C0u, 0xED000000, 0x005003C0}));
    }
    call(velm_world_cutscene_byte_set, {0x301});
    EXPECT_EQ(mem.u8(globals::kLetterbox), 1);
    call(velm_world_letterbox_clear);
    EXPECT_EQ(mem.u8(globals::kLetterbox), 0);
}

TEST_F(SceneryTest, TheFogRoutinesSetTheMaterialBuildersFogParameter) {
    mem.set_s16(globals::kFogNear, 900);
    mem.set_s16(globals::kFogFar, 998);
    for (const std::uint8_t on : {0, 1}) {
        mem.set_u8(globals::kFogOn, on);
        call(velm_world_fog_apply);
        EXPECT_EQ(mem.s32(s0::kDrawParam2), on);
    }
    call(velm_world_fog_clear);
    EXPECT_EQ(mem.s32(s0::kDrawParam2), 0);
    call_with_stack(velm_world_fog_set_colour, {0x1FF, 0x2AA, 0x355, 0x103E8, 0x203E6});
    EXPECT_EQ(mem.s32(s0::kDrawParam2), 1);
    mem.set_u32(s0::kDisplayListPointer, section03_test::kDisplayList);
    call(velm_dl_call_world_state_a);
    call(velm_dl_call_world_state_b);
    EXPECT_EQ(display_list(), (std::vector<std::uint32_t>{0xDE000000, 0x801FA020, 0xDE000000, 0x801FA080}));
}

TEST_F(SceneryTest, AReleasedSkyIsNotDrawnInTheNextRoom) {
    const velm_object_record sky{mem, object_record_address(kSkyRecord)};
    sky.state = velm_object_record::kActive;
    call(velm_world_sky_release);
    EXPECT_EQ(sky.state, velm_object_record::kFree);
    velm_game_state{mem}.current_area_number = 151;
    call(velm_world_sky_create, {0xFFFFFFFF});
    EXPECT_EQ(sky.state, velm_object_record::kFree);
    mem.set_u32(s0::kDisplayListPointer, section03_test::kDisplayList);
    mem.set_s32(s0::kDrawParam, 1);
    call(velm_world_sky_draw);
    EXPECT_TRUE(display_list().empty());
    EXPECT_EQ(mem.s32(s0::kDrawParam), 0);
}

TEST_F(SceneryTest, TheFirstVillagesStormSkyHangsHigher) {
    struct Case {
        std::int16_t area;
        std::set<std::uint32_t> flags;
        std::int32_t item;
        std::int32_t loaded;
        float y;
    };
    const Case cases[] = {{150, {1}, 40, 2545, 200.0f},
                          {151, {1}, 40, 2545, 0.0f},
                          {150, {1, 126}, 40, 40, 0.0f},
                          {100, {1}, 40, 40, 0.0f}};
    for (const Case& c : cases) {
        const velm_object_record sky{mem, object_record_address(kSkyRecord)};
        sky.state = 0;
        sky.view_y = 0.0f;
        flags = c.flags;
        plant_asset(30, c.loaded, 0x80250000);
        velm_game_state{mem}.current_area_number = c.area;
        call(velm_world_sky_create, {static_cast<std::uint32_t>(c.item)});
        EXPECT_EQ(sky.state, velm_object_record::kActive) << c.area;
        EXPECT_EQ(s0::asset_records(mem)[30].references, 2) << "the sky's item was taken " << c.area;
        EXPECT_EQ((std::vector<float>{sky.scale_x, sky.scale_y, sky.scale_z, sky.view_y}),
                  (std::vector<float>{0.5f, 0.5f, 0.5f, c.y}))
            << c.area;
        s0::asset_records(mem)[30].id = -1;
    }
}

TEST_F(SceneryTest, TheDemoInputListingAdvancesTheDemoIndexWrappingAt16Bits) {
    for (const std::uint16_t index : {0, 5, 0x7FFF, 0xFFFF}) {
        mem.set_u16(globals::kDemoInputIndex, index);
        call(velm_demo_input_list_step);
        EXPECT_EQ(mem.u16(globals::kDemoInputIndex), static_cast<std::uint16_t>(index + 1));
    }
}

}  // namespace room_scenery_test

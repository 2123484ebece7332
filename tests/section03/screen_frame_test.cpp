// The in-world screens' frame: opening from play and closing back with the room reloaded and the
// seven saved words of each camera restored, the world mode by screen number, the party search,
// the screen model's variants, the fixed screen cameras and the panel's display-list block.
#include "game/section03/screen_frame.h"
#include "game/section00/camera.h"
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/world_globals.h"
#include "screen_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace screen_frame_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ScreenTest;
namespace frame = game::section03::velm_screen_frame;
namespace globals = game::section03::velm_world_globals;
namespace s0 = game::section00;

constexpr std::uint32_t kCameraWords = 13;
constexpr std::uint32_t kSavedWords[] = {0, 1, 2, 6, 7, 8, 12};

class ScreenFrameTest : public ScreenTest {
protected:
    static std::uint32_t camera_word(std::uint32_t camera, std::uint32_t word) {
        return s0::kSceneRecords + s0::kSceneRecordSize * camera + 4 * word;
    }
    // Every word of every camera a value of its own.
    void plant_cameras(std::uint32_t base) const {
        for (std::uint32_t c = 0; c < 4; ++c) {
            for (std::uint32_t w = 0; w < kCameraWords; ++w) {
                mem.set_u32(camera_word(c, w), base + 0x100 * c + w);
            }
        }
    }
    static bool saved(std::uint32_t word) {
        for (const std::uint32_t w : kSavedWords) {
            if (w == word) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ScreenFrameTest, ClosingReloadsTheRoomAndRestoresTheSevenSavedWordsOfEachCamera) {
    call(velm_world_load_room);  // as play has it
    plant_cameras(0x1000);
    const std::uint16_t model_references = references(kRoomModelAsset);
    call(velm_world_open_screen, {0, 0x1FE});
    EXPECT_EQ(references(kRoomModelAsset), model_references - 1) << "the room released";
    EXPECT_EQ(mem.s32(globals::kBlankFrames), 8);
    EXPECT_EQ(mem.s8(frame::kSubState), frame::kOpening);
    EXPECT_EQ(mem.u8(frame::kArgument), 0xFE);

    plant_cameras(0x9000);  // the screen's cameras and their orbits
    sounds_played();
    call(velm_world_close_screen, {1});
    EXPECT_EQ(references(kRoomModelAsset), model_references) << "the room loaded again";
    for (std::uint32_t c = 0; c < 4; ++c) {
        for (std::uint32_t w = 0; w < kCameraWords; ++w) {
            const std::uint32_t base = saved(w) ? 0x1000u : 0x9000u;
            EXPECT_EQ(mem.u32(camera_word(c, w)), base + 0x100 * c + w) << "camera " << c << " word " << w;
        }
    }
    EXPECT_EQ(mem.s8(s0::fade::kMode), s0::fade::kFadingIn);
    EXPECT_EQ(mem.u8(s0::fade::kStep), 16);
}

TEST_F(ScreenFrameTest, ClosingWithoutFadeLeavesTheFadeAlone) {
    call(velm_world_open_screen, {2, 0});
    call(velm_world_close_screen, {0});
    EXPECT_EQ(mem.s8(s0::fade::kMode), -2);
}

TEST_F(ScreenFrameTest, TheWorldModeFollowsTheScreenNumberAndStaysInPlayForOthers) {
    struct Case {
        std::uint32_t which;
        std::int32_t mode;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 0}, Case{0xFFFFFFFF, 0}}) {
        mem.set_s32(globals::kWorldMode, 0);
        mem.set_s32(globals::kBlankFrames, 0);
        mem.set_s8(frame::kSubState, 2);
        call(velm_world_open_screen, {c.which, 5});
        EXPECT_EQ(mem.s32(globals::kWorldMode), c.mode) << c.which;
        EXPECT_EQ(mem.s32(globals::kBlankFrames), 8) << c.which;
        EXPECT_EQ(mem.s8(frame::kSubState), 0) << c.which;
        EXPECT_EQ(mem.u8(frame::kArgument), 5) << c.which;
    }
}

TEST_F(ScreenFrameTest, PartySearch) {
    // Members: 0 fallen, 1 absent, 2 living, 3 fallen, 4 absent, 5 living.
    const struct {
        bool joined;
        std::int8_t health;
    } party[6] = {{true, 0}, {false, 0}, {true, 4}, {true, 0}, {false, 3}, {true, 1}};
    for (std::int32_t c = 0; c < 6; ++c) {
        set_member(c, party[c].joined, party[c].health);
    }
    struct Case {
        std::int32_t start, step;
        std::uint32_t mode;
        std::int32_t found;
    };
    const Case cases[] = {
        {-1, 1, 0, 0}, {0, 1, 0, 2},  {5, 1, 0, 0},  {0, -1, 0, 5}, {-1, 1, 1, 0}, {0, 1, 1, 3},
        {3, 1, 1, 0},  {0, -1, 1, 3}, {-1, 1, 2, 2}, {2, 1, 2, 5},  {5, 1, 2, 2},  {2, 1, 7, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(velm_party_find_next,
                       {static_cast<std::uint32_t>(c.start), static_cast<std::uint32_t>(c.step), c.mode})
                      .s_v0(),
                  c.found)
            << c.start << " " << c.step << " " << c.mode;
    }
    // With one fallen member the search comes back to it; with none it returns the start.
    set_member(3, true, 2);
    EXPECT_EQ(call(velm_party_find_next, {0, 1, 1}).s_v0(), 0);
    set_member(0, true, 2);
    EXPECT_EQ(call(velm_party_find_next, {0xFFFFFFFF, 1, 1}).s_v0(), -1);
    EXPECT_EQ(call(velm_party_find_next, {4, 0xFFFFFFFF, 1}).s_v0(), 4);
}

TEST_F(ScreenFrameTest, TheScreenModelsVariantsAndAnOtherVariantGetsNoModelAndKeepsTheStateWord) {
    struct Case {
        std::uint32_t variant;
        float scale;
        std::int32_t state;
    };
    for (const Case& c : {Case{0, 2.0f, 1}, Case{1, 1.45f, 2}, Case{2, 0.25f, 9}}) {
        const velm_object_record model{mem, object_record_address(650)};
        model.state = 9;
        model.scale_x = 0.25f;
        call(velm_screen_model_create, {c.variant});
        EXPECT_EQ(model.state, c.state) << c.variant;
        EXPECT_EQ(bits(model.scale_x), bits(c.scale)) << c.variant;
        EXPECT_EQ(model.part_kind(0), c.variant < 2 ? s0::kPartModel : 0) << c.variant;
        if (c.variant < 2) {
            EXPECT_EQ(bits(model.view_z), bits(-1000.0f)) << c.variant;
        }
        call(velm_screen_model_release);
    }
}

TEST_F(ScreenFrameTest, TheScreenCamerasLookAtTheOriginFromTheirDistances) {
    plant_cameras(0x3F000000);
    call(velm_screen_cameras_set);
    for (std::uint32_t c = 0; c < 2; ++c) {
        const s0::velm_camera camera{mem, s0::kSceneRecords + s0::kSceneRecordSize * c};
        EXPECT_EQ((std::vector<float>{camera.target_x, camera.target_y, camera.target_z, camera.pitch, camera.yaw,
                                      camera.cleared_with_yaw, camera.distance}),
                  (std::vector<float>{0, 0, 0, 0, 0, 0, c == 0 ? 500.0f : 450.0f}));
        EXPECT_EQ(mem.u32(camera_word(c, 3)), 0x3F000000u + 0x100 * c + 3) << "the eye is the orbit's";
    }
    EXPECT_EQ(mem.u32(camera_word(2, 12)), 0x3F000000u + 0x200 + 12) << "the others untouched";
}

TEST_F(ScreenFrameTest, ThePanelIsItsEightCommands) {
    call(velm_screen_panel_fill);
    EXPECT_EQ(display_list(),
              (std::vector<std::uint32_t>{0xE7000000, 0x00000000, 0xE3000A01, 0x00000000, 0xD9C0F9FB, 0x00000000,
                                          0xD9FFFFFF, 0x00200404, 0xFCFFFFFF, 0xFFFDF6FB, 0xE200001C, 0x00504240,
                                          0xFA000000, 0x00B00080, 0xF648C328, 0x0006808C}));
}

// The screen-B object builder fills each kind's slots from its id list plus the variant's offset;
// a list longer than its kind's slots stops at the last slot rather than writing past the
// object's resource list, and the next list still starts after its end marker.
TEST_F(ScreenFrameTest, TheObjectBuilderFillsEachKindFromItsListAndStopsAtTheKindsSlots) {
    constexpr std::uint32_t kLists = 0x801FA130;
    const std::int16_t lists[] = {10, 11, 12, 13, -1, 20, -1, 30, 31, -1};
    for (std::uint32_t i = 0; i < std::size(lists); ++i) {
        mem.set_s16(kLists + 2 * i, lists[i]);
    }
    mem.set_s16(0x801FA1A4 + 2 * 2, 4000);  // variant 2's offset
    // Its face's sprite script: one frame.
    mem.fill(0x80649000, 0, 0x10);
    mem.set_u8(0x80649001, s0::kSpriteFramesEnd);
    const s0::velm_sprite_anim_script script{mem, 0x801FA1F0};
    script.frames = 0x80649000;
    script.delays = 0x80649008;
    std::vector<std::uint32_t> assets;
    for (const std::int32_t id : {4010, 4011, 4012, 4013, 4020, 4030, 4031}) {
        assets.push_back(plant_resource(id));
    }
    const velm_object_record object{mem, object_record_address(603)};
    call(velm_screen_object_setup, {object.address(), 2});
    EXPECT_EQ(object.state, 1);
    const auto entries = [&](std::uint32_t kind, std::uint32_t n) {
        std::vector<std::int16_t> v;
        for (std::uint32_t e = 0; e < n; ++e) {
            v.push_back(mem.s16(object.list(kind) + 2 * e));
        }
        return v;
    };
    const auto as = [&](std::initializer_list<std::size_t> indexes) {
        std::vector<std::int16_t> v;
        for (const std::size_t k : indexes) {
            v.push_back(static_cast<std::int16_t>(assets[k]));
        }
        return v;
    };
    EXPECT_EQ(object.list_count(1), 3);
    EXPECT_EQ(entries(1, 3), as({0, 1, 2}));
    EXPECT_EQ(references(assets[3]), 1) << "the fourth id of kind 1 is not loaded";
    EXPECT_EQ(entries(2, 2), (std::vector<std::int16_t>{static_cast<std::int16_t>(assets[4]), -1}));
    EXPECT_EQ(entries(3, 3), (std::vector<std::int16_t>{static_cast<std::int16_t>(assets[5]),
                                                        static_cast<std::int16_t>(assets[6]), -1}));
}

}  // namespace screen_frame_test

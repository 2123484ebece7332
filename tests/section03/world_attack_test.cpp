// The worn part set's weapon on the game image (test_support/world_run.h), on the world's own code,
// the stage overlays' and the image's data: a player who arrives with the image's part set on
// faces a kind that answers only a shot, and B fires at it.
#include "game/section00/addresses.h"
#include "game/section00/functions.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section01/functions.h"
#include "game/section03/item_screen.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/part_set_screen.h"
#include "game/section03/player_records.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/screen_frame.h"
#include "game/section03/screen_selector.h"
#include "game/section03/world_globals.h"
#include "game/section14/column.h"
#include "game/section_definitions.h"
#include "osemu/os_records.h"
#include "test_support/game_image.h"
#include "test_support/world_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace world_attack_test {

using game::section00::velm_game_state;
using namespace game::section03;

class WorldAttackTest : public test_support::WorldRun {
protected:
    bool shot_out() const {
        for (std::int32_t slot = kProjectileSlotsBegin; slot < kProjectileSlotsEnd; ++slot) {
            if (velm_object_record{mem, object_record_address(slot)}.state != velm_object_record::kFree) {
                return true;
            }
        }
        return false;
    }

    // The records of the live objects of `kind`, in pool order.
    std::vector<std::uint32_t> live_objects(std::int16_t kind) const {
        std::vector<std::uint32_t> found;
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
            const velm_object_record record{mem, object_record_address(slot)};
            if (record.state != velm_object_record::kFree && record.work != 0 &&
                velm_object_work{mem, record.work}.kind == kind) {
                found.push_back(record.address());
            }
        }
        return found;
    }
    // Each step followed by the frame's fade step, which the frame build runs and the world run
    // leaves out: a fade that never ends holds every input back.
    void frame(const std::function<void()>& step_of_the_pad) {
        step_of_the_pad();
        call().call_at(game::section00::fn::velm_fade_step);
    }
    void wait(int ticks) {
        for (int tick = 0; tick < ticks; ++tick) {
            frame([this] { step(); });
        }
    }
    std::int32_t world_mode() const { return mem.s32(velm_world_globals::kWorldMode); }

    // The asset `index` holds item `item` of ROM table 0 as the image stores it, byte for byte.
    void expect_asset_holds(std::uint16_t index, std::int32_t item) const {
        const game::section00::velm_asset_record asset = game::section00::asset_records(mem)[index];
        EXPECT_EQ(asset.id, item);
        std::vector<std::uint8_t> held(asset.size);
        for (std::uint32_t k = 0; k < held.size(); ++k) {
            held[k] = mem.u8(asset.data + k);
        }
        EXPECT_EQ(held, image.item_bytes(0, static_cast<std::uint32_t>(item))) << "item " << item;
    }
    // Each row of a screen's image list ({s16 item, s16 slot}): the handle its slot keeps names the
    // asset of the row's item.
    void expect_screen_images(std::uint32_t list, std::uint32_t rows, std::uint32_t handles) const {
        for (std::uint32_t k = 0; k < rows; ++k) {
            const std::int16_t slot = mem.s16(list + 4 * k + 2);
            expect_asset_holds(static_cast<std::uint16_t>(mem.s16(handles + 2 * static_cast<std::uint32_t>(slot))),
                               mem.s16(list + 4 * k));
        }
    }
    // The model of a screen object made by its single-model step: entry 0 of its resource list 1.
    void expect_model_holds(std::int32_t object, std::int32_t item) const {
        const velm_object_record record{mem, object_record_address(object)};
        expect_asset_holds(mem.u16(record.list(1)), item);
    }

    static constexpr std::uint16_t kStart = osemu::kContButtonStart;
    static constexpr std::uint16_t kA = osemu::kContButtonA;
    static constexpr std::uint16_t kStickDown = osemu::kContButtonDown;
    static constexpr std::uint16_t kStickRight = osemu::kContButtonRight;
    static constexpr std::uint16_t kStickLeft = osemu::kContButtonLeft;
    // The flag the first stage's cutscene sets, which lets the screen selector open.
    static constexpr std::uint32_t kSelectorFlag = 3;

    test_support::GameImage image{{}};
};

// A kind that answers only a shot, and how it shows its answer: the flag it sets, or (kNoFlag) its
// work's started byte, set once in its life.
constexpr std::uint32_t kNoFlag = 0;
struct Target {
    std::int16_t kind;
    std::uint32_t flag;
};
struct AttackCase {
    const char* name;
    std::int16_t area;
    std::vector<const game::SectionDefinition*> stage_sections;
    std::vector<Target> targets;
};

class WorldAttackCaseTest : public WorldAttackTest, public ::testing::WithParamInterface<AttackCase> {};

// The image's part set on, the player arrives in the case's area, where the kinds made ahead of
// the arrival stand in its aim; B starts the ground item-use state, whose attack frame fires the
// spinning shot, which strikes each: a hit point taken, and each kind's answer shown.
TEST_P(WorldAttackCaseTest, TheWornPartSetsShotStrikesTheKindsAheadOfTheArrival) {
    constexpr std::int32_t kGroundItemUse = 17;
    start(
        image.bytes(), kFromScreen,
        [this] {
            call().arg(0).call_at(game::section01::fn::velm_game_state_init);
            const velm_game_state state{mem};
            state.current_area_number = GetParam().area;
            state.current_item = test_support::GameImage::kWornPartSet;
        },
        GetParam().stage_sections);
    ASSERT_TRUE(run_to_world(50));
    const auto all_made = [this] {
        for (const Target& target : GetParam().targets) {
            if (live_object(target.kind) == 0) {
                return false;
            }
        }
        return true;
    };
    for (int tick = 0; (!all_made() || player_state() != player_state::kStanding) && tick < 200; ++tick) {
        step();
    }
    ASSERT_TRUE(all_made()) << "a kind never made";
    ASSERT_EQ(player_state(), player_state::kStanding);
    struct Watched {
        Target target;
        std::uint32_t work;
        std::int16_t hit_points;
    };
    std::vector<Watched> watched;
    for (const Target& target : GetParam().targets) {
        const velm_object_work work{mem, velm_object_record{mem, live_object(target.kind)}.work};
        watched.push_back({target, work.address(), work.hit_points});
        EXPECT_EQ(target.flag == kNoFlag ? work.first_call != 0 : flag_set(target.flag), false) << target.kind;
    }

    press(osemu::kContButtonB);
    EXPECT_EQ(player_state(), kGroundItemUse);
    bool shot = false;
    for (int tick = 0; tick < 60; ++tick) {
        step();
        shot = shot || shot_out();
    }
    EXPECT_TRUE(shot) << "no shot fired";
    for (const Watched& w : watched) {
        const velm_object_work work{mem, w.work};
        EXPECT_LT(work.hit_points, w.hit_points) << w.target.kind << " never struck";
        EXPECT_TRUE(w.target.flag == kNoFlag ? work.first_call != 0 : flag_set(w.target.flag))
            << w.target.kind << " never answered";
    }
}

const AttackCase kAttackCases[] = {
    {"Section19sTarget",
     124,
     {&velm_section04_definition(), &velm_section16_definition(), &velm_section19_definition()},
     {{505, 65}}},
    {"Section48sSwitches", 127, {&velm_section48_definition()}, {{552, 117}, {572, kNoFlag}, {573, kNoFlag}}},
};
INSTANTIATE_TEST_SUITE_P(Stages, WorldAttackCaseTest, ::testing::ValuesIn(kAttackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A new file in the first stage: its cutscene sets the flag that lets the screen selector open the
// part-set screen; START opens the selector, the stick down moves it to the part-set screen, A
// opens it with the image's worn part set under the cursor (its images the image's own items), A
// opens that part set's menu and A puts it on: once the put-on has run its course the screen closes, hands back to play, and the
// part set is the one the player wears.
TEST_F(WorldAttackTest, TheFirstStagesPlayerPutsThePartSetOnThroughThePartSetScreen) {
    constexpr std::int32_t kPartSetScreen = 2;
    start_new_file(image.bytes());
    ASSERT_TRUE(run_to_world(50));
    wait(60);
    ASSERT_TRUE(flag_set(kSelectorFlag));
    ASSERT_EQ(call().call_at(game::section00::fn::velm_fade_get_mode).s_v0(), -2);
    frame([this] { press(kStart); });
    ASSERT_NE(mem.s8(velm_screen_frame::kSelectorOpen), 0);
    frame([this] { push_stick(kStickDown); });
    EXPECT_EQ(mem.s8(velm_selector::kCursor), 1);
    frame([this] { press(kA); });
    ASSERT_EQ(world_mode(), kPartSetScreen);
    wait(60);
    expect_screen_images(velm_part_set_screen::kImageList, velm_part_set_screen::kImageCount,
                         velm_part_set_screen::kImageHandles);
    EXPECT_EQ(mem.u8(velm_part_set_screen::kPartSetAtCell +
                     static_cast<std::uint32_t>(mem.s8(velm_part_set_screen::kCursor))),
              test_support::GameImage::kWornPartSet);
    frame([this] { press(kA); });
    EXPECT_EQ(mem.u8(velm_part_set_screen::kSubState), velm_part_set_screen::kMenu);
    wait(5);
    frame([this] { press(kA); });
    EXPECT_EQ(mem.s16(velm_part_set_screen::kPutOnTimer), 0);
    wait(120);
    EXPECT_EQ(world_mode(), 0);
    EXPECT_EQ(velm_game_state{mem}.current_item, test_support::GameImage::kWornPartSet);
}

// A file in area 122, the selector's flag set, stands beside section 14's column base (kind 524,
// made at the arrival): START opens the selector on its first entry, the item screen, A opens it
// on the column's item (its images and the item's detail model the image's own items: an item past
// its ROM table reads another's bytes, and a model read past its block builds from whatever the
// heap holds next), the stick steps right and back, A opens the item's menu and A uses it.
// The screen closes and the use hands the base the scene in a frozen world: the base builds the
// column in one frame (a riser and four pieces, told to wait 25, 30, 35 and 40 frames) and stays
// built; the riser rises 770 and ends the scene, and the world runs again.
TEST_F(WorldAttackTest, TheItemScreensItemBuildsSection14sColumn) {
    constexpr std::int32_t kItemScreen = 1;
    constexpr std::int16_t kBase = 524;
    constexpr std::int16_t kRiser = 522;
    constexpr std::int16_t kPiece = 523;
    namespace item = velm_item_screen;
    start(image.bytes(), kFromScreen,
          [this] {
              call().arg(0).call_at(game::section01::fn::velm_game_state_init);
              velm_game_state{mem}.current_area_number = 122;
              call().arg(kSelectorFlag).call_at(game::section01::fn::velm_event_flag_set);
          },
          {&velm_section14_definition(), &velm_section18_definition(), &velm_section32_definition()});
    ASSERT_TRUE(run_to_world(50));
    for (int tick = 0; (live_object(kBase) == 0 || player_state() != player_state::kStanding) && tick < 200; ++tick) {
        wait(1);
    }
    ASSERT_NE(live_object(kBase), 0u) << "the column's base never made";
    const velm_object_record base{mem, live_object(kBase)};
    EXPECT_EQ(base.state, 1);
    const auto faded_in = [this] { return call().call_at(game::section00::fn::velm_fade_get_mode).s_v0() == -2; };
    for (int tick = 0; !faded_in() && tick < 120; ++tick) {
        wait(1);
    }
    ASSERT_TRUE(faded_in());
    const auto held_now = [this] {
        return call()
            .arg(test_support::GameImage::kColumnItem)
            .call_at(game::section01::fn::velm_item_count_get)
            .s_v0();
    };
    const std::int32_t held = held_now();
    ASSERT_GT(held, 0);

    frame([this] { press(kStart); });
    ASSERT_NE(mem.s8(velm_screen_frame::kSelectorOpen), 0);
    EXPECT_EQ(mem.s8(velm_selector::kCursor), 0);
    frame([this] { press(kA); });
    ASSERT_EQ(world_mode(), kItemScreen);
    wait(30);
    EXPECT_EQ(mem.s8(item::kPageState), item::kGrid);
    EXPECT_EQ(mem.s8(item::kCell), 0);
    EXPECT_EQ(mem.u8(item::kGridItems), test_support::GameImage::kColumnItem);
    // The screen's images and the column item's detail model are the image's own items.
    expect_screen_images(item::kImageList, item::kImageCount, item::kImageHandles);
    const velm_screen_model_row column_row{
        mem, item::kItemRecords + velm_screen_model_row::kSize * test_support::GameImage::kColumnItem};
    expect_model_holds(item::kDetailRecord, column_row.model);
    // A step right and back makes the detail model again, of item 1 and then of the column's.
    frame([this] { push_stick(kStickRight); });
    EXPECT_EQ(mem.s8(item::kCell), 1);
    wait(2);
    frame([this] { push_stick(kStickLeft); });
    EXPECT_EQ(mem.s8(item::kCell), 0);
    frame([this] { press(kA); });
    EXPECT_EQ(mem.s8(item::kPageState), item::kActions);
    wait(5);
    frame([this] { press(kA); });
    const velm_item_use use{mem};
    EXPECT_EQ(use.kind, test_support::GameImage::kColumnItem);
    EXPECT_EQ(use.target, base.address());

    for (int tick = 0; live_objects(kPiece).size() < 4 && tick < 60; ++tick) {
        wait(1);
    }
    EXPECT_EQ(world_mode(), 0);
    EXPECT_EQ(base.state, game::section14::kColumnBuilt);
    ASSERT_EQ(live_objects(kRiser).size(), 1u);
    const std::vector<std::uint32_t> pieces = live_objects(kPiece);
    ASSERT_EQ(pieces.size(), 4u);
    // Counter 8 of a piece's work: the frames it is to wait.
    constexpr std::uint32_t kFramesToWait = 8;
    std::vector<std::int16_t> waits;
    for (const std::uint32_t piece : pieces) {
        waits.push_back(velm_object_work{mem, velm_object_record{mem, piece}.work}.counter[kFramesToWait]);
    }
    std::sort(waits.begin(), waits.end());
    EXPECT_EQ(waits, (std::vector<std::int16_t>{25, 30, 35, 40}));
    const velm_object_record riser{mem, live_objects(kRiser).front()};
    const float start_height = riser.view_y;
    for (int tick = 0; use.done == 0 && tick < 60; ++tick) {
        wait(1);
    }
    EXPECT_NE(use.done, 0) << "the riser never ended the scene";
    wait(60);
    EXPECT_EQ(base.state, game::section14::kColumnBuilt);
    EXPECT_GT(riser.view_y, start_height + 700.0f);
    EXPECT_EQ(held_now(), held);
}

}  // namespace world_attack_test

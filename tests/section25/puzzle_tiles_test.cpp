// The tiles' animation: the slide sound's countdown, the opening's fly-out and scramble window,
// a slide's motion and progress, the winner's fly-in and hand-over with the reveal tiles, the end
// of a tile set at an object not in use, and the tags of the stores the recorder follows.
#include "game/section25/puzzle_tiles.h"

#include "game/section00/resource_manager.h"
#include "game/section25/addresses.h"
#include "game/section25/race_lifecycle.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace puzzle_tiles_test {

using namespace game::section25;
namespace s0 = game::section00;
using section25_test::Section25Test;
using test_support::MinigameHookEvent;

constexpr std::int32_t kPlayer = 3;
constexpr std::uint32_t kTileHomes = 0x801C6DC0;
using Position = std::array<float, 3>;

class TileAnimation : public Section25Test {
protected:
    TileAnimation() {
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            call(velm_s25_player_init, {static_cast<std::uint32_t>(n), 0});
        }
        for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
            // Homes and starting places distinct per tile and axis, exact after the steps.
            mem.set_f32(kTileHomes + 12 * k, 100.0f + 10.0f * static_cast<float>(k));
            mem.set_f32(kTileHomes + 12 * k + 4, -60.0f + 5.0f * static_cast<float>(k));
            mem.set_f32(kTileHomes + 12 * k + 8, 2.5f * static_cast<float>(k));
            const s0::objects::velm_object_record front = tile(k);
            front.state = 1;
            front.view_x = 10.0f + static_cast<float>(k);
            front.view_y = 20.0f + static_cast<float>(k);
            front.view_z = 30.0f + static_cast<float>(k);
            front.rotation_x = 15.0f;
            front.rotation_y = 3.0f * static_cast<float>(k);
            const s0::objects::velm_object_record back = reveal(k);
            back.state = 1;
            back.view_x = 410.0f + static_cast<float>(k);
            back.view_y = 420.0f + static_cast<float>(k);
            back.view_z = 30.0f + static_cast<float>(k);
        }
        set_random(kSeed);
    }
    s0::objects::velm_object_record tile(std::uint32_t k) const {
        return {mem, s0::objects::record(tile_slot(kPlayer, k))};
    }
    s0::objects::velm_object_record reveal(std::uint32_t k) const {
        return {mem, s0::objects::record(reveal_slot(kPlayer, k))};
    }
    static Position position_of(const s0::objects::velm_object_record& o) { return {o.view_x, o.view_y, o.view_z}; }
    void at_tick(std::int32_t phase, std::int16_t timer) const {
        mem.set_s32(kPhase, phase);
        mem.set_s16(kPhaseTimer, timer);
    }
    void update() { call(velm_s25_update_tiles, {kPlayer, player_address(kPlayer)}); }
    void update_reveal() { call(velm_s25_update_reveal_tiles, {kPlayer, player_address(kPlayer)}); }
};

TEST_F(TileAnimation, TheSlideSoundStartsWhenItsCountdownReachesOne) {
    at_tick(kPhasePlay, 3000);
    record(kPlayer).slide_sound = 5;
    std::vector<std::int32_t> heard;
    for (int tick = 0; tick < 6; ++tick) {
        clear_effect();
        update();
        heard.push_back(last_effect());
    }
    EXPECT_EQ(heard, (std::vector<std::int32_t>{-1, -1, -1, 286, -1, -1}));
    EXPECT_EQ(record(kPlayer).slide_sound, 0);
    record(kPlayer).slide_sound = 1;
    clear_effect();
    update();
    EXPECT_EQ(record(kPlayer).slide_sound, 0);
    EXPECT_EQ(last_effect(), -1);
}

TEST_F(TileAnimation, TheNinthTileFliesOutOverTimer109To86) {
    for (const std::int16_t timer : {std::int16_t{110}, std::int16_t{85}}) {
        at_tick(kPhaseScramble, timer);
        update();
    }
    EXPECT_EQ(position_of(tile(8)), (Position{18.0f, 28.0f, 38.0f}));
    for (std::int16_t timer = 109; timer >= 86; --timer) {
        at_tick(kPhaseScramble, timer);
        update();
    }
    EXPECT_EQ(position_of(tile(8)), (Position{18.0f - 192.0f, 28.0f + 192.0f, 38.0f + 240.0f}));
    EXPECT_EQ(tile(8).rotation_x, 15.0f);  // two whole turns
    EXPECT_EQ(position_of(tile(7)), (Position{17.0f, 27.0f, 37.0f}));
    // The scramble window starts below 85: the tick at 85 drew nothing, 84 moves tile 5 or 7.
    EXPECT_EQ(grid(kPlayer), solved());
    EXPECT_EQ(random_state(), kSeed);
    mem.set_s32(game_state::kLevel, game_state::kOwnScrambles);
    at_tick(kPhaseScramble, 84);
    update();
    EXPECT_EQ(record(kPlayer).stack_depth, 1);
}

TEST_F(TileAnimation, ASlidingTileMovesByItsStepsUntilTheTravelIsDone) {
    at_tick(kPhasePlay, 3000);
    record(kPlayer).last_moved = 4;
    record(kPlayer).slide_left = -50;
    record(kPlayer).slide_step_x = 10;
    record(kPlayer).slide_step_y = 0;
    for (int tick = 0; tick < 5; ++tick) {
        update();
    }
    EXPECT_EQ(position_of(tile(4)), (Position{14.0f + 50.0f, 24.0f, 34.0f}));
    EXPECT_EQ(record(kPlayer).slide_left, 0);
    EXPECT_EQ(record(kPlayer).slide_step_x, 0);
    update();
    EXPECT_EQ(position_of(tile(4)), (Position{64.0f, 24.0f, 34.0f}));
    // Along the rows the y step counts.
    record(kPlayer).slide_left = 50;
    record(kPlayer).slide_step_y = -10;
    update();
    EXPECT_EQ(position_of(tile(4)), (Position{64.0f, 14.0f, 34.0f}));
    EXPECT_EQ(record(kPlayer).slide_left, 40);
}

TEST_F(TileAnimation, TheWinnersNinthTileFliesInAndAllTilesAreHandedOver) {
    // The ninth tile left of its home (180, -20) and above it: each axis stops once it is home.
    tile(8).view_x = 164.0f;
    tile(8).view_y = -4.0f;
    at_tick(kPhaseResult, 59);
    update();
    EXPECT_EQ(position_of(tile(8)), (Position{172.0f, -12.0f, 28.0f}));
    EXPECT_EQ(tile(8).rotation_x, 60.0f);
    at_tick(kPhaseResult, 58);
    update();
    at_tick(kPhaseResult, 57);
    update();
    EXPECT_EQ(position_of(tile(8)), (Position{180.0f, -20.0f, 18.0f}));
    EXPECT_EQ(tile(8).rotation_x, 105.0f);
    at_tick(kPhaseResult, 19);
    update();
    update_reveal();
    for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
        const Position home{mem.f32(kTileHomes + 12 * k), mem.f32(kTileHomes + 12 * k + 4),
                            mem.f32(kTileHomes + 12 * k + 8)};
        EXPECT_EQ(position_of(reveal(k)), home) << k;
        if (k < 8) {
            EXPECT_EQ(position_of(tile(k)), (Position{410.0f + static_cast<float>(k), 420.0f + static_cast<float>(k),
                                                      30.0f + static_cast<float>(k)}))
                << k;
        }
    }
}

TEST_F(TileAnimation, LosersAndARaceWithoutWinnerKeepTheirTiles) {
    struct Result {
        const char* name;
        std::int16_t place;
        std::int16_t no_winner;
    };
    for (const Result& c : {Result{"second place", 1, 0}, Result{"no winner", 0, 1}}) {
        record(kPlayer).place = c.place;
        mem.set_s16(kNoWinner, c.no_winner);
        for (const std::int16_t timer : {std::int16_t{40}, std::int16_t{19}}) {
            at_tick(kPhaseResult, timer);
            update();
            update_reveal();
        }
        EXPECT_EQ(position_of(tile(8)), (Position{18.0f, 28.0f, 38.0f})) << c.name;
        EXPECT_EQ(position_of(reveal(2)), (Position{412.0f, 422.0f, 32.0f})) << c.name;
    }
}

TEST_F(TileAnimation, AnObjectNotInUseEndsTheTileSetAndTheSlidesProgress) {
    at_tick(kPhasePlay, 3000);
    tile(3).state = 0;
    record(kPlayer).last_moved = 5;
    record(kPlayer).slide_left = -50;
    record(kPlayer).slide_step_x = 10;
    update();
    EXPECT_EQ(position_of(tile(5)), (Position{15.0f, 25.0f, 35.0f}));
    EXPECT_EQ(record(kPlayer).slide_left, -50);
    reveal(0).state = 0;
    mem.set_s32(kPhase, kPhaseResult);
    mem.set_s16(kPhaseTimer, 19);
    update_reveal();
    EXPECT_EQ(position_of(reveal(1)), (Position{411.0f, 421.0f, 31.0f}));
}

TEST_F(TileAnimation, TheFollowedStoresCarryTheirTagsAndTheHandOverJumpNone) {
    const auto tags = [&](std::int32_t phase, std::int16_t timer) {
        at_tick(phase, timer);
        lockstep->clear_events();
        update();
        std::vector<std::pair<std::uint32_t, std::uint32_t>> tagged;
        for (const MinigameHookEvent& event : lockstep->events()) {
            if (event.kind == MinigameHookEvent::instruction && event.address >= site::kTileStoreRotationX &&
                event.address <= site::kTileStoreZ && (event.word >> 26) == 0x39) {
                tagged.emplace_back(event.address, event.tag);
            }
        }
        return std::vector<std::pair<std::uint32_t, std::uint32_t>>(tagged.begin(), tagged.begin() + 5);
    };
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> moving = {{site::kTileStoreRotationX, 2},
                                                                         {site::kTileStoreRotationY, 2},
                                                                         {site::kTileStoreX, 1},
                                                                         {site::kTileStoreY, 1},
                                                                         {site::kTileStoreZ, 1}};
    EXPECT_EQ(tags(kPhasePlay, 3000), moving);
    EXPECT_EQ(tags(kPhaseResult, 20), moving);
    record(kPlayer).place = 2;  // a loser's stores in the hand-over tick carry no tag all the same
    EXPECT_EQ(tags(kPhaseResult, 19),
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{site::kTileStoreRotationX, 2},
                                                                    {site::kTileStoreRotationY, 2},
                                                                    {site::kTileStoreX, 0},
                                                                    {site::kTileStoreY, 0},
                                                                    {site::kTileStoreZ, 1}}));
}

}  // namespace puzzle_tiles_test

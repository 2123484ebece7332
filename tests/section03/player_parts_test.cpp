// The player's parts, voice, reduced mode and health: the item models in part slots 1 and 2, the
// held model, the voice of the current character, and the health change with its lock, its
// limits and the health cheat.
#include "game/section03/player_parts.h"

#include "game/section00/functions.h"
#include "game/section00/sound_interface.h"
#include "player_fixture.h"
#include "runtime/native_hooks/cheats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace player_parts_test {

using namespace game::section03;
using section03_test::PlayerTest;
namespace globals = game::section03::velm_player_globals;
namespace fn0 = game::section00::fn;

constexpr std::int32_t kCharacter = 3;
constexpr std::uint32_t kHealth = game::section00::velm_game_state::kAddress + 0x0C + 2 * kCharacter;
constexpr std::uint32_t kMaximumHealthAddress =
    game::section01::velm_character_record::kTable + game::section01::velm_character_record::kSize * kCharacter + 0x18;

// The maximum the health cheat answers with.
constexpr std::uint32_t kCheatValue = 10;

class PlayerPartsTest : public PlayerTest {
protected:
    PlayerPartsTest() : PlayerTest(kCharacter) {}

    bool heap_model(std::uint32_t part) const { return (player().part_kind(part) & 0x7F) == 3; }
};

struct HealthCase {
    std::uint8_t health;
    std::int8_t maximum;
    std::int32_t change;
    bool locked;
    bool cheat;
    std::int8_t expected;
};

TEST_F(PlayerPartsTest, HealthChangesStayBetweenZeroAndTheMaximumUnlessLocked) {
    const HealthCase cases[] = {
        {3, 10, -5, false, false, 0},
        {3, 10, -3, false, false, 0},
        {3, 10, 4, false, false, 7},
        {10, 10, 1, false, false, 10},
        {9, 10, 1, false, false, 10},
        {5, 10, -2, true, false, 5},
        {5, 10, 3, true, true, 5},
        {2, 10, -1, false, true, 10},
        {7, 8, 0, false, true, 8},
        // A sum above 127 reads back as negative.
        {120, 127, 10, false, false, 0},
        {250, 10, 5, false, false, 0},
    };
    velm_native_cheat_health_result.install([](std::uint8_t*, guest_context* c) { c->r[reg::v0] = kCheatValue; });
    for (const HealthCase& c : cases) {
        if (!c.cheat) {
            velm_native_cheat_health_result.uninstall();
        } else {
            velm_native_cheat_health_result.install(
                [](std::uint8_t*, guest_context* c) { c->r[reg::v0] = kCheatValue; });
        }
        mem.set_u8(kHealth, c.health);
        mem.set_s8(kMaximumHealthAddress, c.maximum);
        game_state().health_lock = c.locked ? 1 : 0;
        call(velm_player_health_add, {static_cast<std::uint32_t>(c.change)});
        EXPECT_EQ(mem.s8(kHealth), c.expected) << int{c.health} << " + " << c.change;
    }
}

TEST_F(PlayerPartsTest, ThePartyCountSkipsMembersWithoutHealthOrMembership) {
    const std::uint8_t joined[6] = {1, 0, 1, 1, 0, 2};
    const std::uint8_t health[6] = {3, 5, 0, 1, 0, 4};
    for (std::uint32_t i = 0; i < 6; ++i) {
        game::section00::velm_game_state{mem}.joined(static_cast<std::int32_t>(i)) = joined[i];
        game::section00::velm_game_state{mem}.health(static_cast<std::int32_t>(i)) =
            static_cast<std::int8_t>(health[i]);
    }
    EXPECT_EQ(call(velm_party_count_alive).v0(), 3u);
}

TEST_F(PlayerPartsTest, ReducedModeShrinksThePlayerAndLowersItsHeadProbe) {
    for (const guest_func set : {velm_player_params_set_reduced, velm_player_set_reduced_mode}) {
        params().foot_offset = 9;
        call(set, {5});
        EXPECT_EQ(params().reduced, 1);
        EXPECT_EQ(params().head_height, 77);
        EXPECT_EQ(params().foot_offset, 0);
        EXPECT_EQ(params().scale, 0.6f);
        call(set, {0});
        EXPECT_EQ(params().reduced, 0);
        EXPECT_EQ(params().head_height, 129);
        EXPECT_EQ(params().scale, 1.0f);
    }
}

TEST_F(PlayerPartsTest, AVoiceIsTheCurrentCharactersSoundOnSlotZero) {
    for (std::uint32_t c = 0; c < 6; ++c) {
        for (std::uint32_t v = 0; v < 11; ++v) {
            mem.set_s16(kPlayerVoiceTable + 22 * c + 2 * v, static_cast<std::int16_t>(100 * c + v + 1));
        }
    }
    // Two effect channels are busy: the voice takes the third.
    for (std::uint32_t n = 0; n < 2; ++n) {
        const game::section00::velm_sound_slot busy{mem, game::section00::kEffectSlots + 8 * n};
        busy.handle = 1;
        busy.id = 900 + static_cast<std::int32_t>(n);
    }
    call(velm_player_play_voice, {6});
    EXPECT_EQ(game::section00::velm_sound_slot(mem, game::section00::kEffectSlots + 16).id, 307)
        << "character 3, voice 6";
    EXPECT_EQ(work().sound_channel[0], 2);
}

TEST_F(PlayerPartsTest, SettingAnAnimationRemembersItAndClearsTheLaunchLatch) {
    create_player();
    work().launch_latch = 1;
    call(velm_player_set_animation, {0});
    EXPECT_EQ(params().animation, 0);
    EXPECT_EQ(work().launch_latch, 0);
}

TEST_F(PlayerPartsTest, AnItemsModelsHangInPartSlotsOneAndTwoAndItemZeroRemovesThem) {
    create_player();
    const velm_player_item_parts item{mem, 4};
    item.first_model = kModelItem;
    item.second_model = kModelItem;
    call(velm_player_model_apply_parts, {kPlayerRecord, 4});
    EXPECT_TRUE(heap_model(1));
    EXPECT_TRUE(heap_model(2));
    EXPECT_EQ(mem.s16(player().list(1) + 2), static_cast<std::int16_t>(kModelAsset));
    EXPECT_EQ(mem.s16(player().list(1) + 4), static_cast<std::int16_t>(kModelAsset));

    call(velm_player_model_apply_parts, {kPlayerRecord, 0});
    EXPECT_FALSE(heap_model(1));
    EXPECT_FALSE(heap_model(2));
    EXPECT_EQ(mem.s16(player().list(1) + 2), -1);
    EXPECT_EQ(mem.s16(player().list(1) + 4), -1);
}

TEST_F(PlayerPartsTest, TheHeldModelIsRemovedOnlyWhenItIsThere) {
    create_player();
    call(velm_player_held_model_attach);
    EXPECT_TRUE(heap_model(kPlayerPartHeldItem));
    const std::uint8_t sprite_kind = player().part_kind(kPlayerPartSecondSprite);
    EXPECT_NE(sprite_kind, 0);
    call(velm_player_held_model_remove);
    EXPECT_FALSE(heap_model(kPlayerPartHeldItem));
    EXPECT_EQ(player().part_kind(kPlayerPartSecondSprite), 0);

    // Without the held model the second sprite keeps running.
    call(velm_player_held_model_attach);
    player().part_kind(kPlayerPartHeldItem) = 0;
    call(velm_player_held_model_remove);
    EXPECT_EQ(player().part_kind(kPlayerPartSecondSprite), sprite_kind);
}

}  // namespace player_parts_test

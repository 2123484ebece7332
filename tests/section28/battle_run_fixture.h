#pragma once
// Section 28's battle as the game plays it (test_support/minigame_run.h): game mode 10 with four
// computer players from one seed, the actors' resources, portraits, half icons, arena, bombs,
// shadows and blasts as bare cartridge items, and the section data the set-up and the object pass
// read (the actor's resource description, the characters' offsets, the actor's sprite script and
// the flying kinds' routines) planted in the overlay before the cartridge is written.

#include "../section00/trig_constants.h"
#include "game/section00/addresses.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section28/addresses.h"
#include "game/section28/flying_objects.h"
#include "game/section_definitions.h"
#include "test_support/minigame_run.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace section28_test {

namespace battle_run {
using namespace game::section28;
namespace s0 = game::section00;

constexpr std::uint32_t kBattleMode = 10;
// From this seed one actor is left with hit points after the fewest play ticks of the seeds tried.
constexpr std::uint16_t kSeed = 103;
constexpr std::array<std::int32_t, kPlayerCount> kCharacters = {2, 0, 4, 5};

// The actor's resource description: a model, the seven animations of actions 0..6, four sprite
// images and one more, each run ended by -1, moved by 20 per character.
constexpr std::int16_t kModelId = 100;
constexpr std::int16_t kFirstAnimationId = 101;
constexpr std::int16_t kDescription[] = {kModelId, -1,  101, 102, 103, 104, 105, 106, 107,
                                         -1,       108, 109, 110, 111, -1,  112, -1};
constexpr std::int16_t kCharacterOffset = 20;
// The animations' lengths by action, 3 frames a tick: idle, run, throw (released on its sixth
// tick, over after its eleventh), hit, knocked out (held once past 234), unused and first place.
constexpr float kAnimationLengths[] = {60.0f, 24.0f, 33.0f, 30.0f, 240.0f, 30.0f, 45.0f};
// The items the set-up and the flying objects load besides the actors': the portraits from
// 2727 + 7 c, the half icons, the shadow, the arena, the bomb's two and the blast's three.
constexpr std::uint32_t kFirstPortrait = 2727;
constexpr std::uint32_t kPortraitStride = 7;
constexpr std::uint32_t kPortraitItems = 5;
constexpr std::uint32_t kFixedItems[] = {2565, 2566, 775, 2965, 0x212, 0x213, 0x214, 0x215, 0x216};
// The framework's pictures its message and timer set-ups load: the large digit strips, the
// messages, the label, the character names with their suffix, the still banner's label and the
// banner's icons; its banner tables, empty here, name item 0.
constexpr std::uint32_t kFrameworkItems[] = {0,    2687, 2688, 2695, 2696, 2697, 2698, 2699, 2700, 2701,
                                             2702, 2703, 2704, 2705, 2706, 2707, 2723, 2724, 2725, 2726};
// The section data the update reads, as the cartridge gives it (made up here, each kind its own):
// the actor's four sprite scripts (set-up, knocked out, first place, lower place), all showing
// images 0 and 1 for 5 ticks each from one frame list; the launch offsets, a
// row per character; each player's square factors, which turn a push to the square's edge
// towards the player's own corner; the degree-to-radian factors of the flight, the actor's
// heading, the computer's heading probe and its stick; the blast's target scale, growth, fade
// threshold, fade rate and end.
constexpr std::uint32_t kSpriteScripts[] = {kActorSpriteScript, 0x801C8620, 0x801C862C, 0x801C8638};
constexpr std::uint32_t kLaunchOffsets = 0x801C85C0;
constexpr std::int16_t kLaunchOffsetRows[6][3] = {{0, 40, 10}, {2, 42, 12},  {-3, 38, 14},
                                                  {4, 44, 8},  {-1, 41, 11}, {3, 39, 9}};
constexpr std::uint32_t kSquareFactors = 0x801C864C;
constexpr std::uint32_t kRadianFactors[] = {0x801C8748, 0x801C8790, 0x801C8798, 0x801C87E8};
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr std::uint32_t kBlastScales = 0x801C8750;
constexpr double kBlastScaleValues[] = {2.0, 0.25, 1.5, 0.25, 0.1};

// What a battle leaves besides what every game does: each player's hit points, knock-out,
// knock-out time and rank and the draw flag.
struct BattleResult : test_support::MinigameGame {
    std::vector<std::int16_t> hit_points;
    std::vector<std::int16_t> knocked_out;
    std::vector<std::int16_t> knock_out_times;
    std::vector<std::int16_t> ranks;
    std::int16_t draw_flag = 0;
    // The flying objects live after each tick.
    std::vector<int> flying;
    // Every call to the sound entry points, from the entry to the hand-back.
    std::vector<test_support::TickSound> sounds;
};

class BattleRun : public test_support::MinigameRun {
public:
    static constexpr int kTickLimit = 2200;
    static constexpr std::uint32_t kRecordSize = 204;

    BattleRun() : MinigameRun(velm_section28_definition(), kBattleMode) {
        seat_computers(kCharacters);
        seed(kSeed);
        // Section 0's data the boot brings in: the sine's and cosine's constants and the angle
        // routines' radians-to-degrees divisor.
        section00_test::plant_trig_constants(mem);
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
        for (std::uint32_t n = 0; n < std::size(kDescription); ++n) {
            mem.set_s16(kActorResources + 2 * n, kDescription[n]);
        }
        for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
            mem.set_s16(kCharacterResourceOffsets + 2 * c, static_cast<std::int16_t>(kCharacterOffset * c));
        }
        for (const std::int32_t c : kCharacters) {
            const std::int16_t offset = static_cast<std::int16_t>(kCharacterOffset * c);
            for (const std::int16_t id : kDescription) {
                const bool animation = id >= kFirstAnimationId && id < kFirstAnimationId + 7;
                if (id >= 0 && !animation) {
                    plant_image_item(static_cast<std::uint32_t>(id + offset));
                }
            }
            for (std::uint32_t k = 0; k < kPortraitItems; ++k) {
                plant_image_item(kFirstPortrait + kPortraitStride * static_cast<std::uint32_t>(c) + k);
            }
        }
        for (const std::uint32_t item : kFixedItems) {
            plant_image_item(item);
        }
        for (const std::uint32_t item : kFrameworkItems) {
            plant_image_item(item);
        }
        for (const std::int32_t c : kCharacters) {
            for (std::uint32_t action = 0; action < std::size(kAnimationLengths); ++action) {
                const auto id = static_cast<std::uint32_t>(kFirstAnimationId + kCharacterOffset * c) + action;
                plant_item(id, animation_block(kAnimationLengths[action]));
            }
        }
        mem.set_u32(kKindRoutines + 0, fn::velm_s28_bomb_update);
        mem.set_u32(kKindRoutines + 4, fn::velm_s28_blast_update);
        mem.set_u32(kKindRoutines + 8, fn::velm_s28_bomb_shadow_update);
        test_support::plant_sprite_scripts(mem, {std::begin(kSpriteScripts), std::end(kSpriteScripts)},
                                           {{0, 5}, {1, 5}});
        for (std::uint32_t row = 0; row < std::size(kLaunchOffsetRows); ++row) {
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                mem.set_s16(kLaunchOffsets + 6 * row + 2 * axis, kLaunchOffsetRows[row][axis]);
            }
        }
        // Players 0 and 2 stand at negative x, 0 and 1 at negative z.
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            const float x = p % 2 == 0 ? -1.0f : 1.0f;
            const float z = p < 2 ? -1.0f : 1.0f;
            const float factors[4] = {x, x, z, z};
            for (std::uint32_t k = 0; k < 4; ++k) {
                mem.set_f32(kSquareFactors + 16 * p + 4 * k, factors[k]);
            }
        }
        for (const std::uint32_t at : kRadianFactors) {
            plant_factor_double(at, kRadiansPerDegree);
        }
        for (std::uint32_t k = 0; k < std::size(kBlastScaleValues); ++k) {
            mem.set_f64(kBlastScales + 8 * k, kBlastScaleValues[k]);
        }
    }

    // An animation block of one channel that moves no node, of `length` frames: the header, one
    // node's rest pose (all 0, as the bare model's) and the channel.
    static std::vector<std::uint8_t> animation_block(float length) {
        constexpr std::uint32_t kNodeTable = 0x30;
        constexpr std::uint32_t kChannel = kNodeTable + 48;
        constexpr std::uint32_t kSize = kChannel + 28;
        std::vector<std::uint8_t> block(kSize, 0);
        const auto put = [&](std::uint32_t at, std::uint32_t value, std::uint32_t bytes) {
            for (std::uint32_t k = 0; k < bytes; ++k) {
                block[at + k] = static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - k)));
            }
        };
        put(0x14, kNodeTable, 4);
        put(0x1A, 1, 2);
        put(0x1C, kChannel, 4);
        put(0x24, kChannel, 4);
        put(kChannel + 4, std::bit_cast<std::uint32_t>(length), 4);
        return block;
    }

    static std::uint32_t record(std::uint32_t n) { return s0::objects::kArray + kRecordSize * n; }
    velm_s28_object_work work(std::uint32_t p) const {
        return {mem, mem.u32(record(p) + s0::objects::velm_object_record::kWork)};
    }
    velm_s28_player_state player(std::uint32_t p) const { return {mem, player_state_address(p)}; }
    int flying_live() const {
        int live = 0;
        for (std::uint32_t n = kFirstFlyingRecord; n <= kLastFlyingRecord; ++n) {
            live += mem.u32(record(n) + s0::objects::velm_object_record::kState) != 0 ? 1 : 0;
        }
        return live;
    }

    // The battle to its hand-back; after each tick of `redraw_after` (counted from the first update
    // tick) it draws one more frame.
    BattleResult battle(const std::vector<std::size_t>& redraw_after = {}) {
        hear_sounds();
        start();
        BattleResult result;
        play_game(
            result, kTickLimit, [this] { return mem.s32(kPhase); }, redraw_after,
            [&] {
                result.flying.push_back(flying_live());
                // The actors' work blocks live until the mode switch resets the scene.
                if (mem.s32(kPhase) <= kPhaseLeave) {
                    result.hit_points.clear();
                    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
                        result.hit_points.push_back(work(p).hit_points);
                    }
                }
            });
        for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
            result.knocked_out.push_back(player(p).knocked_out);
            result.knock_out_times.push_back(player(p).knock_out_time);
            result.ranks.push_back(player(p).result_rank);
        }
        result.draw_flag = mem.s16(kDrawFlag);
        result.sounds = sounds_heard();
        return result;
    }

protected:
    // A second battle inside a test is a fixture of its own, which needs a body; a TEST_F's
    // replaces it.
    void TestBody() override {}
};

}  // namespace battle_run
}  // namespace section28_test

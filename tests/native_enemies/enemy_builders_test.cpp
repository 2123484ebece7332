#include "enemy_fixture.h"

#include "native/enemies/enemy_builders.h"

#include <bit>

namespace enemy_builders_test {

using namespace enemy_test;

constexpr std::uint32_t kConstant = 0x80250000;
constexpr std::uint32_t kCounter = 0x80300034;

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class EnemyBuilders : public EnemyFixture {
protected:
    void set_double(std::uint32_t address, double value) const { ram.mem().set_f64(address, value); }
};

TEST_F(EnemyBuilders, GameDoublesKeepTheirHighWordFirst) {
    ram.write_words(kConstant, {0x3FF00000, 0x00000001});
    EXPECT_EQ(std::bit_cast<std::uint64_t>(native_enemy_game_double(ram.rdram(), kConstant)), 0x3FF0000000000001u);
}

TEST_F(EnemyBuilders, CounterWavesStartWhereTheCounterStoodBeforeItsStep) {
    set_double(kConstant, 0.5);
    ram.mem().set_s16(kCounter, 30);
    const Equation wave =
        native_enemy_counter_wave(ram.rdram(), kCounter, 10.0, 2.0, 5.0, kConstant, 3.0, 1.0, 20, 0x80300050, 7.0f);
    EXPECT_EQ(wave.phase, 45.0);
    EXPECT_EQ(wave.rate, 20.0);
    EXPECT_EQ(wave.scale, 0.5);
    // 3·sin(0.5·45) + 1 in single precision.
    EXPECT_EQ(bits(wave.start), 0xBEEC4CD0u);
    EXPECT_EQ(bits(wave.evaluate(1.0)), bits(7.0f));
    const Equation plain =
        native_enemy_counter_wave_plain(ram.rdram(), kCounter, 10.0, kConstant, 3.0, 1.0, 21, 0x80300050, 7.0f);
    EXPECT_EQ(plain.phase, 20.0);
    EXPECT_EQ(plain.rate, 10.0);
    EXPECT_EQ(plain.kind, 21u);
}

// The tracker confirms a step only against what it saw of the enemy the tick before.
TEST_F(EnemyBuilders, TrackedWavesFreezeAnUnconfirmedStep) {
    set_double(kConstant, 0.5);
    const EnemyActorIdentity enemy{object_address(40), 0x80300000, 0x80340000, 0x80230000, 0x12FD90, 7, 264};
    ram.mem().set_s16(kCounter, 20);
    Equation wave = native_enemy_tracked_counter_wave(ram.rdram(), enemy, kCounter, 20.0, kConstant, 3.0, 1.0, 20,
                                                      0x80300050, 7.0f);
    EXPECT_EQ(wave.rate, 20.0);
    EXPECT_EQ(wave.phase, 0.0);
    ram.mem().set_s16(kCounter, 50);
    wave = native_enemy_tracked_counter_wave(ram.rdram(), enemy, kCounter, 20.0, kConstant, 3.0, 1.0, 20, 0x80300050,
                                             7.0f);
    EXPECT_EQ(wave.rate, 0.0);
    EXPECT_EQ(wave.phase, 50.0);
}

TEST_F(EnemyBuilders, SwingWaves) {
    set_double(0x80221AD0, 0.25);
    set_double(0x802219E8, 0.125);
    ram.mem().set_s16(0x80300000 + 0x3C, 26);
    const Equation opening = native_enemy_swing_wave(ram.rdram(), 0x80300000, 0x80221AD0, false, 0x80300060, 1.0f);
    EXPECT_EQ(opening.kind, 5u);
    EXPECT_EQ(opening.phase, 22.0);
    EXPECT_EQ(opening.scale, 0.25);
    EXPECT_EQ(bits(opening.start), 0x424CAA33u);  // -30·sin(0.25·22) + 30
    const Equation closing = native_enemy_swing_wave(ram.rdram(), 0x80300000, 0x802219E8, true, 0x80300060, 1.0f);
    EXPECT_EQ(closing.scale, 0.125);
    EXPECT_EQ(bits(closing.start), 0x420965E1u);  // 90·sin(0.125·22)
    EXPECT_EQ(closing.amplitude2, 90.0);
    EXPECT_EQ(closing.bias2, 90.0);
}

TEST_F(EnemyBuilders, TriangleAndHeadingCopy) {
    set_double(0x802228B8, 0.5);
    EXPECT_EQ(native_enemy_triangle_24_48(ram.rdram(), 30.0, 0x802228B8), 3.0);
    EXPECT_EQ(native_enemy_triangle_24_48(ram.rdram(), 44.0, 0x802228B8), 2.0);
    Equation heading = native_enemy_constant_equation(0x80300004, 12.0f);
    heading.kind = 19;
    heading.rate = 3.0;
    ram.mem().set_f32(0x80300004, 12.0f);
    native_enemy_record_equation(heading);
    const Equation copy = native_enemy_heading_copy(ram.rdram(), 0x80300000, 0x80300070, 15.0f);
    EXPECT_EQ(copy.kind, 19u);
    EXPECT_EQ(copy.rate, 3.0);
    EXPECT_EQ(copy.address, 0x80300070);
    EXPECT_EQ(copy.end, 15.0f);
}

TEST_F(EnemyBuilders, FollowingAnotherEnemysPosition) {
    const std::uint32_t other = object_address(45);
    ram.mem().set_f32(other + 0xA0, 6.0f);
    const EnemyActorIdentity identity{other, 0x80302D00, 0x80342D00, 0x8022DC90, 0x12FD90, 55, 264};
    Equation plain = native_enemy_axis_follow_equation(ram.rdram(), identity, other, 1);
    EXPECT_EQ(plain.kind, 18u);
    EXPECT_EQ(plain.start, 6.0f);
    Period& followed = native_enemy_stores().periods[15].emplace();
    followed.identity = identity;
    followed.output_position = {0.0f, 2.0f, 0.0f};
    followed.end_velocity = {0.0f, 4.0f, 0.0f};
    followed.end_position = {0.0f, 6.0f, 0.0f};
    const Equation follow = native_enemy_axis_follow_equation(ram.rdram(), identity, other, 1);
    EXPECT_EQ(follow.kind, 17u);
    EXPECT_EQ(follow.selector, 1);
    EXPECT_EQ(follow.start, 2.0f);
    EXPECT_EQ(follow.evaluate(0.5), 4.0f);
    // A position the game changed since is no longer the followed motion.
    ram.mem().set_f32(other + 0xA0, 6.5f);
    EXPECT_EQ(native_enemy_axis_follow_equation(ram.rdram(), identity, other, 1).kind, 18u);
}

}  // namespace enemy_builders_test

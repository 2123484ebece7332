// The velocity record of a recorded routine: which component the game's velocity routines make from
// which words, the samples of section 15's kind 335, the y offsets of kinds 336 to 338, and the
// latched fall that the axis evaluation follows.
#include "recorded_enemy_fixture.h"

#include "native/enemies/enemy_velocity_record.h"

#include <bit>

namespace enemy_velocity_record_test {

using namespace enemy_test;

constexpr std::uint32_t kFromHeadingX = 0x801E7F88;
constexpr std::uint32_t kFromPitchY = 0x801E8004;
constexpr std::uint32_t kBothX = 0x801E8074;
const EnemyKindRoutines kKind335{kSection15, 335, 0, 0x8021E240, 0x8021E300};
const EnemyKindRoutines kKind336{kSection15, 336, 0, 0x8021E994, 0x8021EA00};

class EnemyVelocityRecordTest : public RecordedEnemyFixture {
protected:
    // The velocity routines are handed the work block in s0.
    void record_for(const EnemyKindRoutines& routines) {
        RecordedEnemyFixture::record_for(routines);
        ctx_.r[16] = work_;
    }

    void site(std::uint32_t pc, float f0) {
        guest_set_fpr_s(&ctx_, 0, f0);
        const EnemyRecordingScope recording(object_);
        native_enemy_record_velocity(ram.rdram(), &ctx_, pc);
    }

    const std::optional<EnemyVelocityRecord>& record() const { return native_enemy_stores().velocity_record; }
};

TEST_F(EnemyVelocityRecordTest, EachSiteRecordsItsComponentFromItsWords) {
    record_for(kKind264);
    const GuestMemory mem = ram.mem();
    mem.set_f32(work_ + 0x00, 3.0f);
    mem.set_f32(work_ + 0x04, 30.0f);
    mem.set_f32(work_ + 0x08, 1.25f);
    mem.set_f32(work_ + 0x0C, 5.0f);
    mem.set_f64(0x80211590, 0.25);
    Equation speed = native_enemy_constant_equation(static_cast<std::int32_t>(work_), 3.0f);
    native_enemy_record_equation(speed);

    site(kFromHeadingX, 0.5f);
    ASSERT_TRUE(record().has_value());
    EXPECT_EQ(record()->calls[0], 1u);
    EXPECT_EQ(record()->velocity_value[0], 1.5f) << "speed 3 x scale 1 x 0.5";
    EXPECT_EQ(record()->angle_constant[0], 0.25);
    EXPECT_EQ(record()->heading[0], 30.0f);
    EXPECT_TRUE(record()->speed_equations[0].has_value());
    EXPECT_FALSE(record()->heading_equations[0].has_value()) << "the heading was not stored in the run";

    guest_set_fpr_s(&ctx_, 20, 2.0f);
    site(kFromPitchY, 0.75f);
    EXPECT_EQ(record()->speed_offset[1], 8u);
    EXPECT_EQ(record()->speed[1], 1.25f);
    EXPECT_EQ(record()->velocity_value[1], 2.0f) << "f20 at the vertical routine";
    EXPECT_EQ(record()->vertical[1], 1u);

    site(kBothX, 0.5f);
    EXPECT_EQ(record()->calls[0], 2u);
    EXPECT_EQ(record()->scale[0], 0.0f) << "no factor site was met yet";
    EXPECT_EQ(record()->velocity_value[0], 1.0f) << "f20 x f0, whatever the scale";
    EXPECT_EQ(record()->three_dimensional[0], 1u);
    EXPECT_TRUE(record()->samples[0].empty()) << "only kind 335 keeps samples";
}

TEST_F(EnemyVelocityRecordTest, ACallForAnotherWorkBlockChangesNothing) {
    record_for(kKind264);
    ctx_.r[16] = work_ + 0x100;
    site(kFromHeadingX, 0.5f);
    EXPECT_FALSE(record().has_value());
}

TEST_F(EnemyVelocityRecordTest, Kind335KeepsASampleOfEachCall) {
    record_for(kKind335);
    ram.mem().set_f32(work_, 3.0f);
    site(kFromHeadingX, 0.5f);
    ram.mem().set_f32(work_, 4.0f);
    site(kFromHeadingX, 0.25f);
    ASSERT_EQ(record()->samples[0].size(), 2u);
    EXPECT_EQ(record()->samples[0][0].velocity_value, 1.5f);
    EXPECT_EQ(record()->samples[0][1].velocity_value, 1.0f);
    EXPECT_EQ(record()->samples[0][1].speed, 4.0);
}

TEST_F(EnemyVelocityRecordTest, KindsOf336To338AddWhatTheGameAddsToTheYVelocity) {
    record_for(kKind336);
    guest_set_fpr_s(&ctx_, 20, 2.0f);
    site(kFromPitchY, 1.0f);
    ram.mem().set_f32(work_ + 0x14, 2.0f);
    guest_set_fpr_s(&ctx_, 0, 2.75f);
    {
        const EnemyRecordingScope recording(object_);
        native_enemy_equation_hook(ram.rdram(), &ctx_, 0x80221344);
    }
    EXPECT_EQ(record()->velocity_offset[1], 0.75);
    EXPECT_TRUE(native_enemy_stores().recording.empty());
    ram.mem().set_f32(work_ + 0x14, 9.0f);
    {
        const EnemyRecordingScope recording(object_);
        native_enemy_equation_hook(ram.rdram(), &ctx_, 0x80221344);
    }
    EXPECT_EQ(record()->velocity_offset[1], 0.75) << "the word no longer holds what the record made";
}

TEST_F(EnemyVelocityRecordTest, ALatchedFallMovesByTheKinematicStepAndCountsFromTheTerminalSpeed) {
    struct Case {
        const char* what;
        float before;
        float after;
        float at_half;
        float speed_at_half;
    };
    // From the height 20, half a tick of v + a·u speed: 0.5·a·u(1 - u) + (v + a·u)·u.
    const Case cases[] = {
        {"-2 to -4", -2.0f, -4.0f, 18.25f, -3.0f},
        {"-60 to the terminal -48 counts from -48", -60.0f, -48.0f, -4.0f, -48.0f},
        {"NaN to the terminal -48 too", std::bit_cast<float>(0x7FC00000u), -48.0f, -4.0f, -48.0f},
        {"-50 to -49 is no terminal fall", -50.0f, -49.0f, -4.625f, -49.5f},
    };
    for (const Case& c : cases) {
        Period r;
        r.output_position = {0.0f, 20.0f, 0.0f};
        r.end_velocity = {0.0f, c.after, 0.0f};
        r.end_position = {0.0f, 20.0f + c.after, 0.0f};
        r.vertical_speed_latch = {
            1, 2, std::bit_cast<std::uint32_t>(c.before), std::bit_cast<std::uint32_t>(c.after), 1, 0, true};
        r.vertical_speed_latch_valid = true;
        const AxisValue half = native_enemy_axis_value(r, 0.5, 1);
        EXPECT_EQ(half.position, c.at_half) << c.what;
        EXPECT_EQ(half.velocity, c.speed_at_half) << c.what;
        r.vertical_speed_latch.result = 1;
        EXPECT_EQ(native_enemy_axis_value(r, 0.5, 1).position, 20.0f + c.after * 0.5f) << c.what << ": landed";
    }
}

// A record of an enemy at x 10 whose x velocity the heading routine made from a speed of 4 and a
// heading of 90 degrees.
Period heading_flight() {
    Period r;
    r.identity.work = 0x80300000;
    r.output_position = {10.0f, 0.0f, 0.0f};
    r.end_velocity = {4.0f, 0.0f, 0.0f};
    r.end_position = {14.0f, 0.0f, 0.0f};
    EnemyVelocityRecord v;
    v.work = r.identity.work;
    v.calls[0] = 1;
    v.trigonometric_value[0] = 1.0f;
    v.speed[0] = 4.0f;
    v.velocity_value[0] = 4.0f;
    v.heading[0] = 90.0f;
    v.angle_constant[0] = 0.017453292519943295;
    r.velocity_record = v;
    return r;
}

TEST(EnemyVelocityAxis, AComponentMadeTwiceInTheTickKeepsThePlainStep) {
    Period r = heading_flight();
    Equation turn;
    turn.address = static_cast<std::int32_t>(r.identity.work + 4);
    turn.kind = 19;
    turn.end = 90.0f;
    turn.rate = 90.0;
    r.velocity_record->heading_equations[0] = turn;
    // Im of 4·e^{iπ/2}(1 − e^{iπ/8})/(1 − e^{iπ/2}), the turning sum continued to a quarter tick.
    EXPECT_EQ(native_enemy_axis_value(r, 0.25, 0).position, 10.917608261108398f) << "turning from 0 to 90";
    EXPECT_EQ(native_enemy_axis_value(r, 0.25, 0).velocity, 1.5307337045669556f) << "4 sin 22.5";
    r.velocity_record->calls[0] = 2;
    EXPECT_EQ(native_enemy_axis_value(r, 0.25, 0).position, 11.0f) << "10 + 4 x 0.25 by the plain step";
    EXPECT_EQ(native_enemy_axis_value(r, 0.25, 0).velocity, 4.0f);
    r.velocity_record->calls[0] = 1;
    r.velocity_record->work = 0x80300100;
    EXPECT_EQ(native_enemy_axis_value(r, 0.25, 0).velocity, 4.0f) << "another enemy's record";
}

TEST(EnemyVelocityAxis, ASpeedLineUnderAConstantHeadingIsTheKinematicStep) {
    Period r = heading_flight();
    r.velocity_record->trigonometric_value[0] = 0.5f;
    r.velocity_record->velocity_value[0] = 2.0f;
    r.end_velocity[0] = 2.0f;
    Equation speed;
    speed.address = static_cast<std::int32_t>(r.identity.work);
    speed.kind = 18;
    speed.start = 2.0f;
    speed.end = 4.0f;
    speed.rate = 2.0;
    r.velocity_record->speed_equations[0] = speed;
    // From the component 2·0.5 = 1 to 2: 0.5·1·0.25 + 1.5·0.5.
    const AxisValue half = native_enemy_axis_value(r, 0.5, 0);
    EXPECT_EQ(half.position, 10.875f);
    EXPECT_EQ(half.velocity, 1.5f);
}

}  // namespace enemy_velocity_record_test

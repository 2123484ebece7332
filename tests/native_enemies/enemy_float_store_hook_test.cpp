// The float-store hook while a routine is being recorded: which family a store takes by the
// enemy's section, kind and site, the terms it records, and the stores it leaves unreviewed.
#include "recorded_enemy_fixture.h"

#include "native/enemies/enemy_store_sites.h"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace enemy_float_store_hook_test {

using namespace enemy_test;

constexpr std::uint32_t kSection4 = 0xCEC60;
constexpr std::uint32_t kSection7 = 0xEDDB0;
constexpr std::uint32_t kSection34 = 0xF8A40;
const EnemyKindRoutines kKind300{kSection17, 300, 0, 0x8023E220, 0x8023E300};
const EnemyKindRoutines kKind311{kSection7, 311, 0, 0x8021E600, 0x8021E700};
const EnemyKindRoutines kKind257{kSection3, 257, 0, 0x801E53D0, 0x801E5400};
const EnemyKindRoutines kKind297{kSection4, 297, 0, 0x8021E29C, 0x8021E300};
const EnemyKindRoutines kKind272{kSection5, 272, 0, 0x8022E52C, 0x8022E600};
const EnemyKindRoutines kKind132{kSection3, 132, 0x801E5100, 0x801E5598, 0x801E5200};
const EnemyKindRoutines kKind410{kSection34, 410, 0, 0x8021E814, 0x8021E900};
// Section 17's turn of the heading (work +4) from f0, and section 3's swell row of the scale x.
constexpr std::uint32_t kHeadingTurnSite = 0x8023F27C;
constexpr std::uint32_t kLibraryYawSite = 0x801E9654;
constexpr std::uint32_t kSwellScaleSite = 0x801E56BC;
constexpr std::uint32_t kRiseSpeedSite = 0x802271FC;
constexpr std::uint32_t kSection34RiseStep = 0x802295A8;

using EnemyFloatStoreHook = RecordedEnemyFixture;

TEST_F(EnemyFloatStoreHook, ADescriptorTurnGoesTheShorterWay) {
    record_for(kKind300);
    ram.mem().set_f32(work_ + 4, 350.0f);
    store(kHeadingTurnSite, 10.0f);
    ASSERT_EQ(recorded().size(), 1u);
    const Equation& e = recorded()[0];
    EXPECT_EQ(e.address, static_cast<std::int32_t>(work_ + 4));
    EXPECT_EQ(e.kind, 19u);
    EXPECT_EQ(e.start, 350.0f);
    EXPECT_EQ(e.end, 10.0f);
    EXPECT_EQ(e.rate, 20.0);
    EXPECT_EQ(e.evaluate(0.5), 0.0f) << "halfway the turn crosses 360 and wraps";
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
}

TEST_F(EnemyFloatStoreHook, NothingIsRecordedOutsideARecording) {
    record_for(kKind300);
    guest_set_fpr_s(&ctx_, 0, 10.0f);
    native_enemy_equation_hook(ram.rdram(), &ctx_, kHeadingTurnSite);
    native_enemy_equation_hook(ram.rdram(), &ctx_, 0x80200000);
    EXPECT_TRUE(recorded().empty());
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
}

TEST_F(EnemyFloatStoreHook, ANonFiniteDescriptorTermIsAnInvalidEquation) {
    record_for(kKind300);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        try {
            store(kHeadingTurnSite, bad);
            ADD_FAILURE() << "no throw for " << bad;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Invalid enemy equation");
        }
        EXPECT_FALSE(native_enemy_evaluation_active());
    }
    EXPECT_TRUE(recorded().empty());
}

TEST_F(EnemyFloatStoreHook, AnUncoveredStoreIsNotedWithTheMessageOfItsEnemy) {
    struct Case {
        const EnemyKindRoutines& enemy;
        std::uint32_t pc;
        const char* message;
    };
    const Case cases[] = {
        {kKind311, kLibraryYawSite, "Unreviewed Native Zimbre mathematical store"},
        {kKind257, kLibraryYawSite, "Unreviewed Native enemy mathematical store"},
        {kKind297, 0x8021D85C, "Unreviewed Native Tolloth mathematical store"},
        {kKind272, 0x8022E600, "Unreviewed Native Vekkel mathematical store"},
        // Section 17's row is no row of section 5: the pc alone does not choose the row.
        {kKind264, kHeadingTurnSite, "Unreviewed Native enemy mathematical store"},
    };
    for (const Case& c : cases) {
        record_for(c.enemy);
        store(c.pc, 1.0f);
        EXPECT_EQ(native_enemy_stores().unreviewed_store, c.message) << c.enemy.kind;
        EXPECT_TRUE(recorded().empty()) << c.enemy.kind;
    }
}

// Section 4's slowings that its own kinds share with kinds 297 to 299, and its look-around turn:
// a term for kind 266, the Tolloth message for kind 297, at the same pcs.
TEST_F(EnemyFloatStoreHook, Section4sOwnStepsAreTermsForItsKindsAndNotForTolloth) {
    const EnemyKindRoutines kind266{kSection4, 266, 0, 0x8021F8D8, 0x8021F500};
    struct Case {
        std::uint32_t pc;
        std::uint32_t offset;
        std::uint32_t kind;
        float start;
        float stored;
        double rate;
    };
    const Case cases[] = {
        {0x8021D85C, 0, 18, 7.0f, 6.0f, -1.0},
        {0x8021DC9C, 0, 18, 3.5f, 2.5f, -1.0},
        {0x802235B4, 4, 19, 355.0f, 5.0f, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        record_for(kind266);
        ram.mem().set_f32(work_ + c.offset, c.start);
        store(c.pc, c.stored);
        ASSERT_EQ(recorded().size(), 1u);
        EXPECT_EQ(recorded()[0].address, static_cast<std::int32_t>(work_ + c.offset));
        EXPECT_EQ(recorded()[0].kind, c.kind);
        EXPECT_EQ(recorded()[0].start, c.start);
        EXPECT_EQ(recorded()[0].rate, c.rate);
        EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());

        record_for(kKind297);
        ram.mem().set_f32(work_ + c.offset, c.start);
        store(c.pc, c.stored);
        EXPECT_TRUE(recorded().empty());
        EXPECT_EQ(native_enemy_stores().unreviewed_store, "Unreviewed Native Tolloth mathematical store");
    }
    record_for(kind266);
    EXPECT_THROW(store(0x8021D85C, std::numeric_limits<float>::infinity()), std::logic_error)
        << "a step of the section's own is checked as its rows are";
    EXPECT_TRUE(recorded().empty());
}

// Kind 341 asleep at phase 30 (stepped from 20), its bob 5 and its height 85: a wave of 10 about
// 80 whose value at the tick's start is 10 sin 20 + 80 (the phase before its step), worked out in
// double and rounded to float (83.420204..., 84.226181... halfway).
TEST_F(EnemyFloatStoreHook, Section4sSleepingBobIsAWaveOfItsStepAboutItsHeight) {
    const EnemyKindRoutines kind341{kSection4, 341, 0x8021D6D0, 0x8021E29C, 0x8021D750};
    record_for(kind341);
    ram.mem().set_f64(0x80224630, 0.017453292519943295);
    ram.mem().set_s16(work_ + 0x34, 30);
    ram.mem().set_f32(work_ + 0x58, 5.0f);
    store(0x8021DA28, 85.0f);
    ASSERT_EQ(recorded().size(), 1u);
    const Equation& bob = recorded()[0];
    EXPECT_EQ(bob.address, static_cast<std::int32_t>(object_ + 0xA0));
    EXPECT_EQ(bob.kind, 20u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(bob.evaluate(0.0)), 0x42A6D725u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(bob.evaluate(0.5)), 0x42A873CEu);
    EXPECT_EQ(bob.evaluate(1.0), 85.0f);
    EXPECT_EQ(bob.start, bob.evaluate(0.0));

    record_for(kKind297);
    store(0x8021DA28, 85.0f);
    EXPECT_TRUE(recorded().empty());
    EXPECT_EQ(native_enemy_stores().unreviewed_store, "Unreviewed Native Tolloth mathematical store");
}

// Kind 388's circle about home (100, -50) at angle 40, stepped from 38, one degree to a count:
// 200 sin and 200 cos of the angle a tick earlier at u = 0, a degree on halfway; its yaw turns 2
// through 360; and its wobble in area 170 about a rest of 350, 30 times the sine of 0.05 of its
// count (60, stepped by 20 from 40), wraps past 360 to 17.278931. Worked out in double and rounded
// to float (the wraps in float), as the equations' evaluation has it.
TEST_F(EnemyFloatStoreHook, Section7sCircleAndWobbleAreWavesOfTheirCounters) {
    const EnemyKindRoutines kind388{kSection7, 388, 0x80220FA0, 0x80221A00, 0x80220F60};
    record_for(kind388);
    const GuestMemory mem = ram.mem();
    mem.set_f64(0x80224708, 0.017453292519943295);
    mem.set_f64(0x80224710, 0.05);
    mem.set_s16(work_ + 0x42, 40);
    mem.set_s16(work_ + 0xBE, 100);
    mem.set_s16(work_ + 0xC2, -50);
    mem.set_s16(work_ + 0x34, 60);
    mem.set_f32(work_ + 0x58, 350.0f);
    mem.set_f32(object_ + 0x10, 359.0f);
    struct Case {
        std::uint32_t pc;
        std::uint32_t address;
        std::uint32_t kind;
        std::uint32_t at_start;
        std::uint32_t halfway;
    };
    const Case cases[] = {
        {0x8022118C, object_ + 0x9C, 20, 0x435F21DE, 0x4361DD34},
        {0x802211CC, object_ + 0xA4, 21, 0x42D7344D, 0x42D2DBBF},
        {0x802211FC, object_ + 0x10, 19, std::bit_cast<std::uint32_t>(359.0f), std::bit_cast<std::uint32_t>(0.0f)},
        {0x80221878, object_ + 0x10, 22, 0x418A3B40, 0x40FE8880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        native_enemy_clear_recording_tables();
        store(c.pc, 1.0f);
        ASSERT_EQ(recorded().size(), 1u);
        const Equation& e = recorded()[0];
        EXPECT_EQ(e.address, static_cast<std::int32_t>(c.address));
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.evaluate(0.0)), c.at_start);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.evaluate(0.5)), c.halfway);
        EXPECT_EQ(e.evaluate(1.0), 1.0f);
    }
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
}

// Kind 389 rising 200 about 50 above its home height of 20 at count 45 (stepped by 5 from 40),
// then on its circle at angle 100 (stepped by 2 from 98): x 200 sin about home x 100, and a
// height whose wave runs backwards, 90 less half the angle (41 degrees at u = 0, 40.5 halfway).
TEST_F(EnemyFloatStoreHook, Section7sFlierRisesAndCirclesOnWavesItsHeightBackwards) {
    const EnemyKindRoutines kind389{kSection7, 389, 0x80221B40, 0x80222690, 0x80221B00};
    record_for(kind389);
    const GuestMemory mem = ram.mem();
    mem.set_f64(0x80224750, 0.017453292519943295);
    mem.set_f64(0x80224758, 0.017453292519943295);
    mem.set_f64(0x80224760, 0.5);
    mem.set_f64(0x80224768, 90.0);
    mem.set_s16(work_ + 0x36, 45);
    mem.set_s16(work_ + 0x42, 100);
    mem.set_s16(work_ + 0xBE, 100);
    mem.set_s16(work_ + 0xC0, 20);
    struct Case {
        std::uint32_t pc;
        std::uint32_t address;
        std::uint32_t at_start;
        std::uint32_t halfway;
    };
    const Case cases[] = {
        {0x80221F68, object_ + 0xA0, 0x43468EBA, 0x434D1E38},
        {0x80222028, object_ + 0x9C, 0x439506DD, 0x4394C4D2},
        {0x802220D8, object_ + 0xA0, 0x43493639, 0x4347E3BD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        native_enemy_clear_recording_tables();
        store(c.pc, 1.0f);
        ASSERT_EQ(recorded().size(), 1u);
        const Equation& e = recorded()[0];
        EXPECT_EQ(e.address, static_cast<std::int32_t>(c.address));
        EXPECT_EQ(e.kind, 20u);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.evaluate(0.0)), c.at_start);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.evaluate(0.5)), c.halfway);
    }
}

// Kind 391 shrinking at count 85, stepped down by 5 from 90: its model's scale (work +0x58) is the
// sine of the count and its x scale half of it (the overlay's size 0.5), each a quarter turn at
// u = 0 and 87.5 degrees halfway.
TEST_F(EnemyFloatStoreHook, Section7sSproutShrinksOnAWaveOfItsCountingDown) {
    const EnemyKindRoutines kind391{kSection7, 391, 0, 0x802238C0, 0};
    record_for(kind391);
    const GuestMemory mem = ram.mem();
    mem.set_f64(0x80224868, 0.017453292519943295);
    mem.set_f64(0x80224870, 0.5);
    mem.set_s16(work_ + 0x36, 85);
    struct Case {
        std::uint32_t pc;
        std::uint32_t address;
        float at_start;
        std::uint32_t halfway;
    };
    const Case cases[] = {
        {0x80223B48, work_ + 0x58, 1.0f, 0x3F7FC1A0u},
        {0x80223BA8, object_ + 0x18, 0.5f, 0x3EFFC1A0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.pc);
        native_enemy_clear_recording_tables();
        store(c.pc, 0.25f);
        ASSERT_EQ(recorded().size(), 1u);
        const Equation& e = recorded()[0];
        EXPECT_EQ(e.address, static_cast<std::int32_t>(c.address));
        EXPECT_EQ(e.evaluate(0.0), c.at_start);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.evaluate(0.5)), c.halfway);
        EXPECT_EQ(e.evaluate(1.0), 0.25f);
    }
}

// Kind 330 of section 15 in one tick: its pitch turned toward the player from 350 to 5 (15 the
// short way, 357.5 halfway), folded in place to -160, its tilt copying the pitch; its heading
// turned from 20 to 30 and its yaw copying it. A copy whose source the guest no longer holds
// records nothing, and says nothing.
TEST_F(EnemyFloatStoreHook, Section15TurnsCopiesAndFoldsTheFieldsItsRoutinesComputed) {
    const EnemyKindRoutines kind330{kSection15, 330, 0x8021DC40, 0x8021E260, 0x8021D7A8};
    record_for(kind330);
    const GuestMemory mem = ram.mem();
    mem.set_f32(work_ + 0x0C, 350.0f);
    store(0x8021D974, 5.0f);
    mem.set_f32(work_ + 0x0C, 5.0f);
    store(0x8021D98C, -160.0f);
    mem.set_f32(work_ + 0x0C, -160.0f);
    store(0x8021DB7C, -160.0f);
    mem.set_f32(work_ + 0x04, 20.0f);
    store(0x8021E070, 30.0f);
    mem.set_f32(work_ + 0x04, 30.0f);
    store(0x8021DB64, 30.0f);
    ASSERT_EQ(recorded().size(), 4u) << "the fold replaced the turn of the pitch";
    const Equation& pitch = recorded()[0];
    EXPECT_EQ(pitch.address, static_cast<std::int32_t>(work_ + 0x0C));
    EXPECT_EQ(pitch.kind, 19u);
    EXPECT_EQ(pitch.rate, 15.0);
    EXPECT_EQ(pitch.evaluate(0.0), 350.0f);
    EXPECT_EQ(pitch.end, -160.0f) << "the fold ends the turn on the folded value";
    const Equation& tilt = recorded()[1];
    EXPECT_EQ(tilt.address, static_cast<std::int32_t>(object_ + 0x0C));
    EXPECT_EQ(tilt.evaluate(0.5), 357.5f);
    const Equation& heading = recorded()[2];
    EXPECT_EQ(heading.address, static_cast<std::int32_t>(work_ + 0x04));
    EXPECT_EQ(heading.rate, 10.0);
    const Equation& yaw = recorded()[3];
    EXPECT_EQ(yaw.address, static_cast<std::int32_t>(object_ + 0x10));
    EXPECT_EQ(yaw.evaluate(0.5), 25.0f);

    mem.set_f32(work_ + 0x04, 31.0f);
    store(0x8021E094, 31.0f);
    EXPECT_EQ(recorded().size(), 4u) << "the heading's equation is no longer current";
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
}

// Section 15's waves, worked out in double and rounded to float: kind 331's pitch the sine of its
// phase (100 stepping 12, so sin 100 at u = 0, sin 106 halfway) and then 30 times it in place;
// kind 333's pitch 20 sin of its count (40, stepped by 20), 20 sin 20 at u = 0 and 10 halfway;
// kind 339 climbing a quarter of the way from 30 to 100 above the player's 50.
TEST_F(EnemyFloatStoreHook, Section15sWavesFollowTheirPhasesAndCountsAndItsClimbThePlayer) {
    const GuestMemory mem = ram.mem();
    mem.set_f64(0x80223C08, 0.017453292519943295);
    mem.set_f64(0x80223C38, 0.017453292519943295);
    mem.set_f64(0x80223CD8, 0.25);
    record_for({kSection15, 331, 0x8021E400, 0x8021EA00, 0x8021E3C8});
    Equation phase;
    phase.address = static_cast<std::int32_t>(work_ + 0x58);
    phase.kind = 18;
    phase.start = 100.0f;
    phase.end = 112.0f;
    phase.rate = 12.0;
    native_enemy_record_equation(phase);
    mem.set_f32(work_ + 0x58, 112.0f);
    store(0x8021E674, 0.5f);
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[1].kind, 34u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(recorded()[1].evaluate(0.0)), 0x3F7C1C5Cu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(recorded()[1].evaluate(0.5)), 0x3F76153Fu);
    mem.set_f32(work_ + 0x0C, 0.5f);
    store(0x8021E6E4, 15.0f);
    ASSERT_EQ(recorded().size(), 2u) << "scaled in place";
    EXPECT_EQ(std::bit_cast<std::uint32_t>(recorded()[1].evaluate(0.0)), 0x41EC5A97u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(recorded()[1].evaluate(0.5)), 0x41E6B3EBu);
    EXPECT_EQ(recorded()[1].evaluate(1.0), 15.0f);

    record_for({kSection15, 333, 0, 0x8021FAE0, 0x8021FA80});
    mem.set_s16(work_ + 0x3A, 40);
    store(0x8021F950, 6.5f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].address, static_cast<std::int32_t>(work_ + 0x0C));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(recorded()[0].evaluate(0.0)), 0x40DAE495u);
    EXPECT_EQ(recorded()[0].evaluate(0.5), 10.0f);

    record_for({kSection15, 339, 0x80223500, 0x80223700, 0x80223558});
    mem.set_f32(0x8021BDF4, 50.0f);
    mem.set_f32(object_ + 0xA0, 30.0f);
    store(0x80223224, 60.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].kind, 25u);
    EXPECT_EQ(recorded()[0].evaluate(0.0), 30.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(recorded()[0].evaluate(0.5)), 0x42384ECCu);
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
}

TEST_F(EnemyFloatStoreHook, PerSectionKindsTakeOnlyTheirSiteEquations) {
    record_for(kKind132);
    ram.mem().set_f32(object_ + 0x10, 90.0f);
    store(kLibraryYawSite, 100.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].address, static_cast<std::int32_t>(object_ + 0x10));
    EXPECT_EQ(recorded()[0].kind, 19u);
    EXPECT_EQ(recorded()[0].rate, 10.0);

    native_enemy_clear_recording_tables();
    store(kSwellScaleSite, 2.0f);
    store(0x80200000, 3.0f);
    EXPECT_TRUE(recorded().empty()) << "neither the section-3 descriptor row nor a message";
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
}

TEST_F(EnemyFloatStoreHook, TheRiseSpeedIsHeldOnlyStrictlyAboveHeight300) {
    struct Case {
        float height;
        float stored;
    };
    // Rising 10 per tick, slowing to 5 by a step of 2: the top is the height + 15 - 6.
    const Case cases[] = {{300.0f, 5.0f}, {390.0f, 10.0f}, {391.0f, 5.0f}, {399.0f, 5.0f}};
    for (const Case& c : cases) {
        record_for(kKind410);
        const GuestMemory mem = ram.mem();
        mem.set_s32(object_ + 0x94, 9);
        mem.set_s16(work_ + 0x34, 1);
        mem.set_f32(work_ + 0x0C, 270.0f);
        mem.set_f32(work_ + 0x08, 10.0f);
        mem.set_f32(object_ + 0xA0, c.height);
        mem.set_f64(kSection34RiseStep, 2.0);
        store(kRiseSpeedSite, 5.0f);
        EXPECT_EQ(guest_fpr_s(&ctx_, 0), c.stored) << c.height;
        ASSERT_EQ(recorded().size(), 1u) << c.height;
        EXPECT_EQ(recorded()[0].start, 10.0f) << c.height;
        EXPECT_EQ(recorded()[0].end, c.stored) << c.height;
        EXPECT_EQ(recorded()[0].rate, static_cast<double>(c.stored) - 10.0) << c.height;
    }
}

TEST_F(EnemyFloatStoreHook, AYawCopyFollowsTheCurrentHeadingOrRecordsNothing) {
    record_for(kKind311);
    const std::uint32_t yaw_copy = 0x80220C24;
    ram.mem().set_f32(work_ + 4, 30.0f);
    store(yaw_copy, 40.0f);
    EXPECT_TRUE(recorded().empty()) << "no heading recorded yet";
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());

    Equation heading;
    heading.address = static_cast<std::int32_t>(work_ + 4);
    heading.kind = 19;
    heading.start = 30.0f;
    heading.end = 40.0f;
    heading.rate = 10.0;
    native_enemy_record_equation(heading);
    ram.mem().set_f32(work_ + 4, 40.0f);
    store(yaw_copy, 40.0f);
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[1].address, static_cast<std::int32_t>(object_ + 0x10));
    EXPECT_EQ(recorded()[1].rate, 10.0);
    EXPECT_EQ(recorded()[1].start, 30.0f);
}

TEST_F(EnemyFloatStoreHook, Section11ReRecordsTheAngleItChangesAgain) {
    const EnemyKindRoutines kind318{0x142670, 318, 0, 0x8022DE70, 0x8022DF00};
    record_for(kind318);
    Equation pitch;
    pitch.address = static_cast<std::int32_t>(work_ + 12);
    pitch.kind = 19;
    pitch.start = 340.0f;
    pitch.end = 350.0f;
    pitch.rate = 10.0;
    native_enemy_record_equation(pitch);
    ram.mem().set_f32(work_ + 12, 350.0f);
    store(0x8022E81C, 360.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].end, 0.0f) << "a full turn is stored as 0";
    EXPECT_EQ(recorded()[0].rate, 10.0);

    struct Case {
        std::int16_t h52;
        bool turned;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        native_enemy_clear_recording_tables();
        ram.mem().set_f32(work_ + 4, 20.0f);
        ram.mem().set_s16(work_ + 52, c.h52);
        store(0x8022E250, 350.0f);
        ASSERT_EQ(recorded().size(), c.turned ? 1u : 0u) << c.h52;
        if (c.turned) {
            EXPECT_EQ(recorded()[0].rate, -30.0);
        }
    }
}

// The family's wobble (kind 308) and the dive pitch (kind 319): a sine of the work counter the
// routine has just stepped, starting one step back. Starts by a script of the same double steps.
TEST_F(EnemyFloatStoreHook, Section11SinesOfAWorkCounterStartOneStepBack) {
    struct Case {
        const char* name;
        EnemyKindRoutines routines;
        std::uint32_t site;
        std::uint32_t counter;
        std::int16_t counted;
        std::uint32_t scale_address;
        std::uint32_t amplitude_address;
        std::uint32_t address;
        std::uint32_t kind;
        double rate;
        double amplitude;
        std::uint32_t start_bits;
    };
    const Case cases[] = {
        {"wobble",
         {0x142670, 308, 0, 0x8022F598, 0x8022EC2C},
         0x8022F528,
         52,
         106,
         0x802306E0,
         0x802306E8,
         88,
         20,
         15.0,
         0.25,
         0x3E7FA3A7},
        {"dive pitch",
         {0x142670, 319, 0, 0x8022EA84, 0x8022DF88},
         0x8022E634,
         54,
         30,
         0x80230688,
         0,
         12,
         22,
         10.0,
         40.0,
         0x4206A2A7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record_for(c.routines);
        ram.mem().set_s16(work_ + c.counter, c.counted);
        ram.mem().set_f64(c.scale_address, c.scale_address == 0x802306E0 ? 0.5 : 0.05);
        if (c.amplitude_address != 0) {
            ram.mem().set_f64(c.amplitude_address, 0.25);
        }
        store(c.site, 7.5f);
        ASSERT_EQ(recorded().size(), 1u);
        const Equation& e = recorded()[0];
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.address, static_cast<std::int32_t>(work_ + c.address));
        EXPECT_EQ(e.rate, c.rate);
        EXPECT_EQ(e.phase, c.counted - c.rate);
        EXPECT_EQ(e.amplitude, c.amplitude);
        EXPECT_EQ(e.bias, 0.0);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.start), c.start_bits);
        EXPECT_EQ(e.evaluate(1.0), 7.5f);
        EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
    }
}

// The family's growth as it wakes (kind 308's chase) or drops in (kind 309's entrance): a sine of
// its timer one step back, copied into the record's scales; part 0's scale a line.
TEST_F(EnemyFloatStoreHook, Section11sFamilyGrowsByASineOfItsTimer) {
    struct Case {
        const char* name;
        EnemyKindRoutines routines;
        std::uint32_t growth_site, scale_z_site, part_site, radians;
        double scale;
        std::uint32_t start_bits;
    };
    const Case cases[] = {
        {"chase",
         {0x142670, 308, 0, 0x8022F598, 0x8022EC2C},
         0x8022EFB8,
         0x8022EFC0,
         0x8022F018,
         0x802306A8,
         0.02,
         0x3EF57744},
        {"entrance",
         {0x142670, 309, 0, 0x8022FB84, 0x8022F75C},
         0x8022FA74,
         0x8022FA7C,
         0x8022F9F0,
         0x80230708,
         0.04,
         0x3F576AA4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record_for(c.routines);
        ram.mem().set_s16(work_ + 52, 30);
        ram.mem().set_f64(c.radians, c.scale);
        store(c.growth_site, 0.625f);
        ram.mem().set_f32(work_ + 88, 0.625f);
        store(c.scale_z_site, 0.625f);
        ram.mem().set_f32(work_ + 92, 0.25f);
        store(c.part_site, 0.3125f);
        ASSERT_EQ(recorded().size(), 3u);
        const Equation& grown = recorded()[0];
        EXPECT_EQ(grown.address, static_cast<std::int32_t>(work_ + 88));
        EXPECT_EQ(grown.kind, 20u);
        EXPECT_EQ(grown.phase, 25.0);
        EXPECT_EQ(grown.rate, 5.0);
        EXPECT_EQ(grown.amplitude, 1.0);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(grown.start), c.start_bits);
        EXPECT_EQ(recorded()[1].address, static_cast<std::int32_t>(object_ + 0x20)) << "scale z";
        EXPECT_EQ(recorded()[1].kind, 20u);
        const Equation& part = recorded()[2];
        EXPECT_EQ(part.kind, 18u);
        EXPECT_EQ(part.rate, 0.0625);
        EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
    }
}

// The record's pitch takes a copy of the dive pitch's equation, and nothing while none is current.
TEST_F(EnemyFloatStoreHook, Section11CopiesTheDivePitchToTheRecordsPitch) {
    record_for({0x142670, 319, 0, 0x8022EA84, 0x8022DF88});
    store(0x8022E894, 12.0f);
    EXPECT_TRUE(recorded().empty()) << "no dive pitch recorded";
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());

    ram.mem().set_s16(work_ + 54, 30);
    store(0x8022E634, 12.0f);
    ram.mem().set_f32(work_ + 12, 12.0f);
    store(0x8022E894, 12.0f);
    ASSERT_EQ(recorded().size(), 2u);
    const Equation& copy = recorded()[1];
    EXPECT_EQ(copy.address, static_cast<std::int32_t>(object_ + 0x0C));
    EXPECT_EQ(copy.kind, 22u);
    EXPECT_EQ(copy.phase, 20.0);
    EXPECT_EQ(copy.evaluate(1.0), 12.0f);
}

// Kind 272's drop arcs, swing angle and roll: sines of the work counter the routine has just
// stepped, starting one step back. Starts by a script of the same double steps.
TEST_F(EnemyFloatStoreHook, Section5sChainSwingsBySinesOfItsCounters) {
    struct Case {
        const char* name;
        std::uint32_t site;
        std::uint32_t address;  // object +0x100 + offset for the object record's fields
        std::uint32_t kind;
        double rate;
        double phase;
        double amplitude;
        double bias;
        std::uint32_t start_bits;
    };
    constexpr std::uint32_t kObjectField = 0x1000;
    const Case cases[] = {
        {"drop", 0x8022E9E4, kObjectField + 0xA0, 20, 15.0, 30.0, -400.0, 500.0, 0x4389124E},
        {"bounce", 0x8022EA80, kObjectField + 0xA0, 20, 15.0, 30.0, -300.0, -120.5, 0xC3B1BFC1},
        {"settle", 0x8022EB1C, kObjectField + 0xA0, 20, 15.0, 30.0, -200.0, -80.25, 0xC3855433},
        {"swing angle", 0x8022EB84, 100, 20, 10.0, 90.0, 25.0, 0.0, 0x419CAA56},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record_for(kKind272);
        ram.mem().set_s16(work_ + 68, 10);    // segments
        ram.mem().set_s16(work_ + 54, 45);    // arc angle
        ram.mem().set_s16(work_ + 192, 500);  // home height
        ram.mem().set_f32(work_ + 88, -120.5f);
        ram.mem().set_f32(work_ + 92, -80.25f);
        ram.mem().set_s16(work_ + 56, 100);  // swing phase
        ram.mem().set_s16(work_ + 58, 25);   // swing amplitude
        const std::pair<std::uint32_t, double> doubles[] = {
            {0x80230858, 0.02}, {0x80230860, 0.03}, {0x80230868, 0.04}, {0x80230870, 0.01}, {0x80230878, 2.0}};
        for (const auto& [address, value] : doubles) {
            ram.mem().set_f64(address, value);
        }
        store(c.site, 6.5f);
        ASSERT_EQ(recorded().size(), 1u);
        const Equation& e = recorded()[0];
        const std::uint32_t address =
            c.address >= kObjectField ? object_ + c.address - kObjectField : work_ + c.address;
        EXPECT_EQ(e.address, static_cast<std::int32_t>(address));
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.rate, c.rate);
        EXPECT_EQ(e.phase, c.phase);
        EXPECT_EQ(e.amplitude, c.amplitude);
        EXPECT_EQ(e.bias, c.bias);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.start), c.start_bits);
        EXPECT_EQ(e.evaluate(1.0), 6.5f);
        EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
    }
    // The roll, -2 times the angle just stored, after the routine has stepped the swing's counter
    // to 110 and its amplitude to 30: the angle's own wave (phase 90, amplitude 25), turned.
    store(0x8022EB84, 6.5f);
    ram.mem().set_f32(work_ + 100, 6.5f);
    ram.mem().set_s16(work_ + 56, 110);
    ram.mem().set_s16(work_ + 58, 30);
    store(0x8022EC4C, -13.0f);
    ASSERT_EQ(recorded().size(), 2u);
    const Equation& roll = recorded()[1];
    EXPECT_EQ(roll.address, static_cast<std::int32_t>(object_ + 0x14));
    EXPECT_EQ(roll.kind, 22u);
    EXPECT_EQ(roll.rate, 10.0);
    EXPECT_EQ(roll.phase, 90.0);
    EXPECT_EQ(roll.amplitude, -50.0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(roll.start), 0x43A06AB5u);
    EXPECT_EQ(roll.evaluate(1.0), -13.0f);
}

// The swing positions follow the swing angle once it is recorded; the roll's wrap re-records the
// roll; the return factor grows by the overlay's ratio; the head spins as it goes down.
TEST_F(EnemyFloatStoreHook, Section5sChainFollowsItsSwingAngleAndReturnsHome) {
    record_for(kKind272);
    ram.mem().set_s16(work_ + 58, 25);
    ram.mem().set_f64(0x80230880, 0.5);
    store(0x8022EB84, 4.0f);
    ram.mem().set_f32(work_ + 100, 4.0f);
    store(0x8022ED00, 30.0f);
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[1].kind, 28u) << "the swing's x";
    EXPECT_EQ(recorded()[1].switch_point, 25.0) << "the swing angle's amplitude";

    native_enemy_clear_recording_tables();
    store(0x8022EC4C, -10.0f);
    EXPECT_TRUE(recorded().empty()) << "no roll without its angle";
    store(0x8022EB84, 4.0f);
    store(0x8022EC4C, -10.0f);
    ram.mem().set_f32(object_ + 0x14, -10.0f);
    store(0x8022EE14, 350.0f);
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[1].address, static_cast<std::int32_t>(object_ + 0x14));
    EXPECT_EQ(recorded()[1].kind, 22u);
    EXPECT_EQ(recorded()[1].end, 350.0f) << "the roll re-recorded on its wrapped value";

    native_enemy_clear_recording_tables();
    ram.mem().set_f32(work_ + 96, 0.25f);
    ram.mem().set_f64(0x80230888, 1.5);
    store(0x8022EE60, 0.375f);
    ram.mem().set_f32(object_ + 0x10, 350.0f);
    store(0x8022F0B8, 20.0f);
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[0].kind, 30u);
    EXPECT_EQ(recorded()[0].base, 1.5);
    EXPECT_EQ(recorded()[0].start, 0.25f);
    EXPECT_EQ(recorded()[1].kind, 19u);
    EXPECT_EQ(recorded()[1].rate, 30.0) << "the spin the shorter way";
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
}

// Kind 316's rotation about x takes a copy of its pitch's turn, and nothing while none is current.
TEST_F(EnemyFloatStoreHook, Section5sFlierTurnsItsRotationWithItsPitch) {
    record_for({kSection5, 316, 0, 0x8022FF00, 0x8022F658});
    store(0x8022F8C0, 356.0f);
    EXPECT_TRUE(recorded().empty()) << "no pitch recorded";
    ram.mem().set_f32(work_ + 12, 358.0f);
    store(0x8022F8B8, 356.0f);
    ram.mem().set_f32(work_ + 12, 356.0f);
    store(0x8022F8C0, 356.0f);
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_EQ(recorded()[0].rate, -2.0);
    EXPECT_EQ(recorded()[1].address, static_cast<std::int32_t>(object_ + 0x0C));
    EXPECT_EQ(recorded()[1].rate, -2.0);
    EXPECT_EQ(recorded()[1].end, 356.0f);
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
}

TEST_F(EnemyFloatStoreHook, AGravityStepARoutineMakesItselfFillsTheLatch) {
    const EnemyKindRoutines kind428{0x104AE0, 428, 0, 0x8021DAD4, 0x8021DB00};
    record_for(kind428);
    ram.mem().set_f32(work_ + 0x14, -3.0f);
    store(0x8021E418, -4.5f);
    const EnemyVerticalSpeedLatch& latch = native_enemy_stores().vertical_speed_latch;
    EXPECT_TRUE(latch.valid);
    EXPECT_EQ(latch.object, object_);
    EXPECT_EQ(latch.calls, 1);
    EXPECT_EQ(latch.speed_before, std::bit_cast<std::uint32_t>(-3.0f));
    EXPECT_EQ(latch.speed_after, std::bit_cast<std::uint32_t>(-4.5f));
    EXPECT_TRUE(recorded().empty());
}

// Section 34's creature in its pursuit takes companion 0's height: it follows the companion's
// record through the tick where that record ends at the stored value and starts where the creature
// stands; on the first tick it follows, the creature stands at its own height and moves there in a
// line.
TEST_F(EnemyFloatStoreHook, ThePursuitFollowsItsCompanionsHeightOnlyFromWhereItStands) {
    const EnemyKindRoutines kind410{kSection34, 410, 0, 0x80228994, 0x802229F0};
    const EnemyKindRoutines kind411{kSection34, 411, 0, 0x8021E814, 0x8021D70C};
    struct Case {
        float height;
        std::uint32_t kind;
        float start;
        float halfway;
    };
    const Case cases[] = {
        {40.0f, 17, 40.0f, 42.0f},  // where the companion's tick began: its motion
        {20.0f, 18, 20.0f, 32.0f},  // still at its own height: a line from there
    };
    for (const Case& c : cases) {
        native_enemy_stores().recording.clear();
        use_kinds({kind410, kind411});
        loaded_sections() = {kSection34};
        const std::uint32_t companion = make_enemy(35, 411, kind411);
        object_ = make_enemy(60, 410, kind410);
        work_ = work_address(60);
        ram.mem().set_u32(kCurrentObject, object_);
        ram.mem().set_s16(work_ + 0x80, 35);  // child slot 0
        ram.mem().set_f32(object_ + 0xA0, c.height);
        Period record;
        record.identity = native_enemy_actor_lookup(ram.rdram(), companion).identity;
        record.output_position = {10.0f, 40.0f, 30.0f};
        record.end_velocity = {0.0f, 4.0f, 0.0f};
        record.end_position = {10.0f, 44.0f, 30.0f};
        native_enemy_stores().periods[5] = record;

        store(0x80225A48, 43.0f);
        EXPECT_TRUE(recorded().empty()) << "the companion ends elsewhere";
        store(0x80225A48, 44.0f);
        ASSERT_EQ(recorded().size(), 1u) << c.height;
        const Equation& e = recorded()[0];
        EXPECT_EQ(e.kind, c.kind) << c.height;
        EXPECT_EQ(e.address, static_cast<std::int32_t>(object_ + 0xA0));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.evaluate(0.0)), std::bit_cast<std::uint32_t>(c.start)) << c.height;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.evaluate(0.5)), std::bit_cast<std::uint32_t>(c.halfway)) << c.height;
        EXPECT_EQ(e.evaluate(1.0), 44.0f);
    }
}

TEST_F(EnemyFloatStoreHook, TheHeightBlendStartsFromTheStoredHeight) {
    record_for(kKind410);
    ram.mem().set_s16(work_ + 54, 4);
    ram.mem().set_f32(object_ + 0xA0, 123.25f);
    store(0x802255DC, 380.0f);
    ASSERT_EQ(recorded().size(), 1u);
    const Equation& e = recorded()[0];
    EXPECT_EQ(e.kind, 9u);
    EXPECT_EQ(e.address, static_cast<std::int32_t>(object_ + 0xA0));
    EXPECT_EQ(e.phase, 5.0);
    EXPECT_EQ(e.amplitude, -5.0);
    EXPECT_EQ(e.amplitude2, 1.0);
    EXPECT_EQ(e.bias, 430.0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(e.start), std::bit_cast<std::uint32_t>(123.25f));
    EXPECT_EQ(e.evaluate(1.0), 380.0f);
    EXPECT_EQ(e.operand_a, nullptr);
}

TEST_F(EnemyFloatStoreHook, Section4SwaysItsHeadingTheOtherWayWhileItsFlagIsSet) {
    struct Case {
        std::int16_t flag;
        double amplitude;
        std::uint32_t scale_address;
    };
    for (const Case c : {Case{3, -20.0, 0x80224718}, Case{0, 20.0, 0x80224710}}) {
        record_for(kKind297);
        ram.mem().set_s16(work_ + 68, c.flag);
        ram.mem().set_s16(work_ + 52, 100);
        ram.mem().set_f64(0x80224718, 0.5);
        ram.mem().set_f64(0x80224710, 0.25);
        ram.mem().set_f32(work_ + 88, 45.0f);
        store(0x80222918, 50.0f);
        ASSERT_EQ(recorded().size(), 1u) << c.flag;
        const Equation& e = recorded()[0];
        EXPECT_EQ(e.kind, 22u);
        EXPECT_EQ(e.amplitude, c.amplitude) << c.flag;
        EXPECT_EQ(e.scale, c.scale_address == 0x80224718 ? 0.5 : 0.25) << c.flag;
        EXPECT_EQ(e.phase, 80.0);
        EXPECT_EQ(e.bias, 45.0);
        EXPECT_EQ(e.start, e.evaluate(0.0));
    }
}

TEST_F(EnemyFloatStoreHook, Section33sScalesFollowItsSwingOnlyWhenTheSwingWasRecorded) {
    const EnemyKindRoutines kind399{0xF5200, 399, 0, 0x8021EB4C, 0x8021EC00};
    record_for(kind399);
    ram.mem().set_f64(0x80220E90, 0.75);
    store(0x8021F0B8, 1.5f);
    EXPECT_TRUE(recorded().empty());
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty());
    ram.mem().set_s16(work_ + 52, 40);
    ram.mem().set_f64(0x80220E70, 0.0174);
    ram.mem().set_f64(0x80220E78, 2.0);
    ram.mem().set_f64(0x80220E88, 1.0);
    ram.mem().set_f64(0x80220E80, 0.5);
    // Each starts where the tick began: the swing at 1 - 2 sin(0.0174 x 28) (its sine rounded to
    // float), the scale at that plus 0.75, in single precision.
    ram.mem().set_u32(work_ + 88, 0x3D827178);
    store(0x8021F080, 1.2f);
    ram.mem().set_f32(work_ + 88, 1.2f);
    ram.mem().set_u32(object_ + 28, 0x3F504E2F);
    store(0x8021F0B8, 1.5f);
    ASSERT_EQ(recorded().size(), 2u);
    const Equation& swing = recorded()[0];
    EXPECT_EQ(swing.kind, 16u);
    EXPECT_EQ(swing.phase, 28.0);
    EXPECT_EQ(swing.bias2, 0.5);
    const Equation& scale = recorded()[1];
    EXPECT_EQ(scale.kind, 14u);
    EXPECT_EQ(scale.address, static_cast<std::int32_t>(object_ + 28));
    ASSERT_NE(scale.operand_a, nullptr);
    EXPECT_EQ(scale.operand_a->kind, 16u);
    EXPECT_EQ(scale.bias, 0.75);
    EXPECT_EQ(scale.start, scale.evaluate(0.0));
}

TEST_F(EnemyFloatStoreHook, TheTwinsYawTurnsByTheirRecordedTurnRate) {
    record_for(kKind410);
    ram.mem().set_f32(object_ + 0x10, 30.0f);
    ram.mem().set_f32(work_ + 96, 6.0f);
    store(0x80226F0C, 36.0f);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].kind, 19u) << "no approach recorded for the rate: the plain turn";
    EXPECT_EQ(recorded()[0].rate, 6.0);
    EXPECT_EQ(recorded()[0].start, 30.0f);

    native_enemy_clear_recording_tables();
    Equation approach;
    approach.address = static_cast<std::int32_t>(work_ + 96);
    approach.kind = 25;
    approach.start = 10.0f;
    approach.end = 6.0f;
    approach.bias = 2.0;
    approach.base = 0.5;
    native_enemy_record_equation(approach);
    store(0x80226F0C, 36.0f);
    ASSERT_EQ(recorded().size(), 2u);
    const Equation& turn = recorded()[1];
    EXPECT_EQ(turn.kind, 13u);
    EXPECT_EQ(turn.bias, 2.0);
    EXPECT_EQ(turn.amplitude, 8.0);
    EXPECT_EQ(turn.base, 0.5);
    EXPECT_EQ(turn.start, 30.0f);
}

TEST_F(EnemyFloatStoreHook, ASectionsRowTakesTheAdjustmentOfItsRoutine) {
    const EnemyKindRoutines kind274{kSection41, 274, 0, 0x8022DE08, 0x8022DF00};
    native_enemy_set_section_store_sites({{kSection41, 0x8022ED58, 4, 1, 19, 0, 0, 0.0}});
    record_for(kind274);
    Equation swing;
    swing.address = static_cast<std::int32_t>(work_ + 88);
    swing.kind = 18;
    swing.end = 2.0f;
    swing.rate = 3.0;
    native_enemy_record_equation(swing);
    ram.mem().set_f32(work_ + 88, 2.0f);
    ram.mem().set_f32(work_ + 4, 350.0f);
    store(0x8022ED58, 360.0f);
    ASSERT_EQ(recorded().size(), 2u);
    const Equation& turn = recorded()[1];
    EXPECT_EQ(turn.end, 0.0f) << "a full turn is stored as 0, before its rate is taken";
    EXPECT_EQ(turn.rate, 10.0);
    EXPECT_EQ(turn.amplitude2, 3.0) << "the swing's rate";
}

TEST_F(EnemyFloatStoreHook, Section37AimsFromItsRecordedPositionAndTurnsItsYawThere) {
    const EnemyKindRoutines kind446{0x10DA30, 446, 0, 0x8021D6E0, 0x8021D800};
    record_for(kind446);
    store(0x8021E980, 45.0f);
    EXPECT_TRUE(recorded().empty()) << "no recorded position: nothing to aim from";
    // The position moved from (1, 1) to (5, 3) this tick, so a tick back it stood at (-3, -1).
    ram.mem().set_f32(object_ + 156, 5.0f);
    ram.mem().set_f32(object_ + 164, 3.0f);
    for (const std::uint32_t axis : {156u, 164u}) {
        Equation line;
        line.address = static_cast<std::int32_t>(object_ + axis);
        line.kind = 18;
        line.start = 1.0f;
        line.end = ram.mem().f32(object_ + axis);
        line.rate = static_cast<double>(line.end) - 1.0;
        native_enemy_record_equation(line);
    }
    ram.mem().set_f64(0x80221AE0, 0.017453292519943295);  // radians a degree
    ram.mem().set_s16(work_ + 60, 100);
    ram.mem().set_s16(work_ + 62, 2);
    // The routine set the heading to 45 without a hook before this store; as the tick began it was
    // the aim from there, atan2(0 + 3, -1200 + 1) in degrees, 179.85664 as a float (worked out by
    // hand). A heading elsewhere would start a turn instead.
    ram.mem().set_f32(work_ + 4, 45.0f);
    EnemyWordsBefore& before = native_enemy_stores().words_before;
    before.valid = true;
    before.object = object_;
    before.work = work_;
    before.work_words[1] = 0x4333DB4D;
    store(0x8021E980, 45.0f);
    before = EnemyWordsBefore{};
    ASSERT_EQ(recorded().size(), 4u);
    const Equation& aim = recorded()[2];
    EXPECT_EQ(aim.kind, 6u);
    EXPECT_EQ(aim.address, static_cast<std::int32_t>(work_ + 4));
    EXPECT_EQ(aim.amplitude, -1200.0) << "beyond 90 the aim point lies behind";
    EXPECT_EQ(aim.bias, 0.0);
    EXPECT_EQ(recorded()[3].address, static_cast<std::int32_t>(object_ + 0x10));
    EXPECT_EQ(recorded()[3].kind, 6u) << "the yaw copies the aimed heading";
}

TEST_F(EnemyFloatStoreHook, Section33sPulseNeedsItsOwnRecordAPositiveRateAndBothSamples) {
    const EnemyKindRoutines kind399{0xF5200, 399, 0, 0x8021EB4C, 0x8021EC00};
    const EnemyKindRoutines kind400{0xF5200, 400, 0, 0x8021EDF0, 0x8021EE00};
    use_kinds({kind399, kind400});
    loaded_sections() = {0xF5200};
    make_enemy(35, 399, kind399);
    object_ = make_enemy(60, 400, kind400);
    work_ = work_address(60);
    const std::uint32_t parent_model = model_address(35);
    ram.mem().set_u32(kCurrentObject, object_);
    ram.mem().set_s16(work_ + 0x7C, 35);
    guest_set_fpr_s(&ctx_, 20, 0.5f);
    store(0x8021EF2C, 2.0f);
    EXPECT_TRUE(recorded().empty()) << "no record of its own";

    Period own;
    own.identity = native_enemy_actor_lookup(ram.rdram(), object_).identity;
    velm::native_model::NativeAnimationSnapshot then;
    then.distance = 4.0;
    own.model_samples[parent_model] = then;
    native_enemy_stores().periods[30] = own;
    velm::native_model::NativeAnimationSnapshot now;
    now.distance = 6.5;
    native_enemy_stores().latched_samples[parent_model] = now;
    guest_set_fpr_s(&ctx_, 20, 0.5f);
    store(0x8021EF2C, 0.0f);
    EXPECT_TRUE(recorded().empty()) << "f0 of 0";
    guest_set_fpr_s(&ctx_, 20, 0.5f);
    store(0x8021EF2C, 2.0f);
    ASSERT_EQ(recorded().size(), 1u);
    const Equation& pulse = recorded()[0];
    EXPECT_EQ(pulse.kind, 15u);
    EXPECT_EQ(pulse.address, static_cast<std::int32_t>(object_ + 28));
    EXPECT_EQ(pulse.rate, 2.5);
    EXPECT_EQ(pulse.phase, 1.0 - 2.5);
    EXPECT_EQ(pulse.amplitude, 0.5);
    EXPECT_EQ(pulse.end, 0.5f);
}

TEST_F(EnemyFloatStoreHook, Kind109CarriesThePlayerOnlyWhileThePlayersModelIsRegistered) {
    const EnemyKindRoutines kind109{kSection3, 109, 0x801E5000, 0x801E5598, 0x801E5200};
    record_for(kind109);
    const GuestMemory mem = ram.mem();
    const std::uint32_t player = object_address(0);
    const std::uint32_t player_model = model_address(70);
    mem.set_u32(0x8021D49C, player);
    mem.set_s32(player + 0x94, 1);
    mem.set_u32(player + 0x98, work_address(70));
    mem.set_u32(player + 0x74, player_model);
    mem.set_f32(player + 156, 12.0f);
    store(0x801EA7DC, 15.0f);
    EXPECT_TRUE(native_enemy_stores().recording_float_ramps.empty()) << "the player's model is not registered";

    velm::native_model::native_model_simulation().records[player_model].registration_serial = 77;
    store(0x801EA7DC, 15.0f);
    ASSERT_EQ(native_enemy_stores().recording_float_ramps.size(), 1u);
    const EnemyFloatRamp& ramp = native_enemy_stores().recording_float_ramps[0];
    EXPECT_EQ(ramp.object, player);
    EXPECT_EQ(ramp.field_offset, 156);
    EXPECT_EQ(ramp.before, 12.0f);
    EXPECT_EQ(ramp.end, 15.0f);
    EXPECT_EQ(ramp.change, 3.0);
    EXPECT_EQ(ramp.model_serial, 77u);
    EXPECT_TRUE(recorded().empty()) << "the carried floats are no equations of the enemy";
}

}  // namespace enemy_float_store_hook_test

// The per-section kinds' store equations: the stopped turn of section 42's kind 525, section 18's
// closing turn back, the copy rows, the clamped ramps met twice, and the coverage report of the
// store rows still missing.
#include "enemy_fixture.h"

#include "native/enemies/enemy_site_equations.h"
#include "native/enemies/enemy_store_sites.h"

#include <bit>
#include <cmath>

namespace enemy_site_equations_test {

using namespace enemy_test;

constexpr std::uint32_t kSection42 = 0x126BA0;
constexpr std::uint32_t kTurnTargets = 0x80230048;
constexpr std::uint32_t kStoppedTurnSite = 0x8022EB1C;

class EnemySiteEquations : public EnemyFixture {
protected:
    EnemySiteEquations() { guest_context_clear(&ctx_); }

    EnemyActorIdentity enemy(std::uint32_t section_rom, std::int16_t kind) {
        const EnemyKindRoutines routines{section_rom, kind, 0x8022D000, 0x8022D100, 0x8022D200};
        use_kinds({routines});
        loaded_sections() = {section_rom};
        const std::uint32_t object = make_enemy(50, kind, routines);
        const EnemyActorLookup lookup = native_enemy_actor_lookup(ram.rdram(), object);
        EXPECT_TRUE(lookup.found);
        return lookup.identity;
    }

    std::optional<Equation> at(const EnemyActorIdentity& id, std::uint32_t site, float f0) {
        guest_set_fpr_s(&ctx_, 0, f0);
        return native_enemy_site_equation(ram.rdram(), &ctx_, id, site);
    }

    guest_context ctx_{};
};

TEST_F(EnemySiteEquations, Kind525StopsItsTurnOnTheTargetItWouldPass) {
    struct Case {
        const char* what;
        std::int16_t substate;
        float f0;
        float stored;
    };
    // From a yaw of 10 toward the sub-state's target of 40.
    const Case cases[] = {
        {"passing the target", 1, 50.0f, 40.0f},
        {"reaching it exactly", 1, 40.0f, 40.0f},
        {"short of it", 1, 30.0f, 30.0f},
        {"turning away", 1, 350.0f, 350.0f},
        {"sub-state 4 has no target", 4, 50.0f, 50.0f},
        {"a negative sub-state", -1, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        const EnemyActorIdentity id = enemy(kSection42, 525);
        const GuestMemory mem = ram.mem();
        mem.set_f32(id.object + 0x10, 10.0f);
        mem.set_s16(id.work + 0x34, c.substate);
        mem.set_s16(kTurnTargets + 2, 40);
        mem.set_s16(kTurnTargets + 8, 45);
        const std::optional<Equation> e = at(id, kStoppedTurnSite, c.f0);
        EXPECT_EQ(guest_fpr_s(&ctx_, 0), c.stored) << c.what;
        ASSERT_TRUE(e.has_value()) << c.what;
        EXPECT_EQ(e->kind, 19u) << c.what;
        EXPECT_EQ(e->start, 10.0f) << c.what;
        EXPECT_EQ(e->end, c.stored) << c.what;
        EXPECT_EQ(e->rate, std::remainder(static_cast<double>(c.stored) - 10.0, 360.0)) << c.what;
        native_enemy_reset();
    }
}

TEST_F(EnemySiteEquations, ACopyRowNeedsItsSourceWithTheStoredBits) {
    const EnemyActorIdentity id = enemy(kSection3, 132);
    constexpr std::uint32_t scale_z_copy = 0x801EAC30;
    EXPECT_FALSE(at(id, scale_z_copy, 1.5f).has_value()) << "nothing recorded at the scale x";

    Equation scale_x;
    scale_x.address = static_cast<std::int32_t>(id.object + 0x18);
    scale_x.kind = 18;
    scale_x.start = 1.0f;
    scale_x.end = 1.25f;
    scale_x.rate = 0.25;
    native_enemy_record_equation(scale_x);
    EXPECT_FALSE(at(id, scale_z_copy, 1.5f).has_value()) << "recorded with other end bits";
    const std::optional<Equation> copy = at(id, scale_z_copy, 1.25f);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->address, static_cast<std::int32_t>(id.object + 0x20));
    EXPECT_EQ(copy->rate, 0.25);
    EXPECT_EQ(copy->start, 1.0f);
}

TEST_F(EnemySiteEquations, AClampedRampMetTwiceKeepsItsFirstClampsAndMovesItsEnd) {
    const EnemyActorIdentity id = enemy(kSection3, 132);
    ram.mem().set_f32(id.object + 0x18, 0.5f);
    const std::optional<Equation> first = at(id, 0x801E98A8, 0.4f);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->kind, 27u);
    EXPECT_EQ(first->phase, 0.5);
    EXPECT_EQ(first->lower_clamp, 0.1);
    EXPECT_EQ(first->upper_clamp, 0.5);
    native_enemy_record_equation(*first);
    ram.mem().set_f32(id.object + 0x18, 0.4f);
    const std::optional<Equation> second = at(id, 0x801E98BC, 0.3f);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->end, 0.3f);
    EXPECT_EQ(second->phase, 0.5);
    EXPECT_EQ(second->upper_clamp, 0.5);
    EXPECT_EQ(second->start, first->start);
}

TEST_F(EnemySiteEquations, TheFadeStepOfKind260StartsATenthAboveItsEndAndNeverAboveOne) {
    const EnemyActorIdentity id = enemy(kSection3, 260);
    for (const float end : {0.5f, 0.95f}) {
        ctx_.r[6] = std::bit_cast<std::uint32_t>(end);
        const std::optional<Equation> e = native_enemy_site_equation(ram.rdram(), &ctx_, id, 0x801E596C);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->address, static_cast<std::int32_t>(id.model + 0x78));
        EXPECT_EQ(e->start, std::min(1.0f, end + 0.1f)) << end;
        EXPECT_EQ(e->end, end);
    }
}

TEST_F(EnemySiteEquations, CounterWavesTakeTheirCoefficientsFromTheRoutinesWords) {
    {
        const EnemyActorIdentity id = enemy(0x150C60, 489);
        const GuestMemory mem = ram.mem();
        mem.set_s16(id.work + 0xC0, 10);
        mem.set_f64(0x8023FBA0, 0.5);
        mem.set_f64(0x8023FBA8, 3.0);
        const std::optional<Equation> bob = at(id, 0x8023ED88, 12.0f);
        ASSERT_TRUE(bob.has_value());
        EXPECT_EQ(bob->kind, 20u);
        EXPECT_EQ(bob->address, static_cast<std::int32_t>(id.object + 0xA0));
        EXPECT_EQ(bob->amplitude, 30.0) << "(10 + 50) x 0.5";
        EXPECT_EQ(bob->bias, -42.0) << "f32(10 x 0.5 + 3) - 50";
        EXPECT_EQ(bob->end, 12.0f);
    }
    {
        const EnemyActorIdentity id = enemy(kSection46, 521);
        ram.mem().set_f32(id.work + 0x58, 6.0f);
        guest_set_fpr_s(&ctx_, 2, 14.0f);
        const std::optional<Equation> sway = native_enemy_site_equation(ram.rdram(), &ctx_, id, 0x8023E184);
        ASSERT_TRUE(sway.has_value());
        EXPECT_EQ(sway->kind, 11u);
        EXPECT_EQ(sway->amplitude, 6.0);
        EXPECT_EQ(sway->start, 10.0f) << "the x the object holds, not the wave at u = 0";
        EXPECT_EQ(sway->end, 14.0f);
    }
    {
        const EnemyActorIdentity id = enemy(kSection18, 30);
        ram.mem().set_s16(id.work + 0x36, 100);
        ram.mem().set_s16(id.work + 0xC0, -20);
        guest_set_fpr_s(&ctx_, 2, 5.0f);
        const std::optional<Equation> rise = native_enemy_site_equation(ram.rdram(), &ctx_, id, 0x80231168);
        ASSERT_TRUE(rise.has_value());
        EXPECT_EQ(rise->phase, 85.0);
        EXPECT_EQ(rise->rate, 15.0);
        EXPECT_EQ(rise->amplitude, 30.0);
        EXPECT_EQ(rise->bias, -20.0);
        EXPECT_EQ(rise->end, 5.0f);
    }
}

TEST_F(EnemySiteEquations, Section47sSizeFollowsItsRecordedScaleOrFallsToItsRow) {
    const EnemyActorIdentity id = enemy(0x15A960, 479);
    guest_set_fpr_s(&ctx_, 2, 3.0f);
    const std::optional<Equation> before = native_enemy_site_equation(ram.rdram(), &ctx_, id, 0x8023E264);
    EXPECT_FALSE(before.has_value()) << "without a recorded scale: no row, nothing";
    Equation scale_x = native_enemy_constant_equation(static_cast<std::int32_t>(id.object + 0x18), 1.5f);
    native_enemy_record_equation(scale_x);
    const std::optional<Equation> size = native_enemy_site_equation(ram.rdram(), &ctx_, id, 0x8023E264);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->kind, 14u);
    EXPECT_EQ(size->address, static_cast<std::int32_t>(id.work + 0x30));
    EXPECT_EQ(size->amplitude, 2.0);
    EXPECT_EQ(size->end, 3.0f);
    ASSERT_NE(size->operand_a, nullptr);
    EXPECT_EQ(size->operand_a->address, static_cast<std::int32_t>(id.object + 0x18));

    ram.mem().set_f32(id.object + 0x20, 0.75f);
    const std::optional<Equation> blend = at(id, 0x8023EA70, 1.0f);
    ASSERT_TRUE(blend.has_value());
    EXPECT_EQ(blend->kind, 9u);
    EXPECT_EQ(blend->start, 0.75f) << "the word, not the blend at u = 0";
}

// Section 18's closing talk sets the yaw to the heading it saved on the frame its animation ends,
// after the turn back's store; its turn backs end there on that frame, and on every other frame, and
// at the five-frame talk's turn back, the row's plain turn to the stored value stands.
TEST_F(EnemySiteEquations, Section18sClosingTalkEndsItsTurnBackOnTheSavedHeadingWhenItsAnimationEnds) {
    struct Case {
        const char* what;
        std::int16_t kind;
        std::uint32_t site;
        std::uint8_t model_flags;
        float end;
        double rate;
    };
    constexpr float kStored = 90.0017f;
    // From a yaw of 87.5; the saved heading, -270, lies 2.5 ahead the shorter way.
    const double row_rate = static_cast<double>(kStored) - 87.5;
    const Case cases[] = {
        {"the greeters' last frame", 39, 0x80230400, 0x02, -270.0f, 2.5},
        {"the walker's last frame", 41, 0x80230AE0, 0x02, -270.0f, 2.5},
        {"the jumper's last frame", 46, 0x80231688, 0x02, -270.0f, 2.5},
        {"held, hidden and paused but not ended", 39, 0x80230400, 0x0D, kStored, row_rate},
        {"the jumper before its last frame", 46, 0x80231688, 0x00, kStored, row_rate},
        {"the five-frame talk's turn back", 29, 0x8022DDA0, 0x02, kStored, row_rate},
    };
    for (const Case& c : cases) {
        const EnemyActorIdentity id = enemy(kSection18, c.kind);
        const GuestMemory mem = ram.mem();
        mem.set_f32(id.object + 0x10, 87.5f);
        mem.set_f32(id.work + 0x58, -270.0f);
        mem.set_u8(id.model + 0x7C, c.model_flags);
        const std::optional<Equation> e = at(id, c.site, kStored);
        ASSERT_TRUE(e.has_value()) << c.what;
        EXPECT_EQ(e->address, static_cast<std::int32_t>(id.object + 0x10)) << c.what;
        EXPECT_EQ(e->kind, 19u) << c.what;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e->start), std::bit_cast<std::uint32_t>(87.5f)) << c.what;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e->end), std::bit_cast<std::uint32_t>(c.end)) << c.what;
        EXPECT_EQ(e->rate, c.rate) << c.what;
        EXPECT_EQ(guest_fpr_s(&ctx_, 0), kStored) << c.what << ": the routine still stores its own step";
        native_enemy_reset();
    }
}

TEST(EnemyStoreSiteCoverage, TheReportNamesTheSectionsShortOfTheirRowsOrOverAndDropsThemWhenComplete) {
    const std::string before = native_enemy_store_site_coverage_report();
    EXPECT_NE(before.find("section 4 (0xCEC60): 0 of 19 store rows\n"), std::string::npos);
    EXPECT_NE(before.find("section 39 (0x11D570): 0 of 10 store rows\n"), std::string::npos);
    EXPECT_EQ(before.find("section 3 "), std::string::npos) << "its four rows are built in";
    EXPECT_EQ(before.find("section 17 "), std::string::npos);

    std::vector<EnemyStoreSite> rows;
    for (std::uint32_t n = 0; n < 10; ++n) {
        rows.push_back({0x11D570, 0x8021F000 + 4 * n, 0x10, 0, 19, 0, 0, 0.0});
    }
    native_enemy_set_section_store_sites(rows);
    const std::string after = native_enemy_store_site_coverage_report();
    rows.push_back({0x11D570, 0x8021F100, 0x14, 0, 19, 0, 0, 0.0});
    native_enemy_set_section_store_sites(rows);
    EXPECT_NE(native_enemy_store_site_coverage_report().find("section 39 (0x11D570): 11 of 10 store rows\n"),
              std::string::npos)
        << "a row more than the sites need is named as well";
    native_enemy_set_section_store_sites({});
    EXPECT_EQ(after.find("section 39 "), std::string::npos);
    EXPECT_NE(after.find("section 4 (0xCEC60)"), std::string::npos);
    ASSERT_NE(native_enemy_find_store_site(0x1561E0, 0x8023DF18), nullptr) << "a row built in stays";
    EXPECT_EQ(native_enemy_find_store_site(0x11D570, 0x8021F000), nullptr) << "the added rows went with their set";
}

}  // namespace enemy_site_equations_test

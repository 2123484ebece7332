#include "enemy_fixture.h"

#include "native/enemies/enemy_motion.h"

#include <cmath>

namespace enemy_kinds_test {

using namespace enemy_test;
using game::section00::velm_object_record;
using game::section00::velm_object_work;

// Rows as the sections' kind tables list them; kind 265's contact is not its own.
const EnemyKindRoutines kKind265{kSection5, 265, 0, 0x8022E52C, 0};
const EnemyKindRoutines kKind272{kSection5, 272, 0, 0x8022F000, 0x8022F100};
const EnemyKindRoutines kKind29{kSection18, 29, 0x8022D6D0, 0x8022DE28, 0x8022D9D8};
const EnemyKindRoutines kKind30{kSection18, 30, 0x8022D854, 0x8022DE28, 0x8022D9D8};
const EnemyKindRoutines kKind521In46{kSection46, 521, 0x8023D6D0, 0x8023D768, 0x8023D750};
const EnemyKindRoutines kKind521In9{kSection9, 521, 0x8023D6D0, 0x8023D768, 0x8023D750};

class EnemyKinds : public EnemyFixture {
protected:
    EnemyKinds() {
        use_kinds({kKind264, kKind265, kKind272, kKind29, kKind30, kKind521In46, kKind521In9});
        loaded_sections() = {kSection5, kSection18};
    }
};

TEST_F(EnemyKinds, FindsAnEnemyWhoseDescriptorHoldsItsRoutines) {
    const std::uint32_t object = make_enemy(31, 264, kKind264);
    const EnemyActorLookup lookup = native_enemy_actor_lookup(ram.rdram(), object);
    ASSERT_TRUE(lookup.found);
    const EnemyActorIdentity expected{object, work_address(31), model_address(31), 0x8022DC90, kSection5, 71, 264};
    EXPECT_EQ(lookup.identity, expected);
    EXPECT_TRUE(native_enemy_actor_has_direct_row(ram.rdram(), object));
    EXPECT_FALSE(native_enemy_actor_has_section_rows(ram.rdram(), object));
}

TEST_F(EnemyKinds, RefusesWhatIsNotAnEnemyOfTheLayer) {
    struct Case {
        const char* what;
        void (*spoil)(const velm_object_record& object, const velm_object_work& work);
    };
    const Case cases[] = {
        {"free slot", [](auto& o, auto&) { o.state = velm_object_record::kFree; }},
        {"misaligned work block", [](auto& o, auto& w) { o.work = w.address() + 2; }},
        {"work block past the game's RAM", [](auto& o, auto&) { o.work = 0x807FFF28; }},
        {"model past the game's RAM", [](auto& o, auto&) { o.part_handle(0) = 0x807FFF80; }},
        {"kind past the table", [](auto&, auto& w) { w.kind = 592; }},
        {"negative kind", [](auto&, auto& w) { w.kind = -1; }},
        {"kind without a row", [](auto&, auto& w) { w.kind = 300; }},
        {"per-frame routine of another overlay",
         [](auto& o, auto&) { game::section03::object_kind(o.memory(), 264).per_frame_routine = 0x8022DC94; }},
        {"contact routine of another overlay",
         [](auto& o, auto&) { game::section03::object_kind(o.memory(), 264).contact_routine = 0x8022D754; }},
        {"unregistered model", [](auto& o, auto&) { o.part_handle(0) = 0x80380000; }},
        {"NaN x", [](auto& o, auto&) { o.memory().set_u32(o.x.address(), 0x7FC00000); }},
        {"infinite z", [](auto& o, auto&) { o.z = -INFINITY; }},
        {"NaN velocity y", [](auto&, auto& w) { w.memory().set_u32(w.velocity_y.address(), 0xFFC00001); }},
        {"infinite velocity z", [](auto&, auto& w) { w.velocity_z = INFINITY; }},
    };
    for (const Case& c : cases) {
        const std::uint32_t object = make_enemy(40, 264, kKind264);
        ASSERT_TRUE(native_enemy_actor_lookup(ram.rdram(), object).found) << c.what;
        c.spoil(velm_object_record{ram.mem(), object}, velm_object_work{ram.mem(), work_address(40)});
        EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), object).found) << c.what;
    }
    loaded_sections().clear();
    EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), make_enemy(41, 264, kKind264)).found) << "section not loaded";
}

TEST_F(EnemyKinds, OnlyPoolEnemiesHaveAnIdentity) {
    make_enemy(29, 264, kKind264);
    make_enemy(599, 264, kKind264);
    EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), object_address(29)).found);
    EXPECT_TRUE(native_enemy_actor_lookup(ram.rdram(), object_address(599)).found);
    EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), object_address(600)).found);
    EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), object_address(599) + 4).found);
    EXPECT_FALSE(native_enemy_actor_lookup(nullptr, object_address(599)).found);
}

TEST_F(EnemyKinds, AWordNotTheKindsOwnIsNotCompared) {
    EnemyKindRoutines descriptor = kKind265;
    descriptor.spawn = 0x80210000;
    descriptor.contact = 0x8022FFF0;
    EXPECT_TRUE(native_enemy_actor_lookup(ram.rdram(), make_enemy(50, 265, descriptor)).found);
}

TEST_F(EnemyKinds, ChildListCountsMustFit) {
    struct Case {
        std::int16_t count;
        bool found;
    };
    for (const Case c : {Case{58, true}, Case{59, false}, Case{-1, false}, Case{0, true}}) {
        const std::uint32_t object = make_enemy(60, 272, kKind272);
        velm_object_work{ram.mem(), work_address(60)}.counter[8] = c.count;
        EXPECT_EQ(native_enemy_actor_lookup(ram.rdram(), object).found, c.found) << c.count;
    }
}

// Kinds 29 and 30 share their per-frame and contact routines; the spawn routine tells them apart.
TEST_F(EnemyKinds, PerSectionRowsCompareTheSpawnRoutineToo) {
    const std::uint32_t object = make_enemy(70, 29, kKind29);
    EXPECT_TRUE(native_enemy_actor_lookup(ram.rdram(), object).found);
    EXPECT_TRUE(native_enemy_actor_has_section_rows(ram.rdram(), object));
    set_descriptor(29, kKind30);
    EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), object).found);
}

TEST_F(EnemyKinds, AKindOfTwoSectionsResolvesThroughTheLoadedOne) {
    const std::uint32_t object = make_enemy(80, 521, kKind521In46);
    EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), object).found);
    loaded_sections() = {kSection46};
    EXPECT_EQ(native_enemy_actor_lookup(ram.rdram(), object).identity.section_rom, kSection46);
    loaded_sections() = {kSection9};
    EXPECT_EQ(native_enemy_actor_lookup(ram.rdram(), object).identity.section_rom, kSection9);
}

TEST_F(EnemyKinds, AKindWithoutItsRowKeepsTheGamesMotionAndIsLoggedOnce) {
    loaded_sections().insert(kSection17);
    EnemyKindRoutines unlisted{kSection17, 300, 0x80230000, 0x80230100, 0x80230200};
    const std::uint32_t first = make_enemy(90, 300, unlisted);
    const std::uint32_t second = make_enemy(91, 300, unlisted);
    EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), first).found);
    EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), second).found);
    EXPECT_TRUE(native_enemy_actor_lookup(ram.rdram(), make_enemy(92, 264, kKind264)).found);
    ASSERT_EQ(log_lines().size(), 1u);
    EXPECT_EQ(log_lines()[0], "Unreviewed enemy kind 300 of section 0x1561E0: it keeps the game's own motion");
    EXPECT_FALSE(native_enemy_kind_has_direct_row(300));
    EXPECT_TRUE(native_enemy_kind_has_direct_row(264));
}

TEST_F(EnemyKinds, TheCoverageReportListsTheRowsStillMissing) {
    const std::string report = native_enemy_kind_coverage_report(*table_);
    EXPECT_NE(report.find("section 0x12FD90: 273 316 317 374 375 376\n"), std::string::npos) << report;
    EXPECT_NE(report.find("section 0x1456C0: 31 32"), std::string::npos) << report;
    // Every row of the coverage (218 direct, 292 per section) is missing but the seven listed.
    EXPECT_EQ(table_->missing_rows().size(), 218u + 292u - 7u);
}

}  // namespace enemy_kinds_test

namespace enemy_kinds_test {

// Program start hands over the sections' lists; the layer then asks the overlay tracking.
TEST_F(EnemyFixture, InstalledKindsFollowTheOverlayTracking) {
    install_enemy_motion({kKind264}, log);
    ASSERT_NE(native_enemy_kind_table(), nullptr);
    EXPECT_TRUE(native_enemy_kind_has_direct_row(264));
    EXPECT_FALSE(native_enemy_kind_has_direct_row(265));
    // No overlay is loaded here.
    EXPECT_FALSE(native_enemy_actor_lookup(ram.rdram(), make_enemy(31, 264, kKind264)).found);
    uninstall_enemy_motion();
    EXPECT_EQ(native_enemy_kind_table(), nullptr);
}

}  // namespace enemy_kinds_test

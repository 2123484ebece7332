// Section 31's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick gives back the tick's start at u = 0 and the stored value at
// u = 1, bit for bit, and the layer's coverage report no longer names the section. The sites its
// native home takes answer only for the kinds whose routines make those stores.
#include "../stage_overlays/enemy_row_recording.h"
#include "game/section31/hook_sites.h"

#include "native/enemies/enemy_store_sites.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace section31_enemy_rows_test {

using namespace enemy_row_recording;
namespace site = game::section31::site;

// A per-frame routine that hands the site of the case a value in f0 (12.5 unless a case says) and
// stores it into the heading, which held 350.
inline std::uint32_t g_site = 0;
inline float g_value = 12.5f;
inline void velm_section31_site_store_routine(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_enemy_update(rdram, ctx, g_per_frame, g_section_rom, velm_section31_site_store_routine)) {
        return;
    }
    const GuestMemory mem{rdram};
    guest_set_fpr_s(ctx, 0, g_value);
    velm_native_enemy_equation_hook(rdram, ctx, g_site);
    mem.set_f32(mem.u32(mem.u32(kCurrentObject) + 0x98) + 4, guest_fpr_s(ctx, 0));
}

class Section31EnemyRows : public EnemyRowRecording {
protected:
    Section31EnemyRows() : EnemyRowRecording(velm_section31_definition()) {}
    ~Section31EnemyRows() override { g_value = 12.5f; }

    // Kind `kind` runs the routine above once inside a preview slice, storing at `pc`.
    std::uint32_t record_site_store(std::int16_t kind, std::uint32_t pc);
};

TEST_F(Section31EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    for (const StoreCase& store : cases_of_every_row(277)) {
        expect_recorded(store);
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
    const std::string report = native_enemy_store_site_coverage_report();
    EXPECT_EQ(report.find("section 31 ("), std::string::npos) << "as many rows as its sites need\n" << report;
}

std::uint32_t Section31EnemyRows::record_site_store(std::int16_t kind, std::uint32_t pc) {
    log_lines().clear();
    const EnemyKindRoutines routines = kind_routines(kind);
    use_kinds({routines});
    loaded_sections() = {velm_section31_definition().rom_addr};
    native_enemy_reset();
    const std::uint32_t object = make_enemy(kObjectIndex, kind, routines);
    const GuestMemory mem = ram.mem();
    mem.set_u32(kCurrentObject, object);
    const std::uint32_t heading = mem.u32(object + 0x98) + 4;
    mem.set_f32(heading, 350.0f);
    g_site = pc;
    g_per_frame = routines.per_frame;
    const velm::native_time::ContinuousSimulationScope scope({500'000'000, 2'000'000'000, 3, 0});
    velm_section31_site_store_routine(ram.rdram(), &ctx_);
    return heading;
}

TEST_F(Section31EnemyRows, ATermOfItsHomeFromAValueThatIsNotFiniteIsAnInvalidEquation) {
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        g_value = bad;
        try {
            record_site_store(281, site::kChargerTurnSite);
            ADD_FAILURE() << "no throw for " << bad;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Invalid enemy equation");
        }
        EXPECT_FALSE(native_enemy_evaluation_active()) << "the recording ended with the throw";
    }
}

TEST_F(Section31EnemyRows, ASiteOfItsHomeReachedByAnotherKindReportsTheUnreviewedStore) {
    struct Case {
        std::int16_t kind;
        std::uint32_t pc;
        const char* logged;  // empty: the heading's turn is recorded
    };
    const Case cases[] = {
        {281, site::kChargerTurnSite, ""},
        {277, site::kChargerTurnSite,
         "Unreviewed Native enemy mathematical store: enemy kind 277 of section 0xD9910 keeps the game's own "
         "motion"},
        {281, site::kGliderRiseAimSite,
         "Unreviewed Native enemy mathematical store: enemy kind 281 of section 0xD9910 keeps the game's own "
         "motion"},
        {269, site::kCirclerSpeedSite,
         "Unreviewed Native enemy mathematical store: enemy kind 269 of section 0xD9910 keeps the game's own "
         "motion"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " site 0x" << std::hex << c.pc);
        const std::uint32_t heading = record_site_store(c.kind, c.pc);
        const std::optional<Period>& record = native_enemy_stores().periods[kObjectIndex - 30];
        ASSERT_TRUE(record.has_value());
        if (*c.logged != '\0') {
            ASSERT_EQ(log_lines().size(), 1u);
            EXPECT_EQ(log_lines().front(), c.logged);
            EXPECT_TRUE(record->equations.empty());
            continue;
        }
        EXPECT_TRUE(log_lines().empty()) << log_lines().front();
        ASSERT_EQ(record->equations.size(), 1u);
        const Equation& turn = record->equations.front();
        EXPECT_EQ(turn.address, static_cast<std::int32_t>(heading));
        // 350 to 12.5 the shorter way: +22.5, at u = 0.5 by 11.25 to 361.25, wrapped 1.25.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(turn.evaluate(0.0)), std::bit_cast<std::uint32_t>(350.0f));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(turn.evaluate(0.5)), std::bit_cast<std::uint32_t>(1.25f));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(turn.evaluate(1.0)), std::bit_cast<std::uint32_t>(12.5f));
    }
}

}  // namespace section31_enemy_rows_test

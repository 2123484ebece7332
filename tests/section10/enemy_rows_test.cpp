// Section 10's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick of its kind gives back the tick's start at u = 0 and the stored
// value at u = 1, bit for bit; and the layer's coverage reports name the rows still missing of
// the other stage overlays, and none of this one's.
#include "../stage_overlays/enemy_row_recording.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/section_enemy_tables.h"

#include <string>
#include <vector>

namespace section10_enemy_rows_test {

using namespace enemy_row_recording;

class Section10EnemyRows : public EnemyRowRecording {
protected:
    Section10EnemyRows() : EnemyRowRecording(velm_section10_definition()) {}
};

// The values before and after worked out with the single-precision steps of the game's routines
// (a line adds its step, a turn wraps at 360).
TEST_F(Section10EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    const StoreCase cases[] = {
        {312, 0x8021DB24, 0.35f, 0.35f + 0.05f}, {312, 0x8021E5E8, 350.7f, (350.7f + 15.3f) - 360.0f},
        {313, 0x8021E730, 0.41f, 0.41f + 0.07f}, {313, 0x8021E834, 0.93f, 0.93f - 0.02f},
        {314, 0x8021EBE8, 12.5f, 12.5f + 30.0f}, {314, 0x8021EC30, 0.57f, 0.57f + 0.03f},
        {314, 0x8021EDF8, 6.25f, 6.25f - 1.0f},  {314, 0x8021F364, 340.0f, (340.0f + 25.0f) - 360.0f},
        {315, 0x8021F6EC, 8.0f, 8.0f + 3.5f},
    };
    ASSERT_EQ(store_sites().size(), std::size(cases)) << "every row of the list has its case";
    for (const StoreCase& store : cases) {
        expect_recorded(store);
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
}

TEST_F(Section10EnemyRows, TheCoverageReportsNameTheRowsStillMissingAndNoneOfTheBuiltOverlays) {
    use_kinds(section_enemy_kinds());
    const std::string kinds = native_enemy_kind_coverage_report(*table_);
    for (const char* built :
         {"section 0xEBAC0:", "section 0xCEC60:", "section 0xEDDB0:", "section 0xE5480:", "section 0x12FD90:",
          "section 0x142670:", "section 0x125180:", "section 0x104AE0:", "section 0x108730:"}) {
        EXPECT_EQ(kinds.find(built), std::string::npos) << built << "\n" << kinds;
    }

    const std::string stores = native_enemy_store_site_coverage_report();
    EXPECT_EQ(stores.find("section 10 "), std::string::npos) << stores;
    EXPECT_NE(stores.find("section 4 (0xCEC60): 0 of 19 store rows\n"), std::string::npos) << stores;
    EXPECT_NE(stores.find("section 15 (0xE5480): 0 of 61 store rows\n"), std::string::npos) << stores;
    native_enemy_set_section_store_sites({});
    EXPECT_NE(native_enemy_store_site_coverage_report().find("section 10 (0xEBAC0): 0 of 9 store rows\n"),
              std::string::npos);
}

}  // namespace section10_enemy_rows_test

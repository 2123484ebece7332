// Section 36's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick gives back the tick's start at u = 0 and the stored value at
// u = 1, bit for bit, and the layer's coverage report no longer names the section.
#include "../stage_overlays/enemy_row_recording.h"

#include <string>

namespace section36_enemy_rows_test {

using namespace enemy_row_recording;

class Section36EnemyRows : public EnemyRowRecording {
protected:
    Section36EnemyRows() : EnemyRowRecording(velm_section36_definition()) {}
};

TEST_F(Section36EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    for (const StoreCase& store : cases_of_every_row(436)) {
        expect_recorded(store);
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
    const std::string report = native_enemy_store_site_coverage_report();
    EXPECT_EQ(report.find("section 36 ("), std::string::npos) << "as many rows as its sites need\n" << report;
}

}  // namespace section36_enemy_rows_test

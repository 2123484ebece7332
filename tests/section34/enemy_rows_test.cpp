// Section 34's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick gives back the tick's start at u = 0 and the stored value at
// u = 1, bit for bit, none of them taken first by one of the section's own terms, and the list
// holds as many rows as the section's sites need.
#include "../stage_overlays/enemy_row_recording.h"

#include <string>

namespace section34_enemy_rows_test {

using namespace enemy_row_recording;

class Section34EnemyRows : public EnemyRowRecording {
protected:
    Section34EnemyRows() : EnemyRowRecording(velm_section34_definition()) {}
};

TEST_F(Section34EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    for (const StoreCase& store : cases_of_every_row(416)) {
        expect_recorded(store);
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
    const std::string report = native_enemy_store_site_coverage_report();
    EXPECT_EQ(report.find("section 34 ("), std::string::npos) << "as many rows as its sites need\n" << report;
}

}  // namespace section34_enemy_rows_test

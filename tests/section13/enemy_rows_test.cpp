// Section 13's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick gives back the tick's start at u = 0 and the stored value at
// u = 1, bit for bit, and the layer's coverage report no longer names the section.
#include "../stage_overlays/enemy_row_recording.h"

#include "native/enemies/enemy_store_sites.h"

#include <string>

namespace section13_enemy_rows_test {

using namespace enemy_row_recording;

class Section13EnemyRows : public EnemyRowRecording {
protected:
    Section13EnemyRows() : EnemyRowRecording(velm_section13_definition()) {}
};

TEST_F(Section13EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    for (const StoreCase& store : cases_of_every_row(326)) {
        expect_recorded(store);
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
    const std::string report = native_enemy_store_site_coverage_report();
    EXPECT_EQ(report.find("section 13 ("), std::string::npos) << "as many rows as its sites need\n" << report;
}

}  // namespace section13_enemy_rows_test

// Section 37's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick gives back the tick's start at u = 0 and the stored value at
// u = 1, bit for bit, and a turn goes the shorter way. Its list holds the rows its played runs
// meet and the rows whose terms the section's native home changes; the rest of its sites' rows
// are still to come, so the coverage report still names the section.
#include "../stage_overlays/enemy_row_recording.h"

namespace section37_enemy_rows_test {

using namespace enemy_row_recording;

class Section37EnemyRows : public EnemyRowRecording {
protected:
    Section37EnemyRows() : EnemyRowRecording(velm_section37_definition()) {}
};

TEST_F(Section37EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    for (const StoreCase& store : cases_of_every_row(446)) {
        expect_recorded(store);
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
}

}  // namespace section37_enemy_rows_test

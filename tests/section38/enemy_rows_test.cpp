// Section 38's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick gives back the tick's start at u = 0 and the stored value at
// u = 1, bit for bit, none of them taken first by one of the section's own terms.
#include "../stage_overlays/enemy_row_recording.h"

namespace section38_enemy_rows_test {

using namespace enemy_row_recording;

class Section38EnemyRows : public EnemyRowRecording {
protected:
    Section38EnemyRows() : EnemyRowRecording(velm_section38_definition()) {}
};

TEST_F(Section38EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    for (const StoreCase& store : cases_of_every_row(460)) {
        expect_recorded(store);
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
}

}  // namespace section38_enemy_rows_test

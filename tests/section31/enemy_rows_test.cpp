// Section 31's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick gives back the tick's start at u = 0 and the stored value at
// u = 1, bit for bit.
#include "../stage_overlays/enemy_row_recording.h"

namespace section31_enemy_rows_test {

using namespace enemy_row_recording;

class Section31EnemyRows : public EnemyRowRecording {
protected:
    Section31EnemyRows() : EnemyRowRecording(velm_section31_definition()) {}
};

TEST_F(Section31EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    for (const StoreCase& store : cases_of_every_row(277)) {
        expect_recorded(store);
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
}

}  // namespace section31_enemy_rows_test

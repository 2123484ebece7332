// Section 38's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick gives back the tick's start at u = 0 and the stored value at
// u = 1, bit for bit, none of them taken first by one of the section's own terms, and the layer's
// coverage report no longer names the section.
#include "../stage_overlays/enemy_row_recording.h"
#include "game/section38/hook_sites.h"
#include "game/section38/satellites.h"

#include <bit>
#include <string>

namespace section38_enemy_rows_test {

using namespace enemy_row_recording;

// The final dive's tilt as the routine stores it: the tilt toward the point (0, 80, 0).
inline float g_tilt = 0.0f;
void tilt_routine(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_enemy_update(rdram, ctx, g_per_frame, g_section_rom, tilt_routine)) {
        return;
    }
    const GuestMemory mem{rdram};
    guest_set_fpr_s(ctx, 0, g_tilt);
    velm_native_enemy_equation_hook(rdram, ctx, game::section38::site::kFinalDiveTiltSite);
    mem.set_f32(mem.u32(kCurrentObject) + 12, guest_fpr_s(ctx, 0));
}

class Section38EnemyRows : public EnemyRowRecording {
protected:
    Section38EnemyRows() : EnemyRowRecording(velm_section38_definition()) {}
};

TEST_F(Section38EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    for (const StoreCase& store : cases_of_every_row(460)) {
        expect_recorded(store);
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
    const std::string report = native_enemy_store_site_coverage_report();
    EXPECT_EQ(report.find("section 38 ("), std::string::npos) << "as many rows as its sites need\n" << report;
}

// The creature at (0, 380, 300) dives toward (0, 80, 0), 300 below and 300 away: the game's
// reversed angle of (300, 300) is 315, and the tilt 0 less that is 45, nose down. The term aims
// from the creature's own place at the tick's start, where it stands still here: at u = 0 it
// gives the same 45, not the 315 of the angle taken the other way.
TEST_F(Section38EnemyRows, TheFinalDivesTiltAimsNoseDownAtThePointBelow) {
    const EnemyKindRoutines routines = kind_routines(454);
    use_kinds({routines});
    loaded_sections() = {section_.rom_addr};
    native_enemy_reset();
    const std::uint32_t object = make_enemy(kObjectIndex, 454, routines);
    const GuestMemory mem = ram.mem();
    mem.set_u32(kCurrentObject, object);
    mem.set_f64(game::section38::kCircleAngleFactor, 0.017453292519943295);
    mem.set_f32(object + 0x9C, 0.0f);
    mem.set_f32(object + 0xA0, 380.0f);
    mem.set_f32(object + 0xA4, 300.0f);
    mem.set_f32(object + 12, 45.0f);
    g_tilt = 45.0f;
    g_per_frame = routines.per_frame;
    {
        const velm::native_time::ContinuousSimulationScope scope({500'000'000, 2'000'000'000, 3, 0});
        tilt_routine(ram.rdram(), &ctx_);
    }
    const std::optional<Period>& record = native_enemy_stores().periods[kObjectIndex - 30];
    ASSERT_TRUE(record.has_value());
    const auto tilt = std::find_if(record->equations.begin(), record->equations.end(), [&](const Equation& e) {
        return e.address == static_cast<std::int32_t>(object + 12);
    });
    ASSERT_NE(tilt, record->equations.end());
    EXPECT_EQ(tilt->kind, 4u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(tilt->evaluate(0.0)), std::bit_cast<std::uint32_t>(45.0f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(tilt->evaluate(1.0)), std::bit_cast<std::uint32_t>(45.0f));
}

}  // namespace section38_enemy_rows_test

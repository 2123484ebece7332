// Section 37's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick gives back the tick's start at u = 0 and the stored value at
// u = 1, bit for bit, and a turn goes the shorter way. Its list holds the rows its played runs
// meet and the rows whose terms the section's native home changes; the rest of its sites' rows
// are still to come, so the coverage report still names the section. And the home's own terms of
// the rider's scale, the creature's sinking height and the decoy sweep's lifted landing, halfway
// through the tick.
#include "../stage_overlays/enemy_row_recording.h"
#include "game/section37/creature.h"
#include "game/section37/decoy_sweep.h"
#include "game/section37/hook_sites.h"
#include "game/section37/rider.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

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

// A store at one of the home's own sites: the kind, the site, the field of the object record, the
// creature's angle counter, the field's value before, the register's, whether the routine then
// puts the field at 0 (the sink's landing), and the bits expected at the tick's end and halfway
// through it (by a double-precision script, each rounded to float).
struct TermCase {
    const char* what;
    std::int16_t kind;
    std::uint32_t pc;
    std::uint32_t offset;
    std::int16_t angle;
    std::uint32_t start;
    std::uint32_t stored;
    bool then_zero;
    std::uint32_t end;
    std::uint32_t halfway;
};

const TermCase* g_term = nullptr;
std::uint32_t g_term_per_frame = 0;

// The store of the case, as a translated routine makes it: the entry hook, the float-store hook at
// the site, then the store of what the hook leaves in f0 (and of 0 where the routine lands).
void velm_s37_term_store_routine(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_enemy_update(rdram, ctx, g_term_per_frame, game::section37::kRomAddress,
                                 velm_s37_term_store_routine)) {
        return;
    }
    const GuestMemory mem{rdram};
    guest_set_fpr_s(ctx, 0, std::bit_cast<float>(g_term->stored));
    velm_native_enemy_equation_hook(rdram, ctx, g_term->pc);
    const std::uint32_t field = mem.u32(kCurrentObject) + g_term->offset;
    mem.set_f32(field, guest_fpr_s(ctx, 0));
    if (g_term->then_zero) {
        mem.set_f32(field, 0.0f);
    }
}

constexpr std::uint32_t kScaleX = 0x18;
constexpr std::uint32_t kHeight = 0xA0;

// The rider grows from 0.05 a fifth of the way to 1.2 and vanishes a tenth of the way to 2.0 from
// 1.0, closing on its target by the same share through the tick; the sink on its wave (the height
// before on the cosine of the angle before, 42) stays on it, one unit in the last place off it
// goes straight to what the register holds, and once its angle reaches 90 it lands at 0. The
// sweep's landing lifts the height its cosine wave set by 10 (40 cos 42 + 10 before, 40 cos 49 + 10
// stored): on the raised wave halfway at 40 cos 45.5 + 10, one unit in the last place off it a line.
const TermCase kTermCases[] = {
    {"RiderGrows", 451, game::section37::site::kRiderGrowScaleXSite, kScaleX, 0, 0x3D4CCCCD, 0x3E8F5C29, false,
     0x3E8F5C29, 0x3E2F85C5},
    {"RiderVanishes", 451, game::section37::site::kRiderVanishScaleXSite, kScaleX, 0, 0x3F800000, 0x3F8CCCCD, false,
     0x3F8CCCCD, 0x3F86918C},
    {"SinkOnItsWave", 446, game::section37::site::kSinkHeightSite, kHeight, 49, 0x4314A104, 0x43098000, false,
     0x43098000, 0x430C2E8E},
    {"SinkOffItsWave", 446, game::section37::site::kSinkHeightSite, kHeight, 49, 0x4314A105, 0x43098000, false,
     0x43098000, 0x430F1082},
    {"SinkLands", 446, game::section37::site::kSinkHeightSite, kHeight, 91, 0x41A00000, 0xC05F5C29, true, 0x00000000,
     0x41200000},
    {"SweepLiftOnItsWave", 446, game::section37::site::kSweepLandLiftSite, kHeight, 49, 0x421EE736, 0x4210F82E, false,
     0x4210F82E, 0x4218253E},
    {"SweepLiftOffItsWave", 446, game::section37::site::kSweepLandLiftSite, kHeight, 49, 0x421EE737, 0x4210F82E, false,
     0x4210F82E, 0x4217EFB2},
};

TEST_F(Section37EnemyRows, TheHomesTermsOfTheRidersScaleTheSinkingHeightAndTheSweepsLift) {
    const GuestMemory mem = ram.mem();
    mem.set_f64(game::section37::kRiderGrowTarget, 1.2);
    mem.set_f64(game::section37::kRiderGrowFraction, 0.2);
    mem.set_f64(game::section37::kRiderVanishTarget, 2.0);
    mem.set_f64(game::section37::kRiderVanishLimit, 0.1);
    mem.set_f64(game::section37::kSinkFactor, std::numbers::pi / 180.0);
    mem.set_f64(game::section37::kSweepLandFactor, std::numbers::pi / 180.0);
    for (const TermCase& term : kTermCases) {
        SCOPED_TRACE(term.what);
        const EnemyKindRoutines routines = kind_routines(term.kind);
        use_kinds({routines});
        loaded_sections() = {game::section37::kRomAddress};
        native_enemy_reset();
        const std::uint32_t object = make_enemy(kObjectIndex, term.kind, routines);
        mem.set_u32(kCurrentObject, object);
        mem.set_s16(mem.u32(object + 0x98) + 0x36, term.angle);
        mem.set_u32(object + term.offset, term.start);
        g_term = &term;
        g_term_per_frame = routines.per_frame;
        {
            const velm::native_time::ContinuousSimulationScope scope({500'000'000, 2'000'000'000, 3, 0});
            velm_s37_term_store_routine(ram.rdram(), &ctx_);
        }
        const std::optional<Period>& record = native_enemy_stores().periods[kObjectIndex - 30];
        ASSERT_TRUE(record.has_value());
        const auto equation = std::find_if(record->equations.begin(), record->equations.end(), [&](const Equation& e) {
            return e.address == static_cast<std::int32_t>(object + term.offset);
        });
        ASSERT_NE(equation, record->equations.end());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(equation->evaluate(0.0)), term.start);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(equation->evaluate(0.5)), term.halfway);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(equation->evaluate(1.0)), term.end);
    }
    g_term = nullptr;
}

}  // namespace section37_enemy_rows_test

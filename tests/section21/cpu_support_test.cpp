// The computer driver's support: the surface probe on the small course mesh (below, above, none),
// the throttle checks of the four courses (the margin's range by option, a drive at the limit,
// only A let go, and a zone with no target left alone) and the unused integer power.
#include "game/section21/cpu_support.h"
#include "course_mesh_fixture.h"
#include "game/section00/collision.h"
#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <set>

namespace cpu_support_test {

using namespace game::section21;
namespace s0 = game::section00;
using section21_test::Calls;

constexpr std::uint32_t kRandomBelow = 0x8003196C;

class CpuSupport : public section21_test::RecordingTest {
protected:
    static constexpr std::int32_t kPlayer = 3;
    CpuSupport()
        : RecordingTest({fn::velm_s21_surface_at, fn::velm_s21_cpu_throttle_course0, fn::velm_s21_cpu_throttle_course1,
                         fn::velm_s21_cpu_throttle_course2, fn::velm_s21_cpu_throttle_course3}) {}
};

TEST_F(CpuSupport, TheProbeAnswersTheSurfaceToStandOnAndZeroWhereThereIsNone) {
    section21_test::plant_course_mesh(mem, ram);
    struct Case {
        float x, y, z;
        std::uint32_t surface;
    };
    for (const Case& c :
         {Case{20.0f, 30.0f, 60.0f, velm_s21_road_surface}, Case{60.0f, 100.0f, 20.0f, section21_test::kSlopeSurface},
          Case{60.0f, 20.0f, 20.0f, section21_test::kSlopeSurface},  // the slope above
          Case{500.0f, 20.0f, 20.0f, 0}}) {                          // off the mesh
        std::uint32_t surface = 1;
        run([&] { surface = call().f12(c.x).f14(c.y).arg_float_bits(c.z).call(velm_s21_surface_at).v0(); });
        EXPECT_EQ(surface, c.surface) << c.x << " " << c.y;
        EXPECT_EQ(calls().size(), 1u);
        EXPECT_EQ(calls()[0].second, 0u);
    }
}

class CpuThrottle : public CpuSupport {
protected:
    struct Course {
        guest_func check;
        std::uint32_t table;
        std::uint32_t entries;
        std::uint32_t factor;
    };
    static constexpr Course kCourses[4] = {
        {velm_s21_cpu_throttle_course0, 0x801CC420, 8, 0x801CC8F0},
        {velm_s21_cpu_throttle_course1, 0x801CC440, 10, 0x801CC8F8},
        {velm_s21_cpu_throttle_course2, 0x801CC468, 17, 0x801CC900},
        {velm_s21_cpu_throttle_course3, 0x801CC4AC, 14, 0x801CC908},
    };
    // Targets 10c + k + 0.5 and factors (c + 1) / 4: every limit is a float.
    CpuThrottle() {
        for (std::uint32_t c = 0; c < 4; ++c) {
            for (std::uint32_t k = 0; k < kCourses[c].entries; ++k) {
                mem.set_f32(kCourses[c].table + 4 * k, 10.0f * c + k + 0.5f);
            }
            mem.set_f64(kCourses[c].factor, (c + 1) / 4.0);
        }
    }
    // The margin the next draw of random_below(range) gives, the random state left as it was.
    std::int32_t next_margin(std::int32_t range) {
        const std::uint16_t state = mem.u16(s0::kRandomState);
        const std::int32_t drawn = call(velm_random_below, {static_cast<std::uint32_t>(range)}).s_v0();
        mem.set_u16(s0::kRandomState, state);
        return drawn;
    }
    void hold(std::uint16_t buttons) const { mem.set_u16(s0::kPadHeld + 2 * kPlayer, buttons); }
    std::uint16_t held() const { return mem.u16(s0::kPadHeld + 2 * kPlayer); }
    void check(std::uint32_t c, std::uint32_t zone) {
        run([&] { call(kCourses[c].check, {kPlayer, zone}); });
    }
};

TEST_F(CpuThrottle, EachCourseLetsGoOfAOnlyAboveItsZonesTargetPlusTheMargin) {
    std::set<std::int32_t> margins;
    for (std::uint32_t c = 0; c < 4; ++c) {
        for (const std::int16_t option : {1, 0}) {
            for (const std::uint32_t zone : {0u, 5u, kCourses[c].entries - 1}) {
                mem.set_s16(kOptionB, option);
                // The limit of the check's own draw.
                const auto limit = [&] {
                    const std::int32_t margin = next_margin(option != 0 ? 10 : -10);
                    margins.insert(margin);
                    return (10.0f * c + zone + 0.5f) + margin * ((c + 1) / 4.0f);
                };
                // At the limit: held as it was.
                player(kPlayer).drive = limit();
                hold(0xC0F0);
                check(c, zone);
                EXPECT_EQ(held(), 0xC0F0) << c << " " << zone;
                EXPECT_EQ(calls(), (Calls{{kRandomBelow, 0}}));
                // The next float above: only A is let go.
                player(kPlayer).drive = std::nextafter(limit(), 1e9f);
                hold(0xC0F0);
                check(c, zone);
                EXPECT_EQ(held(), 0x40F0) << c << " " << zone;
                // Without A held nothing is added.
                player(kPlayer).drive = 1e6f;
                hold(0x0010);
                check(c, zone);
                EXPECT_EQ(held(), 0x0010);
            }
        }
    }
    for (const std::int32_t margin : margins) {
        EXPECT_GE(margin, -9);
        EXPECT_LE(margin, 10);
    }
}

TEST_F(CpuThrottle, AZoneWithoutATargetLeavesTheButtonsAndTheRandomNumbersAlone) {
    for (std::uint32_t c = 0; c < 4; ++c) {
        for (const std::uint32_t zone : {kCourses[c].entries, 999u, 0xFFFFFFFFu}) {
            player(kPlayer).drive = 1e6f;
            hold(0x8000);
            const std::uint16_t state = mem.u16(s0::kRandomState);
            check(c, zone);
            EXPECT_EQ(held(), 0x8000) << c << " " << zone;
            EXPECT_EQ(mem.u16(s0::kRandomState), state);
            EXPECT_TRUE(calls().empty());
        }
    }
}

TEST_F(CpuSupport, TheIntegerPowerMultipliesIn32Bits) {
    struct Case {
        std::int32_t base, exponent;
        std::uint32_t power;
    };
    for (const Case& c : {Case{2, 10, 1024}, Case{3, 0, 1}, Case{5, -2, 1}, Case{7, 5, 16807}, Case{2, 32, 0},
                          Case{-3, 3, 4294967269u}, Case{3, 40000, 3252907265u}}) {
        EXPECT_EQ(
            call(velm_s21_int_power, {static_cast<std::uint32_t>(c.base), static_cast<std::uint32_t>(c.exponent)}).v0(),
            c.power)
            << c.base << "^" << c.exponent;
    }
}

}  // namespace cpu_support_test

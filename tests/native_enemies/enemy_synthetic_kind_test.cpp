// A synthetic enemy kind whose update routine is written as the translated routines are: it
// enters the kind entry hook through its slot, and before each float store calls the float-store
// hook, whose rows come from the routine's own store instructions. Recorded over one tick, the
// record must give back the tick's start values at u = 0 and the game's stored values at u = 1,
// bit for bit.
#include "enemy_fixture.h"

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/simulation_scope.h"

#include "recompiler/encoder.h"
#include "recompiler/instruction.h"
#include "runtime/native_hooks/object_library.h"

#include <bit>
#include <cmath>
#include <stdexcept>

namespace enemy_synthetic_kind_test {

using namespace enemy_test;

// Kind 473 of section 39, its per-frame routine, and the routine's two stores: the heading (work
// +4) from f2, the height (object +0xA0) from f0.
const EnemyKindRoutines kWalker{kSection39, 473, 0, 0x8021D7B4, 0x8021D800};
constexpr std::uint32_t kHeadingStore = 0x8021D7E8;
constexpr std::uint32_t kHeightStore = 0x8021D7F4;
constexpr int kS0 = 16;
constexpr int kS1 = 17;

// swc1 $f2,4(s1) and swc1 $f0,160(s0): the routine's store instructions. mips-linux-gnu-as and
// mips-linux-gnu-objdump give e6220004 and e60000a0 for them.
std::uint32_t heading_store_word() {
    return mipsgen::encode(mipsgen::InstrId::Swc1, {.rs = kS1, .rt = 2, .immediate = 4});
}
std::uint32_t height_store_word() {
    return mipsgen::encode(mipsgen::InstrId::Swc1, {.rs = kS0, .rt = 0, .immediate = 160});
}

// A walker that sets itself up first: it places its heading at 10 and its height at 100 without a
// hook, as a state's first tick does, before the turn and the climb.
bool g_places_first = false;

// The walker turns its heading by 15.3 degrees a tick, wrapping at 360, and climbs 0.37 a tick.
void velm_synthetic_walker(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_enemy_update(rdram, ctx, kWalker.per_frame, kWalker.section_rom, velm_synthetic_walker)) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(kCurrentObject);
    ctx->r[kS0] = object;
    ctx->r[kS1] = mem.u32(object + 0x98);
    const std::uint32_t work = static_cast<std::uint32_t>(ctx->r[kS1]);
    if (g_places_first) {
        mem.set_f32(work + 4, 10.0f);
        mem.set_f32(object + 0xA0, 100.0f);
    }
    float heading = mem.f32(work + 4) + 15.3f;
    if (heading >= 360.0f) {
        heading = heading - 360.0f;
    }
    guest_set_fpr_s(ctx, 2, heading);
    velm_native_enemy_equation_hook(rdram, ctx, kHeadingStore);
    mem.set_f32(work + 4, guest_fpr_s(ctx, 2));
    guest_set_fpr_s(ctx, 0, mem.f32(object + 0xA0) + 0.37f);
    velm_native_enemy_equation_hook(rdram, ctx, kHeightStore);
    mem.set_f32(object + 0xA0, guest_fpr_s(ctx, 0));
}

bool in_world_update() { return true; }

class SyntheticEnemyKind : public EnemyFixture {
protected:
    SyntheticEnemyKind() {
        velm_native_enemy_update.install(native_enemy_update);
        velm_native_enemy_equation_hook.install(native_enemy_equation_hook);
        native_enemy_set_preview_services({in_world_update, nullptr, nullptr});
        native_enemy_set_section_store_sites({
            native_enemy_store_site_from_instruction(kSection39, kHeadingStore, heading_store_word(), 1, 19),
            native_enemy_store_site_from_instruction(kSection39, kHeightStore, height_store_word(), 0, 18),
        });
        guest_context_clear(&ctx_);
    }
    ~SyntheticEnemyKind() override {
        velm_native_enemy_update.uninstall();
        velm_native_enemy_equation_hook.uninstall();
        native_enemy_set_preview_services({});
        native_enemy_set_section_store_sites({});
        g_places_first = false;
    }

    // The walker recorded over one tick from a heading of 350.7 and a height of 20.1.
    const Period& record_walker() {
        use_kinds({kWalker});
        loaded_sections() = {kSection39};
        object_ = make_enemy(45, 473, kWalker);
        work_ = work_address(45);
        const GuestMemory mem = ram.mem();
        mem.set_u32(kCurrentObject, object_);
        mem.set_f32(work_ + 4, 350.7f);
        mem.set_f32(object_ + 0xA0, 20.1f);
        mem.set_f32(work_ + 0x14, 0.0f);
        {
            const velm::native_time::ContinuousSimulationScope scope({500'000'000, 2'000'000'000, 3, 0});
            velm_synthetic_walker(ram.rdram(), &ctx_);
        }
        const std::optional<Period>& record = native_enemy_stores().periods[15];
        EXPECT_TRUE(record.has_value());
        return *record;
    }

    guest_context ctx_{};
    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
};

TEST_F(SyntheticEnemyKind, TheStoreInstructionsAreTheAssemblersWords) {
    EXPECT_EQ(heading_store_word(), 0xE6220004u);
    EXPECT_EQ(height_store_word(), 0xE60000A0u);
    EXPECT_EQ(mipsgen::decode(heading_store_word(), kHeadingStore).text(), "swc1\t$f2,4(s1)");
    const EnemyStoreSite row =
        native_enemy_store_site_from_instruction(kSection39, kHeightStore, height_store_word(), 0, 18);
    EXPECT_EQ(row.offset, 160);
    EXPECT_EQ(row.value_register, 0u);
    const std::uint32_t load = mipsgen::encode(mipsgen::InstrId::Lwc1, {.rs = kS0, .rt = 0, .immediate = 160});
    EXPECT_THROW(native_enemy_store_site_from_instruction(kSection39, kHeightStore, load, 0, 18),
                 std::invalid_argument);
}

TEST_F(SyntheticEnemyKind, ARecordedTickGivesItsStartAtZeroAndTheGameStoresAtOne) {
    // What the console's routine would store, from the same single-precision steps.
    const float heading_end = (350.7f + 15.3f) - 360.0f;
    const float height_end = 20.1f + 0.37f;
    const Period& record = record_walker();
    const std::uint32_t object = object_;
    const std::uint32_t work = work_;
    const GuestMemory mem = ram.mem();
    ASSERT_EQ(record.equations.size(), 2u);
    const Equation& heading = record.equations[0];
    const Equation& height = record.equations[1];
    EXPECT_EQ(heading.address, static_cast<std::int32_t>(work + 4));
    EXPECT_EQ(height.address, static_cast<std::int32_t>(object + 0xA0));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(heading.evaluate(0.0)), std::bit_cast<std::uint32_t>(350.7f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(heading.evaluate(1.0)), std::bit_cast<std::uint32_t>(heading_end));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(height.evaluate(0.0)), std::bit_cast<std::uint32_t>(20.1f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(height.evaluate(1.0)), std::bit_cast<std::uint32_t>(height_end));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(native_enemy_axis_value(record, 0.0, 1).position),
              std::bit_cast<std::uint32_t>(20.1f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(native_enemy_axis_value(record, 1.0, 1).position),
              std::bit_cast<std::uint32_t>(height_end))
        << "the height plus a vertical speed of 0";
    EXPECT_EQ(mem.f32(work + 4), 350.7f) << "the guest is rewound to the tick's start";
    EXPECT_EQ(mem.f32(object + 0xA0), 20.1f);
    EXPECT_EQ(record.end_heading, heading_end);
}

// Placed without a hook first, the fields still start the tick where the tick began: the heading
// turns the shorter way from 350.7 to 25.3 (+34.6, across 360), the height climbs from 20.1 to
// 100.37, and the rewind leaves the guest as the routine found it.
TEST_F(SyntheticEnemyKind, AFieldWrittenWithoutAHookBeforeItsStoreStartsWhereTheTickBegan) {
    g_places_first = true;
    const Period& record = record_walker();
    ASSERT_EQ(record.equations.size(), 2u);
    const Equation& heading = record.equations[0];
    const Equation& height = record.equations[1];
    const float heading_end = 10.0f + 15.3f;
    const float height_end = 100.0f + 0.37f;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(heading.evaluate(0.0)), std::bit_cast<std::uint32_t>(350.7f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(heading.evaluate(1.0)), std::bit_cast<std::uint32_t>(heading_end));
    EXPECT_EQ(heading.rate, std::remainder(static_cast<double>(heading_end) - static_cast<double>(350.7f), 360.0));
    EXPECT_GT(heading.rate, 0.0) << "the shorter way round";
    EXPECT_EQ(std::bit_cast<std::uint32_t>(height.evaluate(0.0)), std::bit_cast<std::uint32_t>(20.1f));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(height.evaluate(1.0)), std::bit_cast<std::uint32_t>(height_end));
    const GuestMemory mem = ram.mem();
    EXPECT_EQ(mem.f32(work_ + 4), 350.7f) << "the guest is rewound to the tick's start";
    EXPECT_EQ(mem.f32(object_ + 0xA0), 20.1f);
}

}  // namespace enemy_synthetic_kind_test

// The town characters on their own routines in the synthetic world, a cast of each character set
// the preview knows: section 8's walking townsfolk patrolling and waiting, section 44's walkers of
// kind 24 pacing and resting and its kinds 25-28 standing. Each cast runs 300 game ticks at 30 Hz
// with the preview presenting at 144 Hz and its hooks installed; after every game tick guest RAM
// equals that of the same ticks run with the preview's slots empty, outside the player's motion and
// the camera's turn.
#include "guest_ram_difference.h"
#include "world_on_one_clock.h"

#include "game/section00/object_parts.h"
#include "game/section03/object_kinds.h"
#include "game/section03/object_motion.h"
#include "game/section08/functions.h"
#include "game/section44/functions.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace preview_test {
namespace town_characters_invariant_test {

// A character of a cast: its pool slot, kind, behaviour routine, state and heading; walkers stand
// on a line through their home, 100 units apart.
struct CastMember {
    std::uint32_t slot;
    std::int16_t kind;
    std::uint32_t routine;
    std::int32_t state;
    float heading;
};
struct Cast {
    const char* name;
    std::uint32_t section;
    std::vector<CastMember> members;
    // A walker that reaches its line's end and turns about there within the run.
    std::uint32_t walker_slot;
};

const std::vector<Cast> kCasts{
    {"TownsfolkOfSection8",
     kSection8,
     {{40, 13, 0x8022E480, 2, 0.0f},
      {41, 14, 0x8022ED78, 2, 180.0f},
      {42, 15, 0x8022F648, 1, 0.0f},
      {43, 13, 0x8022E480, 1, 90.0f}},
     40},
    {"CharactersOfSection44",
     kSection44,
     {{40, 24, 0x8022DFA4, 2, 0.0f},
      {41, 24, 0x8022DFA4, 2, 180.0f},
      {42, 24, 0x8022DFA4, 1, 0.0f},
      {43, 25, 0x8022EB94, 1, 0.0f},
      {44, 26, 0x8022F674, 1, 0.0f},
      {45, 27, 0x80230448, 1, 0.0f},
      {46, 28, 0x8022FE4C, 1, 0.0f}},
     40},
};

class TownCharactersInvariant : public WorldOnOneClock, public ::testing::WithParamInterface<Cast> {
protected:
    static constexpr int kTicks = 300;
    static constexpr std::int64_t kPresentationHz = 144;
    static constexpr std::int64_t kGameHz = 30;

    TownCharactersInvariant() {
        driver.objects = [this](std::uint8_t* rdram, guest_context* c) {
            native_passes += preview_state().objects_pass ? 1 : 0;
            world.objects_update(rdram, c);
        };
        loaded_sections().insert(GetParam().section);
        namespace fn8 = game::section08::fn;
        namespace fn44 = game::section44::fn;
        test_support::add_guest_function(fn8::velm_s8_8022E480, velm_s8_8022E480);
        test_support::add_guest_function(fn8::velm_s8_8022ED78, velm_s8_8022ED78);
        test_support::add_guest_function(fn8::velm_s8_8022F648, velm_s8_8022F648);
        test_support::add_guest_function(fn44::velm_s44_8022DFA4, velm_s44_8022DFA4);
        test_support::add_guest_function(fn44::velm_s44_8022EB94, velm_s44_8022EB94);
        test_support::add_guest_function(fn44::velm_s44_8022F674, velm_s44_8022F674);
        test_support::add_guest_function(fn44::velm_s44_80230448, velm_s44_80230448);
        test_support::add_guest_function(fn44::velm_s44_8022FE4C, velm_s44_8022FE4C);
        test_support::add_guest_function(s0::fn::velm_object_part_start_sprite_anim,
                                         [](std::uint8_t*, guest_context*) {});
        // The object library as the characters' standing and pacing use it: the started byte and
        // animation 0, animations that never end, and the velocity along the heading.
        test_support::add_guest_function(s3::fn::velm_current_object_start_once,
                                         [](std::uint8_t* rdram, guest_context*) {
                                             const GuestMemory mem{rdram};
                                             const std::uint32_t work = mem.u32(s3::kCurrentWork);
                                             mem.set_u8(work + 0x28, 1);
                                         });
        test_support::add_guest_function(s0::fn::velm_object_part_set_animation, [](std::uint8_t*, guest_context*) {});
        test_support::add_guest_function(s0::fn::velm_object_part_anim_ended,
                                         [](std::uint8_t*, guest_context* c) { c->r[reg::v0] = 0; });
        test_support::add_guest_function(
            s3::fn::velm_object_set_velocity_from_heading, [](std::uint8_t* rdram, guest_context* c) {
                const GuestMemory mem{rdram};
                const std::uint32_t work = mem.u32(static_cast<std::uint32_t>(c->r[reg::a0]) + 0x98);
                const float speed = mem.f32(work);
                const float heading = mem.f32(work + 4) * 0.017453292f;
                mem.set_f32(work + 0x10, speed * std::sin(heading));
                mem.set_f32(work + 0x18, speed * std::cos(heading));
            });
        test_support::add_guest_function(s0::fn::velm_angle_add_wrap360, [](std::uint8_t*, guest_context* c) {
            float sum = guest_fpr_s(c, 12) + guest_fpr_s(c, 14);
            sum = sum >= 360.0f ? sum - 360.0f : (sum < 0.0f ? sum + 360.0f : sum);
            guest_set_fpr_s(c, 0, sum);
        });
    }

    void plant() {
        const GuestMemory mem = ram.mem();
        for (const CastMember& c : GetParam().members) {
            const std::uint32_t object = make_object(c.slot, c.kind, c.routine, c.state);
            const std::uint32_t work = mem.u32(object + 0x98);
            mem.set_f32(object + 0x9C, 100.0f * static_cast<float>(c.slot - 40));
            mem.set_f32(object + 0xA4, -37.5f + 12.25f * static_cast<float>(c.slot - 40));
            mem.set_f32(work + 0x04, c.heading);
            mem.set_f32(object + 0x10, c.heading);
            mem.set_s16(work + 0x44, c.kind == 24 ? 3 : 0);
            mem.set_s16(work + 0xBE, static_cast<std::int16_t>(100 * (c.slot - 40)));
            mem.set_s16(work + 0xC2, 0);
        }
    }

    static std::int64_t at(std::int64_t index, std::int64_t hz) { return kStart + index * kSecond / hz; }

    void game_tick(std::int64_t now) {
        clock() = now;
        world.world_main_update(ram.rdram(), &ctx);
        uninstall_gameplay_preview_hooks();
        world.world_main_update(off.rdram(), &off_ctx);
        install_gameplay_preview_hooks();
    }

    test_support::GuestRam off;
    guest_context off_ctx{};
    int native_passes = 0;
};

TEST_P(TownCharactersInvariant, EveryGameTickLeavesGuestRamAsThePreviewOffRunDoes) {
    plant();
    std::memcpy(off.rdram(), ram.rdram(), kGuestRdramSize);
    begin(2, kStart);
    std::int64_t frame = 1;
    for (int tick = 1; tick <= kTicks; ++tick) {
        const std::int64_t tick_time = at(tick, kGameHz);
        for (; at(frame, kPresentationHz) < tick_time; ++frame) {
            present(at(frame, kPresentationHz));
        }
        game_tick(tick_time);
        const auto differs = first_difference(ram.rdram(), off.rdram(), player_and_camera_ranges());
        ASSERT_FALSE(differs.has_value())
            << "after game tick " << tick << " guest word 0x" << std::hex << *differs << " is 0x"
            << ram.mem().u32(*differs) << " with the preview, 0x" << off.mem().u32(*differs) << " without it";
    }
    // The preview drove the characters all along, several native passes a tick, and the walkers
    // walked their lines and turned about at their ends.
    EXPECT_GT(native_passes, 3 * kTicks);
    const std::uint32_t walker = world_object_record(GetParam().walker_slot);
    EXPECT_NE(ram.mem().f32(walker + 0xA4), -37.5f);
    EXPECT_EQ(ram.mem().f32(ram.mem().u32(walker + 0x98) + 0x04), 180.0f) << "turned about";
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Casts, TownCharactersInvariant, ::testing::ValuesIn(kCasts),
                         [](const ::testing::TestParamInfo<Cast>& info) { return std::string{info.param.name}; });

}  // namespace town_characters_invariant_test
}  // namespace preview_test

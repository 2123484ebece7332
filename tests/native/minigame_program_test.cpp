#include "native/minigame_program.h"

#include "minigame_scene.h"
#include "native/minigame_evaluation.h"
#include "native/minigame_store.h"

#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section20/addresses.h"
#include "game/section20/character_screen.h"
#include "game/section20/player_count_screen.h"
#include "game/section20/selection_screen.h"
#include "game/section20/selection_screen_drawing.h"
#include "game/section21/addresses.h"
#include "game/section21/race_processes.h"
#include "game/section22/addresses.h"
#include "game/section22/race_processes.h"
#include "game/section23/addresses.h"
#include "game/section23/frame.h"
#include "game/section24/addresses.h"
#include "game/section24/drawing.h"
#include "game/section24/update_process.h"
#include "game/section25/addresses.h"
#include "game/section25/race_draw.h"
#include "game/section25/race_update.h"
#include "game/section26/addresses.h"
#include "game/section26/cube_race_draw.h"
#include "game/section26/cube_race_update.h"
#include "game/section27/addresses.h"
#include "game/section27/frame.h"
#include "game/section27/scene.h"
#include "game/section28/addresses.h"
#include "game/section28/frame.h"
#include "game/section28/phases.h"
#include "game/section29/addresses.h"
#include "game/section29/frame.h"
#include "game/section29/scene.h"
#include "recompiler/encoder.h"
#include "recompiler/instruction.h"
#include "runtime/guest_call.h"
#include "test_support/guest_functions.h"
#include "throws_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace minigame_program_test {

using namespace velm::native_time;
// The hook registry's slots of these names are global: the file calls the native functions.
using mipsgen::InstrId;
using velm::native_time::native_minigame_accepts_scene;
using velm::native_time::native_minigame_activate;
using velm::native_time::native_minigame_frame;
using velm::native_time::native_minigame_routine_section;
using velm::native_time::native_minigame_source_update;

constexpr std::uint32_t kCamera = 0x801A99F8;
constexpr std::uint32_t kOrbit = 0x8002F064;        // velm_camera_orbit_position
constexpr std::uint32_t kAngleAdd = 0x80031A0C;     // velm_angle_add_wrap360
constexpr std::uint32_t kBuildMatrix = 0x8002DA98;  // velm_object_build_matrix

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class MinigameProgramTest : public native_test::MinigameScene {
protected:
    MinigameExpressionStore& store() { return *native_minigame_recorder().store; }
    // x := x + increment as the tick stores it.
    void add_to(std::uint32_t address, float increment) {
        const float old = ram.mem().f32(address);
        const std::uint32_t sum = native_minigame_operation_node(store(), MinigameOp::add,
                                                                 native_minigame_variable_node(store(), address, old),
                                                                 native_minigame_constant_node(store(), increment));
        native_minigame_record_store(store(), address, sum, old + increment, MinigameStoreType::tracked,
                                     native_minigame_sample_object(ram.rdram(), address, 0, store().generation));
        ram.mem().set_f32(address, old + increment);
    }
};

TEST_F(MinigameProgramTest, AStrayProcessSlotMeansNoMinigameRuns) {
    run_routine(game::section21::kRomAddress);
    ASSERT_EQ(native_minigame_active_routine(ram.rdram()), routine);
    EXPECT_EQ(routine->update, game::section21::fn::velm_s21_mini_801CACAC);
    EXPECT_EQ(native_minigame_routine_section(ram.rdram()), game::section21::kRomAddress);
    ram.mem().set_u32(0x801A44F0 + 20 * 4, 5);
    EXPECT_TRUE(native_minigame_accepts_scene(ram.rdram()));
    ram.mem().set_u32(0x801A44F0 + 20 * 4, 1);
    EXPECT_EQ(native_minigame_active_routine(ram.rdram()), nullptr);
}

// Each minigame runs on the entries its process slots hold while its own overlay is loaded over
// the framework: a home that names another section's overlay, or that the build left out of the
// table, leaves its minigame without the program.
TEST_F(MinigameProgramTest, EveryMinigameRunsOnItsOwnOverlaysEntries) {
    struct Case {
        std::uint32_t section;
        std::size_t index;
        std::uint32_t update;
        std::uint32_t draw;
    };
    const Case cases[] = {
        {game::section20::kRomAddress, 0, game::section20::fn::velm_mode35_update,
         game::section20::fn::velm_mode35_draw},
        {game::section20::kRomAddress, 1, game::section20::fn::velm_mode36_update,
         game::section20::fn::velm_mode36_draw},
        {game::section20::kRomAddress, 2, game::section20::fn::velm_mode37_update,
         game::section20::fn::velm_mode37_draw},
        {game::section21::kRomAddress, 0, game::section21::fn::velm_s21_mini_801CACAC,
         game::section21::fn::velm_s21_draw},
        {game::section22::kRomAddress, 0, game::section22::fn::velm_s22_mini_801C7CBC,
         game::section22::fn::velm_s22_minigame_draw},
        {game::section23::kRomAddress, 0, game::section23::fn::velm_s23_mini_801C7CA4,
         game::section23::fn::velm_s23_draw},
        {game::section24::kRomAddress, 0, game::section24::fn::velm_s24_mini_801C94D0,
         game::section24::fn::velm_s24_draw_process},
        {game::section25::kRomAddress, 0, game::section25::fn::velm_s25_update, game::section25::fn::velm_s25_draw},
        {game::section26::kRomAddress, 0, game::section26::fn::velm_s26_mini_801C69F8,
         game::section26::fn::velm_s26_draw},
        {game::section27::kRomAddress, 0, game::section27::fn::velm_s27_mini_801C6844,
         game::section27::fn::velm_s27_draw},
        {game::section28::kRomAddress, 0, game::section28::fn::velm_s28_mini_801C7EF4,
         game::section28::fn::velm_s28_draw_process},
        {game::section29::kRomAddress, 0, game::section29::fn::velm_s29_mini_801C7508,
         game::section29::fn::velm_s29_draw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.section << " routine " << c.index);
        run_routine(c.section, c.index);
        ASSERT_EQ(native_minigame_active_routine(ram.rdram()), routine);
        EXPECT_EQ(routine->update, c.update);
        EXPECT_EQ(routine->draw, c.draw);
        EXPECT_EQ(native_minigame_routine_section(ram.rdram()), c.section);
    }
    EXPECT_EQ(native_minigame_framework_rom(), game::section20::kRomAddress);
}

TEST_F(MinigameProgramTest, AStackPointerTooLowForTheMathStackThrows) {
    run_routine(game::section21::kRomAddress);
    native_minigame_activate(ram.rdram(), kTickStart, 3);
    ctx.r[reg::sp] = guest_sext32(0x80000400);
    EXPECT_THROW_MESSAGE(native_minigame_frame(ram.rdram(), &ctx, kTickStart + kTick / 2), std::logic_error,
                         "Invalid native minigame math stack");
}

// The eye follows target, pitch, yaw and distance; a change of the eye alone is the eye's.
TEST_F(MinigameProgramTest, OnlyACameraMoveRecomputesItsEye) {
    struct Case {
        std::uint32_t field;
        int orbits;
    };
    for (const Case c : {Case{0x30, 1}, Case{0x0C, 0}}) {
        run_routine(game::section21::kRomAddress);
        int orbits = 0;
        test_support::add_guest_function(kOrbit, [&orbits](std::uint8_t* rdram, guest_context* call) {
            const GuestMemory mem{rdram};
            const auto camera = static_cast<std::uint32_t>(call->r[reg::a0]);
            mem.set_f32(camera + 0x14, mem.f32(camera + 0x30) * 2.0f);
            ++orbits;
        });
        ram.mem().set_f32(kCamera + c.field, 100.0f);
        boundary(0, kTickStart);
        add_to(kCamera + c.field, 10.0f);
        boundary(1, kTickStart + kTick);
        native_minigame_frame(ram.rdram(), &ctx, kTickStart + kTick + kTick / 2);

        EXPECT_EQ(orbits, c.orbits) << c.field;
        EXPECT_EQ(bits(ram.mem().f32(kCamera + c.field)), bits(115.0f)) << c.field;
        if (c.orbits != 0) {
            EXPECT_EQ(bits(ram.mem().f32(kCamera + 0x14)), bits(230.0f));
            // Before the next tick the game's eye comes back.
            native_minigame_source_update(ram.rdram(), kTickStart + 2 * kTick);
            native_minigame_frame(ram.rdram(), &ctx, kTickStart + 2 * kTick);
            EXPECT_EQ(bits(ram.mem().f32(kCamera + 0x14)), bits(0.0f));
        }
        TearDown();
    }
}

TEST_F(MinigameProgramTest, AFallingBombDropsByTheTickSumOfGravity) {
    run_routine(game::section28::kRomAddress);
    const std::uint32_t bomb = kMinigameObjectTable + 10 * kMinigameObjectSize;
    const std::uint32_t work = 0x80250000;
    const GuestMemory mem = ram.mem();
    mem.set_u32(bomb + 0x94, 1);
    mem.set_u32(bomb + 0x98, work);
    mem.set_f32(work + 0x10, 3.0f);
    mem.set_f32(work + 0x1C, 2.0f);
    mem.set_f32(bomb + 0x9C, 10.0f);
    mem.set_f32(bomb + 0xA0, 100.0f);
    // The section's objects are drawn at +0x9C, and the game's position follows it: the moving
    // bomb gets its matrix rebuilt.
    std::vector<std::uint32_t> rebuilt;
    test_support::add_guest_function(kBuildMatrix, [&rebuilt](std::uint8_t*, guest_context* call) {
        rebuilt.push_back(static_cast<std::uint32_t>(call->r[reg::a0]));
    });
    boundary(0, kTickStart);
    boundary(1, kTickStart + kTick);

    native_minigame_frame(ram.rdram(), &ctx, kTickStart + kTick + kTick / 2);
    EXPECT_EQ(bits(mem.f32(bomb + 0xA0)), bits(99.25f));
    EXPECT_EQ(bits(mem.f32(bomb + 0x9C)), bits(11.5f));
    EXPECT_EQ(bits(mem.f32(bomb + 0x00)), bits(11.5f));
    EXPECT_EQ(rebuilt, std::vector<std::uint32_t>{bomb});
    native_minigame_frame(ram.rdram(), &ctx, kTickStart + 2 * kTick);
    EXPECT_EQ(bits(mem.f32(bomb + 0xA0)), bits(98.0f));
}

// A tracked object stands on the ground the collision query finds under it at every native frame:
// kind 4 asks from 100 above and takes the first entry, kind 1 also takes its tilt from the entry's
// normal, and the other kinds take the entry the query's status selects. The query's work area and
// the stack under the stack pointer are the game's again afterwards, and the undo before the next
// frame gives the object its own words back, except a word the game wrote since.
TEST_F(MinigameProgramTest, TrackedObjectsSettleOnTheGroundAndGetTheirWordsBack) {
    namespace s0 = game::section00;
    constexpr std::uint32_t kQueryWord = 0x800DAC04;
    constexpr std::uint32_t kSecondEntry = s0::collision::kGroundResult + 28;
    struct Case {
        std::uint32_t kind;
        std::uint32_t status;
        double asked_height;
        float height;
        float tilt_x;
        float tilt_z;
    };
    const Case cases[] = {
        {1, 0, 40.0, 30.5f, 11.0f, 33.0f},  // the surface below, tilted
        {4, 1, 140.0, 30.5f, 1.0f, 2.0f},   // from above, the first entry whatever the status
        {2, 1, 40.0, 55.25f, 1.0f, 2.0f},   // standing on the surface above: the entry after it
        {2, 0, 40.0, 30.5f, 1.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", status " << c.status);
        run_routine(game::section21::kRomAddress);
        const GuestMemory mem = ram.mem();
        const std::uint32_t object = minigame_object_record(1);
        mem.set_u32(object + 0x94, 1);
        mem.set_f32(object + 0x9C, 12.5f);
        mem.set_f32(object + 0xA0, 40.0f);
        mem.set_f32(object + 0xA4, -7.25f);
        mem.set_f32(object + 0x0C, 1.0f);
        mem.set_f32(object + 0x14, 2.0f);
        mem.set_u32(kQueryWord, 0x5EED0001);
        mem.set_u32(s0::collision::kStatus, 0x5EED0002);
        const std::uint32_t sp = static_cast<std::uint32_t>(ctx.r[reg::sp]);
        mem.set_u32(sp - 0x100, 0x5EED0003);

        std::vector<double> asked;
        test_support::add_guest_function(s0::fn::velm_collision_query_height,
                                         [&asked, c](std::uint8_t* rdram, guest_context* call) {
                                             const GuestMemory m{rdram};
                                             const GuestArgs args{rdram, call};
                                             const auto at = static_cast<std::uint32_t>(call->r[reg::sp]);
                                             asked = {args.d12(), args.d14(), m.f64(at + 0x10)};
                                             m.set_f32(s0::collision::kGroundResult, 30.5f);
                                             m.set_f32(s0::collision::kGroundResult + 4, 0.25f);
                                             m.set_f32(s0::collision::kGroundResult + 8, 0.75f);
                                             m.set_u32(s0::collision::kGroundResult + 12, 0x0000A1A1);
                                             m.set_u32(s0::collision::kGroundResult + 16, 0x0000B2B2);
                                             m.set_f32(kSecondEntry, 55.25f);
                                             m.set_u32(s0::collision::kStatus, c.status);
                                             m.set_u32(kQueryWord, 0xBAD0BAD0);
                                             m.set_u32(at - 0x100, 0xBAD1BAD1);
                                         });
        std::vector<std::uint32_t> tilted;
        test_support::add_guest_function(s0::fn::velm_vector_tilt_angles,
                                         [&tilted](std::uint8_t* rdram, guest_context* call) {
                                             const GuestMemory m{rdram};
                                             const GuestArgs args{rdram, call};
                                             tilted = {bits(args.f12()), bits(args.f14()), args.u32(2), args.u32(3)};
                                             for (unsigned i = 0; i < 4; ++i) {
                                                 m.set_f32(args.u32(4 + i), 11.0f * static_cast<float>(i + 1));
                                             }
                                         });

        boundary(0, kTickStart);
        ctx.r[reg::a1] = guest_sext32(object);
        ctx.r[reg::s1] = guest_sext32(object);
        native_minigame_track_object(ram.rdram(), &ctx, routine->section, c.kind);
        boundary(1, kTickStart + kTick);
        native_minigame_frame(ram.rdram(), &ctx, kTickStart + kTick + kTick / 2);

        EXPECT_EQ(asked, (std::vector<double>{12.5, c.asked_height, -7.25}));
        EXPECT_EQ(bits(mem.f32(object + 0xA0)), bits(c.height));
        EXPECT_EQ(bits(mem.f32(object + 0x0C)), bits(c.tilt_x));
        EXPECT_EQ(bits(mem.f32(object + 0x14)), bits(c.tilt_z));
        if (c.kind == 1) {
            EXPECT_EQ(tilted, (std::vector<std::uint32_t>{bits(0.25f), bits(0.75f), 0x0000A1A1, 0x0000B2B2}));
        } else {
            EXPECT_TRUE(tilted.empty());
        }
        EXPECT_EQ(mem.u32(kQueryWord), 0x5EED0001u) << "the query's work area is the game's";
        EXPECT_EQ(mem.u32(s0::collision::kStatus), 0x5EED0002u);
        EXPECT_EQ(mem.u32(sp - 0x100), 0x5EED0003u) << "so is the stack";

        native_minigame_undo_ground(ram.rdram());
        EXPECT_EQ(bits(mem.f32(object + 0xA0)), bits(40.0f));
        EXPECT_EQ(bits(mem.f32(object + 0x0C)), bits(1.0f));
        native_minigame_frame(ram.rdram(), &ctx, kTickStart + kTick + 3 * kTick / 4);
        mem.set_f32(object + 0x14, 9.0f);
        native_minigame_undo_ground(ram.rdram());
        EXPECT_EQ(bits(mem.f32(object + 0xA0)), bits(40.0f));
        EXPECT_EQ(bits(mem.f32(object + 0x14)), bits(9.0f)) << "the game's own write stays";
        TearDown();
    }
}

TEST_F(MinigameProgramTest, WithoutTheManualFrameRateNoTickIsRecorded) {
    run_routine(game::section21::kRomAddress);
    velm::native_session::apply_frame_rate_setting(0, 0);
    boundary(0, kTickStart);
    EXPECT_FALSE(native_minigame_recorder().recording);
}

TEST_F(MinigameProgramTest, TheHudWordsMoveOnlyWhileTheFrameIsDrawn) {
    run_routine(game::section20::kRomAddress, 2);  // the framework's routine with the HUD
    constexpr std::uint32_t kRed = 0x801C3670;
    ram.mem().set_u32(0x801C3644, 1);  // rising
    boundary(0, kTickStart);
    ram.mem().set_u32(kRed, 100);
    boundary(1, kTickStart + kTick);
    native_minigame_frame(ram.rdram(), &ctx, kTickStart + kTick + kTick / 2);

    EXPECT_EQ(native_minigame_frame_value(ram.rdram(), kRed), 100.0);
    EXPECT_EQ(native_minigame_frame_value_active(), 0);
    // The draw ownership the session's frame bracket takes.
    native_minigame_recorder().drawing = true;
    EXPECT_EQ(native_minigame_frame_value_active(), 1);
    EXPECT_EQ(native_minigame_frame_value(ram.rdram(), kRed), 110.0);
}

TEST(MinigameBombFlight, TheFallIsLimitedTo50UnitsPerTick) {
    const std::array<double, 3> velocity = {0.0, -45.0, 0.0};
    EXPECT_EQ(native_minigame_bomb_flight(0.0, velocity, 10.0, 1, 1.0), -50.0);
    EXPECT_EQ(native_minigame_bomb_flight(0.0, velocity, 10.0, 1, 0.5), -25.0);
    EXPECT_EQ(native_minigame_bomb_flight(5.0, velocity, 0.0, 1, 0.5), -17.5);
}

// A minigame's update in the house style: each instrumented instruction calls the recorder's
// hook, then does what the instruction does; the maths call reports to the call hook after it.
class SyntheticUpdate : public native_test::MinigameScene {
protected:
    static constexpr std::uint32_t kData = 0x801C4000;  // the overlay's data, a0
    static constexpr std::uint32_t kX = kData;
    static constexpr std::uint32_t kSpeed = kData + 4;
    static constexpr std::uint32_t kDrag = kData + 8;
    static constexpr std::uint32_t kYaw = kData + 12;
    static constexpr std::uint32_t kTurn = kData + 16;

    void instruction(InstrId id, mipsgen::InstructionFields fields, std::uint32_t tag = 0) {
        const std::uint32_t word = mipsgen::encode(id, fields);
        native_minigame_instruction(native_minigame_recorder(), ram.rdram(), &ctx, routine->section, pc_, word, tag, 0);
        pc_ += 4;
        const mipsgen::Instruction in = mipsgen::decode(word, pc_);
        const GuestMemory mem = ram.mem();
        const std::uint32_t ea = static_cast<std::uint32_t>(ctx.r[in.rs()]) + static_cast<std::uint32_t>(in.simm16());
        switch (id) {
            case InstrId::Lwc1:
                guest_set_fpr_s(&ctx, in.ft(), mem.f32(ea));
                break;
            case InstrId::Swc1:
                mem.set_f32(ea, guest_fpr_s(&ctx, in.ft()));
                break;
            case InstrId::AddS:
                guest_set_fpr_s(&ctx, in.fd(), guest_fpr_s(&ctx, in.fs()) + guest_fpr_s(&ctx, in.ft()));
                break;
            case InstrId::MulS:
                guest_set_fpr_s(&ctx, in.fd(), guest_fpr_s(&ctx, in.fs()) * guest_fpr_s(&ctx, in.ft()));
                break;
            case InstrId::Mfc1:
                ctx.r[in.rt()] = guest_sext32(bits(guest_fpr_s(&ctx, in.fs())));
                break;
            default:
                FAIL() << in.text();
        }
    }

    // The turn: yaw := velm_angle_add_wrap360(yaw, turn), an angle store.
    void turn() {
        instruction(InstrId::Lwc1, {.rs = 4, .rt = 12, .immediate = 12});
        instruction(InstrId::Lwc1, {.rs = 4, .rt = 14, .immediate = 16});
        const float sum = guest_fpr_s(&ctx, 12) + guest_fpr_s(&ctx, 14);
        guest_set_fpr_s(&ctx, 0, sum - std::floor(sum / 360.0f) * 360.0f);
        native_minigame_call(ram.rdram(), &ctx, routine->section, kAngleAdd, 0);
        instruction(InstrId::Swc1, {.rs = 4, .rt = 0, .immediate = 12}, 2);
    }

    // The routine's first run, with its values before the first recorded tick: each distinct.
    GuestMemory start_the_routine() {
        run_routine(game::section21::kRomAddress);
        const GuestMemory mem = ram.mem();
        mem.set_f32(kX, 10.25f);
        mem.set_f32(kSpeed, 8.5f);
        mem.set_f32(kDrag, 0.75f);
        mem.set_f32(kYaw, 340.5f);
        mem.set_f32(kTurn, 30.0f);
        return mem;
    }

    // The main update: speed := speed x drag; x := x + speed; the turn.
    void update(std::int64_t start) {
        ctx.r[reg::a0] = guest_sext32(kData);
        boundary(0, start);
        instruction(InstrId::Lwc1, {.rs = 4, .rt = 6, .immediate = 4});
        instruction(InstrId::Lwc1, {.rs = 4, .rt = 8, .immediate = 8});
        instruction(InstrId::MulS, {.rt = 8, .rd = 6, .sa = 6});
        instruction(InstrId::Swc1, {.rs = 4, .rt = 6, .immediate = 4}, 1);
        instruction(InstrId::Lwc1, {.rs = 4, .rt = 4, .immediate = 0});
        instruction(InstrId::AddS, {.rt = 6, .rd = 4, .sa = 4});
        instruction(InstrId::Swc1, {.rs = 4, .rt = 4, .immediate = 0}, 1);
        turn();
        boundary(1, start + kTick);
    }

    std::vector<std::uint32_t> words() { return ram.read_words(kData, 5); }

private:
    std::uint32_t pc_ = 0x801CACAC;
};

TEST_F(SyntheticUpdate, ARecordedTickReproducesItselfAtZeroAndTheNextTickAtOne) {
    const GuestMemory mem = start_the_routine();
    native_minigame_activate(ram.rdram(), kTickStart, 3);

    update(kTickStart);
    const std::vector<std::uint32_t> first_tick = words();
    MinigameExpressionStore& store = *native_minigame_recorder().store;
    ASSERT_EQ(store.records.size(), 3u);
    for (const MinigameStoreRecord& record : store.records) {
        EXPECT_EQ(bits(static_cast<float>(native_minigame_evaluate_at(store, record.node, 0.0))),
                  mem.u32(record.address))
            << std::hex << record.address;
    }

    native_minigame_frame(ram.rdram(), &ctx, kTickStart + 2 * kTick);
    const std::vector<std::uint32_t> predicted = words();
    native_minigame_source_update(ram.rdram(), kTickStart + 2 * kTick);
    EXPECT_EQ(words(), first_tick);
    update(kTickStart + 2 * kTick);
    EXPECT_EQ(predicted, words());
    EXPECT_EQ(bits(mem.f32(kYaw)), bits(40.5f));
}

// The session activates the program from the pass that ran the scene's last tick, which began
// before that tick's recording ended: the frames start from the recorded tick's end. Half a tick
// after it the turn of 30 a tick shows 10.5 + 15 = 25.5; begun at the activation, a tick earlier,
// the frame would stand a tick and a half on and hold the next tick's 40.5.
TEST_F(SyntheticUpdate, AnActivationFromBeforeTheRecordedTicksEndStartsTheFramesThere) {
    const GuestMemory mem = start_the_routine();
    update(kTickStart);
    ASSERT_EQ(bits(mem.f32(kYaw)), bits(10.5f));
    native_minigame_activate(ram.rdram(), kTickStart, 3);
    native_minigame_frame(ram.rdram(), &ctx, kTickStart + kTick + kTick / 2);
    EXPECT_EQ(bits(mem.f32(kYaw)), bits(25.5f));
}

// A part's opacity set while a tick is recorded, from a value of the recording: the setter's hook
// (velm_native_model_opacity_recorded, the recorder's scale sample) keeps its expression, and the tick's end records the model's
// opacity word with it, while the model is still the one sampled.
TEST_F(SyntheticUpdate, AnOpacitySetFromARecordedValueIsRecordedWithItsExpression) {
    constexpr std::uint32_t kObject = kMinigameObjectTable + kMinigameObjectSize * 12;
    constexpr std::uint32_t kModel = 0x80400000;
    constexpr std::uint32_t kSlot = 2;
    run_routine(game::section21::kRomAddress);
    native_minigame_set_model_services(
        {[](std::uint8_t*, std::uint32_t model) -> std::uint64_t { return model == kModel ? 7 : 0; }, {}});
    const GuestMemory mem = ram.mem();
    mem.set_f32(kSpeed, 0.5f);
    mem.set_f32(kDrag, 0.75f);
    mem.set_u32(kObject + 0x74 + 4 * kSlot, kModel);
    native_minigame_activate(ram.rdram(), kTickStart, 3);
    ctx.r[reg::a0] = guest_sext32(kData);
    boundary(0, kTickStart);
    instruction(InstrId::Lwc1, {.rs = 4, .rt = 6, .immediate = 4});
    instruction(InstrId::Lwc1, {.rs = 4, .rt = 8, .immediate = 8});
    instruction(InstrId::MulS, {.rt = 8, .rd = 6, .sa = 6});
    instruction(InstrId::Mfc1, {.rt = 6, .rd = 6});
    ctx.r[reg::a0] = guest_sext32(kObject);
    ctx.r[reg::a1] = kSlot;
    native_minigame_sample_scale(ram.rdram(), &ctx);
    mem.set_f32(kModel + 0x78, 0.375f);  // what the model's setter stores
    ctx.r[reg::a0] = guest_sext32(kData);
    boundary(1, kTickStart + kTick);
    MinigameExpressionStore& store = *native_minigame_recorder().store;
    const auto opacity = std::find_if(store.records.begin(), store.records.end(),
                                      [](const MinigameStoreRecord& r) { return r.address == kModel + 0x78; });
    ASSERT_NE(opacity, store.records.end());
    EXPECT_EQ(bits(static_cast<float>(native_minigame_evaluate_at(store, opacity->node, 0.0))), bits(0.375f));
    native_minigame_set_model_services({});
}

// A value held in a general register across a call keeps its node only where the calling
// convention keeps the register: the saved registers always, the results of a callee whose words
// were reported (it set them itself), and nothing the callee may have overwritten unreported.
TEST_F(SyntheticUpdate, ACallKeepsTheNodesOfTheRegistersTheCallerKeeps) {
    struct Case {
        unsigned n;
        bool kept_after_reporting_callee;
        bool kept_after_silent_callee;
    };
    constexpr Case kCases[] = {
        {reg::at, false, false}, {reg::v0, true, false},  {reg::v1, true, false},
        {reg::a0, false, false}, {reg::t5, false, false}, {reg::t9, false, false},
        {reg::s0, true, true},   {reg::s7, true, true},   {reg::fp, true, true},
    };
    constexpr std::uint32_t kCallee = 0x801C5000;
    run_routine(game::section21::kRomAddress);
    ram.mem().set_f32(kSpeed, 0.5f);
    native_minigame_activate(ram.rdram(), kTickStart, 3);
    for (const std::uint32_t reporting : {1u, 0u}) {
        ctx.r[reg::a0] = guest_sext32(kData);
        ctx.r[reg::s1] = guest_sext32(kData);
        boundary(0, kTickStart);
        for (const Case& c : kCases) {
            instruction(InstrId::Lwc1, {.rs = reg::s1, .rt = 6, .immediate = 4});
            instruction(InstrId::Mfc1, {.rt = static_cast<int>(c.n), .rd = 6});
        }
        for (const Case& c : kCases) {
            ASSERT_NE(native_minigame_gpr_shadow(native_minigame_recorder(), &ctx, c.n).node, 0u) << c.n;
        }
        native_minigame_call(ram.rdram(), &ctx, routine->section, kCallee, reporting);
        for (const Case& c : kCases) {
            const bool kept = reporting != 0 ? c.kept_after_reporting_callee : c.kept_after_silent_callee;
            EXPECT_EQ(native_minigame_gpr_shadow(native_minigame_recorder(), &ctx, c.n).node != 0, kept)
                << "r" << c.n << " after a callee " << (reporting != 0 ? "reporting" : "silent");
        }
        boundary(1, kTickStart + kTick);
    }
}

}  // namespace minigame_program_test

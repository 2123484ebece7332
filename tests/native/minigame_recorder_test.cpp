#include "native/minigame_recorder.h"

#include "game/section00/resource_manager.h"
#include "game/section21/addresses.h"
#include "game/section22/addresses.h"
#include "native/minigame_evaluation.h"
#include "native/minigame_program.h"
#include "native/minigame_section_home.h"
#include "native/minigame_store.h"
#include "recompiler/encoder.h"
#include "recompiler/instruction.h"
#include "runtime/guest_context.h"
#include "runtime/native_hooks/minigames.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

namespace minigame_recorder_test {

using namespace velm::native_time;
using mipsgen::InstrId;

constexpr std::uint32_t kGlobal = 0x80204A10;  // a0 + 0x4A10
constexpr std::uint32_t kA0 = 0x80200000;
constexpr std::uint32_t kCounter = 0x80210006;  // s0 + 6
constexpr std::uint32_t kS0 = 0x80210000;
constexpr std::uint32_t kSp = 0x80300000;
constexpr std::uint32_t kSite = 0x801C4000;

// The instructions the tests run, each as the encoder builds it and as the MIPS toolchain's
// disassembler (mips-linux-gnu-objdump -M no-aliases) reads that word.
struct Asm {
    InstrId id;
    mipsgen::InstructionFields fields;
    const char* objdump;
};
const Asm kLoadGlobal{InstrId::Lwc1, {.rs = 4, .rt = 4, .immediate = 0x4A10}, "lwc1\t$f4,18960(a0)"};
const Asm kSpill{InstrId::Swc1, {.rs = 29, .rt = 4, .immediate = 16}, "swc1\t$f4,16(sp)"};
const Asm kReload{InstrId::Lwc1, {.rs = 29, .rt = 6, .immediate = 16}, "lwc1\t$f6,16(sp)"};
const Asm kClearByte{InstrId::Sb, {.rs = 29, .rt = 0, .immediate = 16}, "sb\tzero,16(sp)"};
const Asm kSquare{InstrId::MulS, {.rt = 4, .rd = 4, .sa = 6}, "mul.s\t$f6,$f4,$f4"};
const Asm kLoadCounter{InstrId::Lh, {.rs = 16, .rt = 14, .immediate = 6}, "lh\tt6,6(s0)"};
const Asm kMoveToFloat{InstrId::Mtc1, {.rt = 14, .rd = 8}, "mtc1\tt6,$f8"};
const Asm kConvert{InstrId::CvtSW, {.rd = 8, .sa = 10}, "cvt.s.w\t$f10,$f8"};
const Asm kStoreDouble{InstrId::Sdc1, {.rs = 4, .rt = 4, .immediate = 0x4A10}, "sdc1\t$f4,18960(a0)"};
const Asm kStoreSquare{InstrId::Swc1, {.rs = 4, .rt = 6, .immediate = 0x4A10}, "swc1\t$f6,18960(a0)"};
const Asm kStoreYaw{InstrId::Swc1, {.rs = 16, .rt = 4, .immediate = 0}, "swc1\t$f4,0(s0)"};
const Asm kLoadOdd{InstrId::Lwc1, {.rs = 4, .rt = 5, .immediate = 0x4A10}, "lwc1\t$f5,18960(a0)"};
const Asm kSquareOdd{InstrId::MulS, {.rt = 5, .rd = 5, .sa = 6}, "mul.s\t$f6,$f5,$f5"};
const Asm* const kProgram[] = {&kLoadGlobal,  &kSpill,       &kReload,  &kClearByte,   &kSquare,
                               &kLoadCounter, &kMoveToFloat, &kConvert, &kStoreDouble, &kStoreSquare,
                               &kLoadOdd,     &kSquareOdd,   &kStoreYaw};

std::uint32_t word(const Asm& instruction) { return mipsgen::encode(instruction.id, instruction.fields); }

TEST(MinigameRecorderWords, TheEncodedWordsAreTheInstructionsTheToolchainReads) {
    for (const Asm* instruction : kProgram) {
        EXPECT_EQ(mipsgen::decode(word(*instruction), kSite).text(), instruction->objdump);
    }
}

// A recording of section 21's routine with guest RAM and a register file; each step runs the
// hook and then does what the translated code does after it.
class MinigameRecorderTest : public ::testing::Test {
protected:
    test_support::GuestRam ram;
    guest_context ctx{};
    MinigameRecorder recorder;

    MinigameRecorderTest() {
        guest_context_clear(&ctx);
        ctx.r[4] = static_cast<std::int32_t>(kA0);
        ctx.r[16] = static_cast<std::int32_t>(kS0);
        ctx.r[29] = static_cast<std::int32_t>(kSp - 64);
        recorder.routine = &velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0];
        recorder.recording = true;
        recorder.initial_sp = kSp;
        recorder.lowest_sp = kSp;
        native_minigame_store_begin(
            *recorder.store, ram.rdram(),
            velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0].section, 0, 0,
            3);
    }
    MinigameExpressionStore& store() { return *recorder.store; }
    void hook(const Asm& instruction, std::uint32_t tag = 0,
              std::uint32_t section =
                  velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0].section) {
        native_minigame_instruction(recorder, ram.rdram(), &ctx, section, kSite, word(instruction), tag, 0);
    }
    void set_single(unsigned n, float value) { guest_set_fpr_s(&ctx, n, value); }
    MinigameNodeKind kind_of(std::uint32_t node) { return store().nodes.at(node).kind; }
    std::uint32_t sp_word() const { return kSp - 64 + 16; }
    // x := x * x of a global, the store instrumented with tag 1 in `section`.
    void square_global(std::uint32_t section) {
        ram.mem().set_f32(kGlobal, 3.0f);
        hook(kLoadGlobal, 0, section);
        set_single(4, 3.0f);
        hook(kSquare, 0, section);
        set_single(6, 9.0f);
        hook(kStoreSquare, 1, section);
    }
};

TEST_F(MinigameRecorderTest, ASpilledValueKeepsItsNodeUntilAByteIsStoredIntoIt) {
    ram.mem().set_f32(kGlobal, 2.5f);
    hook(kLoadGlobal);
    set_single(4, 2.5f);
    const std::uint32_t loaded = recorder.fpr[4].node;
    EXPECT_EQ(kind_of(loaded), MinigameNodeKind::variable);

    hook(kSpill);
    ram.mem().set_f32(sp_word(), 2.5f);
    hook(kReload);
    set_single(6, 2.5f);
    EXPECT_EQ(recorder.fpr[6].node, loaded);

    hook(kClearByte);
    ram.mem().set_u8(sp_word(), 0);
    hook(kReload);
    EXPECT_EQ(kind_of(recorder.fpr[6].node), MinigameNodeKind::constant);
}

TEST_F(MinigameRecorderTest, ACountdownLoadedAsAHalfwordMovesWithItsRate) {
    recorder.counter_rates[kCounter] = -1.0;
    ram.mem().set_s16(kCounter, 40);
    hook(kLoadCounter);
    ctx.r[14] = 40;
    hook(kMoveToFloat);
    *guest_fpr_s_ptr(&ctx, 8) = 40;
    hook(kConvert);
    set_single(10, 40.0f);

    const std::uint32_t node = recorder.fpr[10].node;
    ASSERT_EQ(kind_of(node), MinigameNodeKind::function);
    native_minigame_store_finish(store(), ram.rdram(), 0);
    EXPECT_EQ(native_minigame_evaluate_at(store(), node, 0.5), 39.5);
}

// A racer's x store keeps within the walls of the boxes before its course's end record. The game's
// loop compares the end record's bounds as floats, so a -0.0 in any of them ends the run as well
// and the narrower wall after it is no wall of this course.
TEST_F(MinigameRecorderTest, ARaceCoursesBoxesEndAtFourBoundsEqualToZeroNegativeZeroToo) {
    namespace s21 = game::section21;
    constexpr std::uint32_t kObject = 0x80220000;
    constexpr float kOuterWall[] = {1000.0f, 4000.0f, 1500.0f, 3500.0f, s21::kBoundaryBoxKind};
    constexpr float kInnerWall[] = {2000.0f, 3000.0f, 2500.0f, 2750.0f, s21::kBoundaryBoxKind};
    const MinigameSectionHome& home = *native_minigame_section_home(s21::kRomAddress);
    // Bound n is -0.0 for n = 0..3; row 4 is the end record of four +0.0.
    for (std::uint32_t negative = 0; negative <= 4; ++negative) {
        SCOPED_TRACE("-0.0 as bound " + std::to_string(negative));
        test_support::GuestRam course_ram;
        GuestMemory mem = course_ram.mem();
        MinigameRecorder racing;
        racing.routine = &home.routines[0];
        racing.recording = true;
        native_minigame_store_begin(*racing.store, course_ram.rdram(), home.routines[0].section, 0, 0, 3);
        mem.set_s16(s21::kCourse, 0);
        mem.set_s16(s21::kCourseFirstBox, 0);
        float end[] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        if (negative < 4) {
            end[negative] = -0.0f;
        }
        const float* const boxes[] = {kOuterWall, end, kInnerWall};
        for (std::uint32_t b = 0; b < 3; ++b) {
            for (std::uint32_t i = 0; i < 5; ++i) {
                mem.set_f32(s21::kCourseBoxes + s21::kCourseBoxSize * b + 4 * i, boxes[b][i]);
            }
        }
        const std::uint32_t ea = kObject + game::section00::velm_object_record::kWorldPosition;
        mem.set_f32(ea, 1200.0f);
        const MinigameObjectSample sample{.object = kObject};
        const std::uint32_t previous = native_minigame_variable_node(*racing.store, ea, 1200.0f);
        ASSERT_TRUE(home.float_store_term(racing, course_ram.rdram(), &ctx,
                                          {home.routines[0].section, s21::site::kVelocityStoreX, 1, 0}, previous, ea,
                                          1203.0f, sample));
        ASSERT_EQ(racing.store->records.size(), 1u);
        EXPECT_EQ(racing.store->records[0].lower, 1000.0);
        EXPECT_EQ(racing.store->records[0].upper, 4000.0);
    }
}

// The game's value hint through the program's hook slot: the load's base register plus its offset
// names the address, a later hint for it replaces the value, and outside a recording it is kept
// nowhere.
TEST(MinigameValueHint, TheInstalledHookKeepsTheValueForTheLoadsAddressWhileRecording) {
    test_support::GuestRam ram;
    guest_context ctx{};
    guest_context_clear(&ctx);
    velm_native_minigame_value_hint.install(native_minigame_counter_rate);
    MinigameRecorder& recorder = native_minigame_recorder();
    recorder.counter_rates.clear();
    ctx.r[16] = static_cast<std::int32_t>(kS0);
    ctx.r[4] = static_cast<std::int32_t>(kA0);
    const std::uint32_t below = mipsgen::encode(InstrId::Lh, {.rs = 4, .rt = 2, .immediate = 0xFFFE});
    velm_native_minigame_value_hint(ram.rdram(), &ctx, word(kLoadCounter), -1.0);
    EXPECT_TRUE(recorder.counter_rates.empty()) << "kept outside a recording";

    recorder.recording = true;
    velm_native_minigame_value_hint(ram.rdram(), &ctx, word(kLoadCounter), -1.0);
    velm_native_minigame_value_hint(ram.rdram(), &ctx, below, 2.5);
    velm_native_minigame_value_hint(ram.rdram(), &ctx, word(kLoadCounter), -3.0);
    EXPECT_EQ(recorder.counter_rates.size(), 2u);
    EXPECT_EQ(recorder.counter_rates.at(kCounter), -3.0);
    EXPECT_EQ(recorder.counter_rates.at(kA0 - 2), 2.5);

    recorder.recording = false;
    recorder.counter_rates.clear();
    velm_native_minigame_value_hint.uninstall();
}

TEST_F(MinigameRecorderTest, ASquareStoredBackIsNoLinearUpdate) {
    square_global(velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0].section);

    ASSERT_EQ(store().records.size(), 1u);
    const MinigameExpressionNode& offset = store().nodes.at(store().records[0].node);
    EXPECT_EQ(offset.kind, MinigameNodeKind::offset);
    const MinigameExpressionNode& square = store().nodes.at(offset.first);
    EXPECT_EQ(square.kind, MinigameNodeKind::operation);
    EXPECT_EQ(square.op, static_cast<std::uint8_t>(MinigameOp::multiply));
    EXPECT_EQ(kind_of(square.first), MinigameNodeKind::variable);
}

TEST_F(MinigameRecorderTest, ADoubleStoreRecordsNothingAndLeavesTheRecordActive) {
    square_global(velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0].section);
    hook(kStoreDouble, 1);
    ASSERT_EQ(store().records.size(), 1u);
    EXPECT_EQ(store().records[0].type, MinigameStoreType::tracked);
}

TEST_F(MinigameRecorderTest, StoresOfAForeignSectionRecordNothing) {
    square_global(game::section22::kRomAddress);
    EXPECT_TRUE(store().records.empty());
}

// The follow camera's yaw sites turn the camera toward its player only where the store goes to a
// camera record's yaw: the four records of 52 bytes from 0x801A99F8, the yaw at +0x1C of each.
struct CameraYawCase {
    const char* name;
    std::uint32_t ea;
    bool turns;
};

const CameraYawCase kCameraYawCases[] = {
    {"FirstCamerasYaw", 0x801A9A14, true},
    {"SecondCamerasYaw", 0x801A9A48, true},
    {"FourthCamerasYaw", 0x801A9AB0, true},
    {"FirstCamerasPitch", 0x801A9A10, false},
    {"TheWordAfterTheYaw", 0x801A9A18, false},
    {"AFifthRecordsYaw", 0x801A9AE4, false},
    {"TheYawOfARecordBelowTheFirst", 0x801A99E0, false},
};

class MinigameCameraYawTest : public MinigameRecorderTest, public ::testing::WithParamInterface<CameraYawCase> {};

TEST_P(MinigameCameraYawTest, TheBehindSiteTurnsOnlyACameraRecordsYaw) {
    const CameraYawCase& c = GetParam();
    ram.mem().set_f32(kGlobal, 40.0f);
    hook(kLoadGlobal);
    set_single(4, 40.0f);
    ctx.r[5] = 1;  // the second player's camera
    ctx.r[16] = static_cast<std::int32_t>(c.ea);
    const std::uint32_t section =
        velm::native_time::native_minigame_section_home(game::section21::kRomAddress)->routines[0].section;
    native_minigame_instruction(recorder, ram.rdram(), &ctx, section, game::section21::site::kBehindYawStore,
                                word(kStoreYaw), 2, 0);

    ASSERT_EQ(store().records.size(), 1u);
    EXPECT_EQ(store().records[0].address, c.ea);
    // A turn follows the player's heading; a plain store keeps the stored value's own expression.
    const bool follows = std::any_of(store().nodes.begin(), store().nodes.end(), [](const MinigameExpressionNode& n) {
        return n.kind == MinigameNodeKind::angle_follow;
    });
    EXPECT_EQ(follows, c.turns);
}

INSTANTIATE_TEST_SUITE_P(Addresses, MinigameCameraYawTest, ::testing::ValuesIn(kCameraYawCases),
                         [](const ::testing::TestParamInfo<CameraYawCase>& info) { return info.param.name; });

// In the paired mode an odd register is the high half of the even one below it.
TEST_F(MinigameRecorderTest, OddRegistersAreReadThroughTheModesView) {
    for (const bool fr : {false, true}) {
        guest_context_set_fr_mode(&ctx, fr);
        ram.mem().set_f32(kGlobal, 1.5f);
        hook(kLoadOdd);
        set_single(5, 1.5f);
        hook(kSquareOdd);
        const MinigameExpressionNode& square = store().nodes.at(recorder.fpr[6].node);
        EXPECT_EQ(kind_of(square.first), MinigameNodeKind::variable) << fr;
    }
}

}  // namespace minigame_recorder_test

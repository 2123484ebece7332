// The native cutscene timeline on a synthetic cutscene in the world module: one participant and
// one cutscene camera, equations that stand in for the game's steps, and the slices they see.
#include "native/cutscene_timeline.h"
#include "native/simulation_scope.h"
#include "native_session_fixture.h"
#include "throws_message.h"

#include "game/section00/strings.h"
#include "runtime/fatal_signal_report.h"
#include "runtime/rom.h"
#include "runtime/sections.h"
#include "test_support/temp_folder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace cutscene_timeline_test {

using namespace native_session_test;
using velm::native_cutscene::CutsceneEquations;
using velm::native_cutscene::kCameraControllers;
using velm::native_cutscene::kCameraControllerSize;
using velm::native_cutscene::kCutsceneWord;
using velm::native_cutscene::kParticipants;
using velm::native_cutscene::kParticipantSize;
using velm::native_cutscene::native_cutscene_acquire;
using velm::native_cutscene::native_cutscene_advance;
using velm::native_cutscene::native_cutscene_boundary;
using velm::native_cutscene::native_cutscene_current_time;
using velm::native_cutscene::native_cutscene_equations;
using velm::native_cutscene::native_cutscene_release;
using velm::native_cutscene::native_cutscene_timeline;
using velm::native_cutscene::velm_native_cutscene_gravity_step;
using velm::native_cutscene::velm_native_cutscene_probe_speed;
using velm::native_cutscene::velm_native_cutscene_source_boundary;
using velm::native_cutscene::velm_native_in_cutscene_equations;
using velm::native_time::SimulationSlice;

constexpr std::uint32_t kParticipant = kParticipants + 2 * kParticipantSize;  // the third record
constexpr std::uint32_t kObject = 0x804B1D9C;
constexpr std::uint32_t kWorkBlock = 0x804C0000;
constexpr std::uint32_t kController = kCameraControllers;
constexpr std::uint32_t kViewPointX = 0x800DAE54;
constexpr std::uint32_t kUnwatched = 0x80300400;
constexpr std::int64_t kStart = 5'000'000'000;
constexpr std::int64_t kTick = 50'000'000;  // a 20 Hz tick in nanoseconds

class CutsceneTimeline : public NativeSessionFixture {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        load_world();
        const GuestMemory m = mem();
        ram_.clear(0x801A44F0, 20 * 8);
        run_slot(0, 0, 0x801BB730);
        run_slot(1, 1, 0x801BB848);
        m.set_u32(kCutsceneWord, 1);
        m.set_u32(0x801AA648, 1);
        m.set_u32(0x801A9500, 1);
        m.set_u16(kParticipant + 4, 1);
        m.set_u32(kParticipant, kObject);
        m.set_u32(kObject + 0x98, kWorkBlock);
        m.set_u32(kObject + 0x94, 3);
        m.set_f32(kParticipant + 200, -1.0f);
        m.set_u16(kController + 52, 1);
        m.set_u32(kViewPointX, 0x41000000);
    }
    void TearDown() override {
        native_cutscene_release(nullptr);
        NativeSessionFixture::TearDown();
    }
    void run_slot(std::uint32_t slot, std::uint32_t group, std::uint32_t entry) const {
        mem().set_u32(0x801A44F0 + 20 * slot, 2);
        mem().set_u32(0x801A44FC + 20 * slot, group);
        mem().set_u32(0x801A4500 + 20 * slot, entry);
    }
    // Equations that note each slice and move the participant on the image they are given.
    CutsceneEquations recording() {
        return [this](std::uint8_t* image, guest_context*) {
            slices_.push_back(*velm::native_time::native_time_current_slice());
            const GuestMemory m{image};
            m.set_u32(kParticipant + 24, m.u32(kParticipant + 24) + 1);
            m.set_u32(kObject + 0x9C, m.u32(kObject + 0x9C) + 0x10);
            m.set_u32(kViewPointX, m.u32(kViewPointX) + 0x100);
            m.set_u32(kUnwatched, m.u32(kUnwatched) + 7);
        };
    }
    std::vector<SimulationSlice> slices_;
};

TEST_F(CutsceneTimeline, TheElapsedTimeRunsInWholeTicksFromTheTicksStartAndOnePartialSlice) {
    native_cutscene_acquire(rdram(), kStart, 3);
    native_cutscene_advance(rdram(), &ctx_, kStart + 5 * kTick / 2, recording());
    const std::vector<SimulationSlice> expected = {
        {3'000'000'000, 3'000'000'000, 0, 0},
        {3'000'000'000, 3'000'000'000, 1, 0},
        {1'500'000'000, 3'000'000'000, 2, 0},
    };
    EXPECT_EQ(slices_, expected);
    // The three slices ran on one work image, and only the watched words reached live guest RAM.
    EXPECT_EQ(mem().u32(kParticipant + 24), 3u);
    EXPECT_EQ(mem().u32(kObject + 0x9C), 0x30u);
    EXPECT_EQ(mem().u32(kUnwatched), 0u);
    std::int64_t time = 0;
    ASSERT_TRUE(native_cutscene_current_time(time));
    EXPECT_EQ(time, kStart + 5 * kTick / 2);
}

TEST_F(CutsceneTimeline, APreStepBaseRunsAtMostOneTick) {
    native_cutscene_acquire(rdram(), kStart, 3);
    g_now = kStart;
    // The real tick: its start, the image before the participant step, its end.
    native_cutscene_boundary(rdram(), &ctx_, 0);
    native_cutscene_boundary(rdram(), &ctx_, 2);
    mem().set_u32(kParticipant + 24, 40);  // the tick's participant step
    g_now = kStart + kTick;
    native_cutscene_boundary(rdram(), &ctx_, 1);
    ASSERT_TRUE(native_cutscene_timeline().base_is_pre_step);
    native_cutscene_advance(rdram(), &ctx_, kStart + kTick + 1'000'000'000, recording());
    const std::vector<SimulationSlice> expected = {{3'000'000'000, 3'000'000'000, 0, 0}};
    EXPECT_EQ(slices_, expected);
    // The base is the image from before the step: the equations redo it from 0.
    EXPECT_EQ(mem().u32(kParticipant + 24), 1u);
}

TEST_F(CutsceneTimeline, AnAdvanceToTheSameTimeChangesNothing) {
    native_cutscene_acquire(rdram(), kStart, 3);
    native_cutscene_advance(rdram(), &ctx_, kStart, recording());
    EXPECT_TRUE(slices_.empty());
    EXPECT_EQ(mem().u32(kParticipant + 24), 0u);
}

TEST_F(CutsceneTimeline, AWatchedWordTheGameChangedMakesTheNextAdvanceTakeANewSnapshot) {
    struct Case {
        const char* name;
        std::function<void(const GuestMemory&)> change;
    };
    const Case cases[] = {
        {"a watched word", [](const GuestMemory& m) { m.set_u32(kObject + 0x9C, 0x5555); }},
        {"an unwatched word of a camera record", [](const GuestMemory& m) { m.set_u32(kController + 4, 9); }},
        {"the participant's state", [](const GuestMemory& m) { m.set_u32(kObject + 0x94, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slices_.clear();
        native_cutscene_acquire(rdram(), kStart, 3);
        native_cutscene_advance(rdram(), &ctx_, kStart + kTick / 2, recording());
        ASSERT_EQ(slices_.size(), 1u);
        c.change(mem());
        native_cutscene_advance(rdram(), &ctx_, kStart + kTick, recording());
        EXPECT_EQ(slices_.size(), 1u) << "no evaluation on the frame that re-snapshots";
        EXPECT_EQ(native_cutscene_timeline().start_time, kStart + kTick);
        native_cutscene_release(rdram());
        mem().set_u32(kObject + 0x94, 3);
        mem().set_u32(kObject + 0x9C, 0);
        mem().set_u32(kController + 4, 0);
    }
}

TEST_F(CutsceneTimeline, LiveGuestRamIsByteIdenticalOnceTheFramesWatchedWordsGoBack) {
    mem().set_u32(kObject + 0x9C, 0x1234);
    std::vector<std::uint8_t> before(rdram(), rdram() + 0x800000);
    native_cutscene_acquire(rdram(), kStart, 3);
    native_cutscene_advance(rdram(), &ctx_, kStart + 3 * kTick / 2, recording());
    EXPECT_EQ(mem().u32(kObject + 0x9C), 0x1254u);
    g_now = kStart + 3 * kTick / 2;
    native_cutscene_boundary(rdram(), &ctx_, 0);  // the game's next real tick begins
    EXPECT_EQ(std::memcmp(before.data(), rdram(), before.size()), 0);
}

// Each frame must start from the tick's image exactly as a fresh copy of it would, whichever way
// the steps wrote guest RAM: every store width, the game's bulk routines and a cartridge copy,
// each reaching over a 64-byte or a page edge. Writes a frame left behind would show in the image
// and pile up in the participant's counter.
TEST_F(CutsceneTimeline, EachFrameStartsFromTheTicksImageBitForBitWhateverTheStepsWrote) {
    constexpr std::uint32_t kArea = 0x80310000;
    constexpr std::uint32_t kAreaBytes = 0x6000;
    for (std::uint32_t i = 0; i < kAreaBytes / 4; ++i) {
        mem().set_u32(kArea + 4 * i, (i * 0x9E3779B1u) ^ 0x0103070Fu);
    }
    std::vector<std::uint8_t> cartridge(0x100);
    for (std::size_t i = 0; i < cartridge.size(); ++i) {
        cartridge[i] = static_cast<std::uint8_t>(0x35 + 7 * i);
    }
    struct InstalledCartridge {
        explicit InstalledCartridge(std::vector<std::uint8_t> bytes) { runtime::set_rom(std::move(bytes)); }
        ~InstalledCartridge() { runtime::set_rom({}); }
    } installed{cartridge};
    const auto set_args = [](guest_context* ctx, std::uint32_t a0, std::uint32_t a1, std::uint32_t a2) {
        ctx->r[4] = guest_sext32(a0);
        ctx->r[5] = guest_sext32(a1);
        ctx->r[6] = guest_sext32(a2);
    };
    const CutsceneEquations every_path = [&](std::uint8_t* image, guest_context* ctx) {
        const GuestMemory m{image};
        m.set_u32(kParticipant + 24, m.u32(kParticipant + 24) + 1);
        m.set_u8(0x8031003F, 0xA5);
        m.set_s16(0x8031007E, -2);
        m.set_u32(0x8031013E, 0x13572468);             // over a 64-byte edge
        m.set_u64(0x80310FFC, 0x0123456789ABCDEFull);  // over a page edge
        m.set_f32(0x80311040, -0.375f);
        m.set_f64(0x8031107C, 6.02214076e23);
        m.set_u64_atomic(0x80311100, 0xFEDCBA9876543210ull);
        set_args(ctx, 0x80311FF1, 0xC3, 40);
        velm_memset(image, ctx);
        set_args(ctx, 0x80312FE1, 0x80310200, 100);
        velm_memcpy(image, ctx);
        set_args(ctx, 0x80313FF0, 0x80313FE0, 48);  // backward, over its own source
        velm_copy_bytes(image, ctx);
        runtime::read_rom_to_ram(image, 0x80314FF3, runtime::kCartridgeBusBase + 0x10, 77);
        EXPECT_EQ(m.u8(0x80311FF1), 0xC3);
        EXPECT_EQ(m.u8(0x80314FF3), cartridge[0x10]);
        EXPECT_EQ(m.u8(0x8031503F), cartridge[0x10 + 76]);
    };
    const std::vector<std::uint8_t> tick_image(rdram(), rdram() + kGuestRdramSize);
    native_cutscene_acquire(rdram(), kStart, 3);
    const struct {
        std::int64_t time;
        std::uint32_t slices;
    } frames[] = {{kStart + kTick / 2, 1}, {kStart + 2 * kTick, 2}, {kStart + 5 * kTick / 2, 3}};
    for (const auto& frame : frames) {
        native_cutscene_advance(rdram(), &ctx_, frame.time, every_path);
        EXPECT_EQ(mem().u32(kParticipant + 24), frame.slices);
        const std::uint8_t* image = native_cutscene_timeline().base->rdram();
        ASSERT_EQ(std::memcmp(image, tick_image.data(), tick_image.size()), 0) << "after " << frame.slices;
    }
}

TEST_F(CutsceneTimeline, MisuseIsRefusedWithItsMessage) {
    EXPECT_THROW_MESSAGE(native_cutscene_acquire(nullptr, kStart, 3), std::invalid_argument,
                         "Invalid cutscene acquisition");
    EXPECT_THROW_MESSAGE(native_cutscene_acquire(rdram(), kStart, 4), std::invalid_argument,
                         "Invalid cutscene acquisition");
    EXPECT_THROW_MESSAGE(native_cutscene_acquire(rdram(), -1, 3), std::invalid_argument,
                         "Invalid cutscene acquisition");

    native_cutscene_acquire(rdram(), kStart, 3);
    EXPECT_THROW_MESSAGE(native_cutscene_advance(rdram(), &ctx_, kStart - 1, recording()), std::invalid_argument,
                         "Invalid cutscene advance");
    EXPECT_THROW_MESSAGE(native_cutscene_advance(rdram(), &ctx_, kStart + 1, CutsceneEquations{}),
                         std::invalid_argument, "Invalid cutscene advance");
    EXPECT_THROW_MESSAGE(native_cutscene_boundary(rdram(), &ctx_, 3), std::invalid_argument,
                         "Invalid cutscene Source boundary");
    EXPECT_THROW_MESSAGE(native_cutscene_advance(rdram(), &ctx_, 0x7FFFFFFFFFFFFFFF, recording()), std::overflow_error,
                         "Cutscene elapsed overflow");
    // Outside the cutscene program the hook ignores every kind.
    EXPECT_NO_THROW(velm_native_cutscene_source_boundary(rdram(), &ctx_, 3));

    EXPECT_THROW_MESSAGE(native_cutscene_equations(rdram(), &ctx_), std::logic_error,
                         "Cutscene equations require explicit time");
    // The participant step calling back into the equations.
    test_support::add_guest_function(
        0x801E3768, [](std::uint8_t* image, guest_context* ctx) { native_cutscene_equations(image, ctx); });
    EXPECT_THROW_MESSAGE(native_cutscene_advance(rdram(), &ctx_, kStart + kTick, native_cutscene_equations),
                         std::logic_error, "Nested cutscene equations");
    EXPECT_FALSE(velm_native_in_cutscene_equations());
    mem().set_u32(kParticipant, 0x807FFF40);  // the record would end past 8 MiB
    EXPECT_THROW_MESSAGE(native_cutscene_acquire(rdram(), kStart, 3), std::logic_error, "Invalid scripted participant");
    EXPECT_FALSE(native_cutscene_timeline().active);
}

TEST_F(CutsceneTimeline, TheGravityHooksFollowTheSliceInsideTheEquations) {
    // Outside the equations the game's own step.
    EXPECT_EQ(velm_native_cutscene_gravity_step(10.0f, 4.0f, kWorkBlock + 0x14), 6.0f);
    EXPECT_EQ(velm_native_cutscene_probe_speed(6.0f, kWorkBlock), 6.0f);
    struct Case {
        const char* name;
        std::uint64_t duration;
        float speed;
        float next;
        float displacement;
    };
    // c = 0.5: next = max(-48, 10 - 4 x 0.5) = 8, displacement = max(-48, 10 - 4 x 0.75) x 0.5 = 3.5.
    const Case cases[] = {
        {"half a tick", 1'500'000'000, 10.0f, 8.0f, 3.5f},
        {"a whole tick", 3'000'000'000, 10.0f, 6.0f, 6.0f},
        {"the terminal speed", 3'000'000'000, -47.0f, -48.0f, -48.0f},
    };
    for (const std::uint32_t step : {0x801E0760u, 0x801BBDDCu, 0x8002F064u}) {
        test_support::add_guest_function(step, [](std::uint8_t*, guest_context*) {});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> seen;
        // The game's participant step, where the object motion asks the hooks.
        test_support::add_guest_function(0x801E3768, [&](std::uint8_t*, guest_context*) {
            EXPECT_TRUE(velm_native_in_cutscene_equations());
            seen.push_back(velm_native_cutscene_gravity_step(c.speed, 4.0f, kWorkBlock + 0x14));
            seen.push_back(velm_native_cutscene_probe_speed(seen[0], kWorkBlock));
            seen.push_back(velm_native_cutscene_probe_speed(seen[0], kWorkBlock + 4));
        });
        native_cutscene_acquire(rdram(), kStart, 3);
        const std::int64_t elapsed = static_cast<std::int64_t>(c.duration / 60);
        native_cutscene_advance(rdram(), &ctx_, kStart + elapsed, native_cutscene_equations);
        EXPECT_EQ(seen, (std::vector<float>{c.next, c.displacement, c.next}));
        native_cutscene_release(rdram());
    }
    EXPECT_FALSE(velm_native_in_cutscene_equations());
}

TEST_F(CutsceneTimeline, TheEquationsRunTheGamesStepsOnTheImageAndOrbitTheMovingCameras) {
    const GuestMemory m = mem();
    m.set_f32(kController + 56, 12.5f);
    m.set_f32(kController + 60, -3.0f);
    m.set_u32(kController + 64, 0x44000000);
    m.set_u16(kController + 54, 2);                          // camera 0 moves
    m.set_u16(kController + kCameraControllerSize + 52, 1);  // camera 1 holds (state 1)
    m.set_u16(kController + kCameraControllerSize + 54, 1);
    m.set_u16(kController + 2 * kCameraControllerSize + 52, 0);  // camera 2 is off (state 0)
    std::vector<std::string> calls;
    const auto on_image = [&](std::uint8_t* image) { return image != rdram() ? "image" : "live"; };
    test_support::add_guest_function(0x801E3768, [&](std::uint8_t* image, guest_context*) {
        calls.push_back(std::string("participants on ") + on_image(image));
    });
    test_support::add_guest_function(0x801E0760, [&](std::uint8_t* image, guest_context*) {
        calls.push_back(std::string("cameras on ") + on_image(image));
    });
    test_support::add_guest_function(0x801BBDDC, [&](std::uint8_t*, guest_context* ctx) {
        calls.push_back("view point " + std::to_string(ctx->f[12].fl) + " " + std::to_string(ctx->f[14].fl) + " " +
                        std::to_string(static_cast<std::uint32_t>(ctx->r[reg::a2])));
    });
    test_support::add_guest_function(0x8002F064, [&](std::uint8_t*, guest_context* ctx) {
        calls.push_back("orbit " + std::to_string(static_cast<std::uint32_t>(ctx->r[reg::a0])));
    });
    native_cutscene_acquire(rdram(), kStart, 3);
    native_cutscene_advance(rdram(), &ctx_, kStart + kTick / 2, native_cutscene_equations);
    const std::vector<std::string> expected = {
        "participants on image",
        "cameras on image",
        "view point 12.500000 -3.000000 " + std::to_string(0x44000000u),
        "orbit " + std::to_string(0x801A99F8u),
    };
    EXPECT_EQ(calls, expected);
}

// A game routine that strays to 0x80800000 on a work image faults into the fatal report, which
// names the address, instead of reading host memory behind an 8 MiB buffer.
TEST_F(CutsceneTimeline, AStrayAccessOnAWorkImageFaultsWithItsGuestAddress) {
    test_support::TempFolder folder;
    const std::filesystem::path log = folder.path() / "velmarch3.log";
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe_ends[1], STDERR_FILENO);
        runtime::install_fatal_signal_report({nullptr, 0, 1}, log, 80);
        native_cutscene_acquire(rdram(), kStart, 3);
        native_cutscene_advance(rdram(), &ctx_, kStart + kTick, [](std::uint8_t* image, guest_context* ctx) {
            ctx->r[2] = GuestMemory{image}.u32(0x80800000);
        });
        std::_Exit(0);
    }
    ::close(pipe_ends[1]);
    std::string output;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 80);
    EXPECT_THAT(output, testing::HasSubstr("guest address 0x80800000 of a work image of guest RAM"));
}

}  // namespace cutscene_timeline_test

#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/microcode.h"
#include "osemu/errors.h"
#include "osemu/runtime_services.h"
#include "rsp_task_driver.h"
#include "synthetic_microcode.h"
#include "test_support/guest_ram.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace command_loop_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

constexpr std::uint32_t kList = 0x80300000;

using Command = std::pair<std::uint32_t, std::uint32_t>;

// A program folder for the log the failures write, since the program's standard streams lead nowhere.
class LoggedFolder {
public:
    LoggedFolder() {
        folder_path() = folder_.path();
        osemu::install_runtime_services({.get_program_folder = [] { return folder_path(); }});
    }
    ~LoggedFolder() { osemu::install_runtime_services({}); }
    std::string log() const {
        std::ifstream in(folder_ / osemu::kFatalLogName);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    static std::filesystem::path& folder_path() {
        static std::filesystem::path path;
        return path;
    }
    test_support::TempFolder folder_;
};

class CommandLoop : public ::testing::Test {
protected:
    CommandLoop() { write_microcode_data(ram.mem(), kMicrocodeDataAddress); }

    OSTask write_list(const std::vector<Command>& commands) const {
        std::uint32_t a = kList;
        for (const auto& [w0, w1] : commands) {
            ram.write_words(a, {w0, w1});
            a += 8;
        }
        return audio_task(kList, static_cast<std::uint32_t>(8 * commands.size()));
    }
    Dmem dmem() const { return Dmem{dmem_image()}; }
    std::uint32_t segment(std::uint32_t s) const { return dmem().u32(layout::kSegmentTable + 4 * s); }
    static Command set_segment(std::uint32_t s, std::uint32_t base) {
        return {audio::kSegment << 24, (s << 24) | base};
    }
    // Points opcode 0's jump-table entry in the guest's microcode data at `target`.
    void route_opcode_0(std::uint16_t target) const {
        ram.mem().set_u16(kMicrocodeDataAddress + layout::kJumpTable, target);
    }

    test_support::GuestRam ram;
};

TEST_F(CommandLoop, ListOfOneCommandRunsItAndEnds) {
    const OSTask task = write_list({{(audio::kSetBuffers << 24) | 0x40, 0x00800123}});
    EXPECT_TRUE(run_rsp_task(ram.rdram(), task));
    EXPECT_EQ(dmem().u16(layout::kCount), 0x123);
    EXPECT_EQ(dmem().u16(layout::kInputBuffer), 0x600);
}

TEST_F(CommandLoop, ClearWithCountZeroEndsNormally) {
    EXPECT_TRUE(run_rsp_task(ram.rdram(), write_list({{audio::kClearBuffer << 24, 0}})));
}

TEST_F(CommandLoop, SegmentTableIsClearedAtTheStartOfEveryRun) {
    ram.mem().fill(kMicrocodeDataAddress + layout::kSegmentTable, 0xFF, layout::kSegmentTableSize);
    EXPECT_TRUE(run_rsp_task(ram.rdram(), write_list({set_segment(2, 0x1000)})));
    for (std::uint32_t s = 0; s < 16; ++s) {
        EXPECT_EQ(segment(s), s == 2 ? 0x1000u : 0u) << "segment " << s;
    }
}

TEST_F(CommandLoop, FortyFirstCommandComesFromASecondTransferIntoTheCommandBuffer) {
    std::vector<Command> commands;
    for (std::uint32_t i = 0; i < 40; ++i) {
        commands.push_back(set_segment(i % 16, i));
    }
    commands.push_back(set_segment(5, 0xABCDE));
    EXPECT_TRUE(run_rsp_task(ram.rdram(), write_list(commands)));
    EXPECT_EQ(segment(15), 31u);
    EXPECT_EQ(segment(7), 39u);
    EXPECT_EQ(segment(5), 0xABCDEu);
    EXPECT_EQ(dmem().u32(layout::kCommandBuffer + 4), 0x050ABCDEu);
    EXPECT_EQ(dmem().u32(layout::kCommandBuffer + 12), 0x01000001u) << "the rest of the buffer is the first chunk's";
}

TEST_F(CommandLoop, LongListsRunWithoutAGapAtEveryChunk) {
    std::vector<Command> commands;
    for (std::uint32_t i = 0; i < 100; ++i) {
        commands.push_back({(audio::kSetBuffers << 24) | i, 0});
        commands.push_back({audio::kMoveBuffer << 24, 0});
        commands.push_back(set_segment(1 + (i % 15), i));
    }
    EXPECT_TRUE(run_rsp_task(ram.rdram(), write_list(commands)));
    EXPECT_EQ(dmem().u16(layout::kInputBuffer), 0x5C0 + 99);
    for (std::uint32_t i = 85; i < 100; ++i) {
        EXPECT_EQ(segment(1 + (i % 15)), i);
    }
}

struct TargetCase {
    std::string name;
    std::uint16_t target;
    std::uint32_t segment_3;
    std::uint32_t segment_4;
};

class InternalTargets : public CommandLoop, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(InternalTargets, ActAsTheirRoleInTheLoop) {
    const TargetCase& c = GetParam();
    route_opcode_0(c.target);
    EXPECT_TRUE(run_rsp_task(ram.rdram(), write_list({set_segment(3, 0x3000), {0, 0}, set_segment(4, 0x4000)})));
    EXPECT_EQ(segment(3), c.segment_3);
    EXPECT_EQ(segment(4), c.segment_4);
}

INSTANTIATE_TEST_SUITE_P(Targets, InternalTargets,
                         ::testing::Values(TargetCase{"no_operation", 0x0118, 0x3000, 0x4000},
                                           TargetCase{"return_point_continues", 0x0240, 0x3000, 0x4000},
                                           TargetCase{"upper_bits_are_ignored", static_cast<std::uint16_t>(0xF240),
                                                      0x3000, 0x4000},
                                           TargetCase{"start_clears_the_segment_table", 0x00C0, 0, 0x4000},
                                           TargetCase{"refetch_restarts_at_the_command_buffer", 0x0130, 0x3000, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CommandLoop, UnknownJumpTargetReportsItselfWithARegisterDump) {
    const OSTask task = write_list({set_segment(1, 0x10), {0x10000000, 0x12345678}});  // opcode 16: a nibble mask
    prepare_dmem(ram.rdram(), task);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(velm_aspMain(ram.rdram()), kExitUnhandledJumpTarget);
    const std::string out = ::testing::internal::GetCapturedStdout();

    const std::string first = "Unhandled jump target 0x0000 in microcode velm_aspMain, coming from [";
    ASSERT_EQ(out.substr(0, first.size()), first);
    EXPECT_NE(out.find("velm_aspMain.cpp:"), std::string::npos);
    const std::size_t dump = out.find("\nRegister dump: ");
    ASSERT_NE(dump, std::string::npos);
    const std::string lines = out.substr(dump + 1);
    EXPECT_EQ(lines.substr(0, lines.find('\n') + 1),
              "Register dump: r0  = 00000000 r1  = FFFFF000 r2  = 00000000 r3  = 00000000 "
              "r4  = 00000000 r5  = 00000000 r6  = 00000000 r7  = 00000000\n");
    EXPECT_NE(lines.find("\n               r8  = 00000000 r9  = 00000000 r10 = 00000000"), std::string::npos);
    EXPECT_NE(lines.find("r24 = 10000000 r25 = 12345678"), std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4);
    EXPECT_EQ(lines.back(), '\n');
}

TEST_F(CommandLoop, WorksOnTheBoundDmemImage) {
    alignas(16) static std::uint8_t runtime_image[kDmemSize];
    std::uint8_t* const own = dmem_image();
    bind_dmem_image(runtime_image);
    EXPECT_TRUE(run_rsp_task(ram.rdram(), write_list({set_segment(6, 0x6000)})));
    EXPECT_EQ(Dmem{runtime_image}.u32(layout::kSegmentTable + 4 * 6), 0x6000u);
    bind_dmem_image(own);
    EXPECT_NE(Dmem{own}.u32(layout::kSegmentTable + 4 * 6), 0x6000u);
}

TEST_F(CommandLoop, UnknownJumpTargetEndsTheProcessWithStatus82AndLogsItsMessage) {
    const LoggedFolder folder;
    const OSTask task = write_list({{0x10000000, 0}});
    EXPECT_EXIT(run_rsp_task(ram.rdram(), task), ::testing::ExitedWithCode(kExitStatusMicrocodeFailed), "");
    const std::string log = folder.log();
    EXPECT_NE(log.find("Unhandled jump target 0x0000 in microcode velm_aspMain"), std::string::npos) << log;
    EXPECT_NE(log.find("r24 = 10000000 r25 = 00000000"), std::string::npos) << log;
}

struct TaskCase {
    std::string name;
    void (*change)(OSTask&);
};

class UnsupportedTasks : public ::testing::TestWithParam<TaskCase> {};

TEST_P(UnsupportedTasks, EndTheProcessWithStatus78AndLogTheTask) {
    const LoggedFolder folder;
    OSTask task = audio_task(kList, 64);
    GetParam().change(task);
    EXPECT_EXIT(native_select_rsp_microcode(task), ::testing::ExitedWithCode(kExitStatusUnsupportedTask),
                "Unsupported RSP task: type ");
    EXPECT_NE(folder.log().find("Unsupported RSP task: type "), std::string::npos);
}

TEST(UnsupportedTaskMessage, NamesEveryFieldTheLookupChecks) {
    OSTask task = audio_task(0x80300008, 60);
    task.type = 7;
    EXPECT_EXIT(native_select_rsp_microcode(task), ::testing::ExitedWithCode(kExitStatusUnsupportedTask),
                "Unsupported RSP task: type 7, microcode 0x800626F0 \\(4096 bytes\\), microcode data 0x80078B40 "
                "\\(2048 bytes\\), command list 0x80300008 \\(60 bytes\\)");
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, UnsupportedTasks,
    ::testing::Values(TaskCase{"graphics_type", [](OSTask& t) { t.type = 1; }},
                      TaskCase{"other_microcode", [](OSTask& t) { t.ucode = 0x800626F8; }},
                      TaskCase{"microcode_size_4095", [](OSTask& t) { t.ucode_size = 4095; }},
                      TaskCase{"other_microcode_data", [](OSTask& t) { t.ucode_data = 0x80078B48; }},
                      TaskCase{"microcode_data_size", [](OSTask& t) { t.ucode_data_size = 4096; }},
                      TaskCase{"list_not_aligned", [](OSTask& t) { t.data_ptr += 4; }},
                      TaskCase{"list_size_0", [](OSTask& t) { t.data_size = 0; }},
                      TaskCase{"list_size_not_a_multiple_of_8", [](OSTask& t) { t.data_size = 60; }},
                      TaskCase{"list_starts_beyond_4_mib", [](OSTask& t) { t.data_ptr = 0x80400000; }},
                      TaskCase{"list_ends_beyond_4_mib",
                               [](OSTask& t) {
                                   t.data_ptr = 0x803FFFF8;
                                   t.data_size = 16;
                               }}),
    [](const auto& info) { return info.param.name; });

TEST(SupportedTasks, AreAcceptedWithCachedOrPhysicalAddresses) {
    OSTask task = audio_task(0x803FFFF8, 8);
    EXPECT_EQ(native_select_rsp_microcode(task), &native_run_audio_microcode);
    task.data_ptr = 0x00100000;
    task.ucode = 0x000626F0;
    task.ucode_data = 0xA0078B40;
    EXPECT_EQ(native_select_rsp_microcode(task), &native_run_audio_microcode);
}

}  // namespace command_loop_test

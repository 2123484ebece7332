#include "runtime/rsp.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

namespace {

int g_seen_ucode = 0;
int fake_ucode(std::uint8_t*, std::uint32_t ucode) {
    g_seen_ucode = static_cast<int>(ucode);
    return 1;
}
int failing_ucode(std::uint8_t*, std::uint32_t) { return 3; }

TEST(RspTables, KnownEntries) {
    runtime::init_rsp_tables();
    const auto& rcp = runtime::rsp_reciprocal_table();
    EXPECT_EQ(rcp[0], 0xFFFF);
    EXPECT_EQ(rcp[1], 0xFF00);
    EXPECT_EQ(rcp[2], 0xFE01);
    const auto& rsq = runtime::rsp_inverse_sqrt_table();
    EXPECT_EQ(rsq[0], 0x6A09);
    EXPECT_EQ(rsq[1], 0xFFFF);
}

TEST(RunRspTask, CopiesTaskAndDataThenRunsTheMicrocode) {
    test_support::GuestRam ram;
    const auto mem = ram.mem();
    for (std::uint32_t i = 0; i < 0x1000; ++i) {
        mem.set_u8(0x80200000 + i, static_cast<std::uint8_t>(i));
    }
    osemu::OSTask task{};
    task.type = osemu::kTaskTypeAudio;
    task.ucode = 0x80123450;
    task.ucode_data = 0x00200007;  // the low three bits are dropped
    runtime::set_rsp_microcode_lookup([](const osemu::OSTask& t) -> runtime::RspUcodeFunc {
        return t.type == osemu::kTaskTypeAudio ? fake_ucode : nullptr;
    });
    ASSERT_TRUE(runtime::run_rsp_task(ram.rdram(), &task));
    EXPECT_EQ(g_seen_ucode, static_cast<int>(0x80123450u));
    const std::uint8_t* dmem = runtime::rsp_dmem();
    EXPECT_EQ(dmem[0 ^ 3], 0x00);
    EXPECT_EQ(dmem[5 ^ 3], 0x05);
    EXPECT_EQ(dmem[0xF7F ^ 3], 0x7F);
    std::uint32_t type_word;
    std::memcpy(&type_word, dmem + runtime::kDmemTaskOffset, 4);
    EXPECT_EQ(type_word, osemu::kTaskTypeAudio);
}

TEST(RunRspTask, UnknownOrFailingMicrocodeIsReported) {
    test_support::GuestRam ram;
    osemu::OSTask task{};
    task.type = 7;
    runtime::set_rsp_microcode_lookup(
        [](const osemu::OSTask& t) -> runtime::RspUcodeFunc { return t.type == 8 ? failing_ucode : nullptr; });
    runtime::rsp_dmem()[0] = 0xAB;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(runtime::run_rsp_task(ram.rdram(), &task));
    EXPECT_EQ(runtime::rsp_dmem()[0], 0xAB);
    task.type = 8;
    EXPECT_FALSE(runtime::run_rsp_task(ram.rdram(), &task));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("No registered RSP ucode for 7 (returned `nullptr`)\n"), std::string::npos);
    EXPECT_NE(err.find("RSP ucode 8 exited unexpectedly. exit_reason: 3\n"), std::string::npos);
}

}  // namespace

// Guest programming errors end the program with messages that name the guest addresses; status
// register writes switch the floating-point register mode.
#include "runtime/fatal.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The handlers write to standard output; death tests read standard error.
void with_stdout_on_stderr() { ::dup2(STDERR_FILENO, STDOUT_FILENO); }

TEST(FatalHandlersDeathTest, BreakAndSwitchErrorNameTheirAddresses) {
    EXPECT_EXIT((with_stdout_on_stderr(), do_break(0x8003A1C4)), ::testing::ExitedWithCode(1),
                "Encountered break at original vram 0x8003A1C4\n");
    EXPECT_EXIT((with_stdout_on_stderr(), switch_error("velm_s3_core_801B9284", 0x801B92A0, 0x80210040)),
                ::testing::ExitedWithCode(1),
                "Switch-case out of bounds in velm_s3_core_801B9284 at 0x801B92A0 for jump table at 0x80210040\n");
}

TEST(StatusRegister, FrBitMovesTheOddSingleRegisters) {
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.status_reg = 0x20000000;
    guest_set_fpr_s(&ctx, 1, 1.5f);  // paired mode: f1 is the high half of f0's slot
    EXPECT_EQ(ctx.f[0].u32h, 0x3FC00000u);

    cop0_status_write(&ctx, 0x20000000 | kStatusFrBit);
    EXPECT_EQ(ctx.fr_mode, 1);
    EXPECT_EQ(ctx.status_reg, 0x20000000u | kStatusFrBit);
    guest_set_fpr_s(&ctx, 1, 2.5f);
    EXPECT_EQ(ctx.f[1].u32l, 0x40200000u);
    EXPECT_EQ(ctx.f[0].u32h, 0x3FC00000u);
    EXPECT_EQ(cop0_status_read(&ctx), guest_sext32(0x20000000u | kStatusFrBit));

    cop0_status_write(&ctx, 0x20000000);
    EXPECT_EQ(ctx.fr_mode, 0);
    EXPECT_EQ(guest_fpr_s(&ctx, 1), 1.5f);
    // Writing the current value again changes nothing.
    cop0_status_write(&ctx, 0x20000000);
    EXPECT_EQ(ctx.status_reg, 0x20000000u);
}

TEST(StatusRegisterDeathTest, OtherChangedBitsEndTheProgram) {
    guest_context ctx;
    guest_context_clear(&ctx);
    EXPECT_EXIT((with_stdout_on_stderr(), cop0_status_write(&ctx, kStatusFrBit | 1)), ::testing::ExitedWithCode(1),
                "Unhandled status register bits changed: 0x00000001\n");
}

}  // namespace

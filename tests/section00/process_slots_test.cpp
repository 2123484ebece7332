// Process slots: who runs in which pass, the waiting and starting states, and installation.
#include "game/section00/process_slots.h"
#include "game/section00/addresses.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace game::section00;
using section00_test::Section00Test;

constexpr std::uint32_t kEntry(std::uint32_t slot) { return 0x801C0000 + 0x100 * slot; }

class ProcessSlotsTest : public Section00Test {
protected:
    ProcessSlotsTest() { call(velm_process_init_all); }
    void fill(std::uint32_t slot, std::uint32_t group = kUpdatePass) {
        call(velm_process_fill, {slot, kEntry(slot), group});
    }
    void pass(std::uint32_t group = kUpdatePass) { call(velm_process_run_pass, {group}); }
    velm_process_slot slot(std::uint32_t index) const { return process_slots(mem)[index]; }
};

TEST_F(ProcessSlotsTest, ASlotStartedDuringAPassRunsFromThePassAfterItsTurn) {
    fill(1);
    fill(5);
    fill(3);
    call(velm_process_release, {3});
    stand_in(kEntry(1));
    stand_in(kEntry(5));
    stand_in(kEntry(3), [this](std::uint8_t*, guest_context*) {
        if (slot(5).state == kProcessFilled) {
            call(velm_process_start, {5});
            call(velm_process_start, {1});
        }
    });
    pass();
    EXPECT_EQ(called_addresses(), (std::vector<std::uint32_t>{kEntry(3)}));
    EXPECT_EQ(slot(1).state, kProcessRunning) << "started below the current slot";
    EXPECT_EQ(slot(5).state, kProcessRunning) << "started above it: turned to running without a call";
    pass();
    EXPECT_EQ(called_addresses(), (std::vector<std::uint32_t>{kEntry(3), kEntry(1), kEntry(3), kEntry(5)}));
}

TEST_F(ProcessSlotsTest, AWaitingSlotIsSkippedForItsCountThenStartsAndRunsAfterThat) {
    fill(2);
    slot(2).state = kProcessWaiting;
    slot(2).wait_counter = 2;
    stand_in(kEntry(2));
    const std::vector<std::uint32_t> states_after_pass{kProcessWaiting, kProcessWaiting, kProcessRunning,
                                                       kProcessRunning};
    for (std::size_t n = 0; n < states_after_pass.size(); ++n) {
        pass();
        EXPECT_EQ(slot(2).state, states_after_pass[n]) << "pass " << n;
        EXPECT_EQ(calls.calls().size(), n == 3 ? 1u : 0u) << "pass " << n;
    }
}

TEST_F(ProcessSlotsTest, APassRunsOnlyItsGroup) {
    fill(0, kUpdatePass);
    fill(1, kDrawPass);
    call(velm_process_release, {0});
    call(velm_process_release, {1});
    stand_ins({kEntry(0), kEntry(1)});
    pass(kDrawPass);
    EXPECT_EQ(called_addresses(), (std::vector<std::uint32_t>{kEntry(1)}));
}

TEST_F(ProcessSlotsTest, TheBootsFirstProcessStartsAtItsSecondPass) {
    fill(0);
    call(velm_process_start, {0});
    EXPECT_EQ(slot(0).state, kProcessStarting);
    stand_in(kEntry(0));
    pass();
    EXPECT_TRUE(calls.calls().empty());
    pass();
    EXPECT_EQ(calls.calls().size(), 1u);
}

struct InstallCase {
    std::uint32_t update_entry;
    std::uint32_t draw_entry;
    std::uint32_t flag;
    std::uint32_t slot0_state;
    std::uint32_t slot1_state;
    std::uint32_t pending;
};

class ProcessInstall : public ProcessSlotsTest, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(ProcessInstall, HoldsTheNewEntriesForTheSwitch) {
    const InstallCase c = GetParam();
    fill(0);
    fill(1, kDrawPass);
    call(velm_process_install, {c.update_entry, c.draw_entry, c.flag});
    EXPECT_EQ(slot(0).state, c.slot0_state);
    EXPECT_EQ(slot(1).state, c.slot1_state);
    if (c.update_entry != 0) {
        EXPECT_EQ(slot(0).entry, c.update_entry);
        EXPECT_EQ(slot(0).group, kUpdatePass);
    }
    if (c.draw_entry != 0) {
        EXPECT_EQ(slot(1).entry, c.draw_entry);
        EXPECT_EQ(slot(1).group, kDrawPass);
    }
    EXPECT_EQ(mem.u32(kPendingSwitch), c.pending);
}

INSTANTIATE_TEST_SUITE_P(Entries, ProcessInstall,
                         ::testing::Values(InstallCase{0x801B0000, 0x801B0100, 0, kProcessHeld, kProcessHeld, kSwitch},
                                           InstallCase{0x801B0000, 0, 1, kProcessHeld, kProcessFree,
                                                       kSwitchReleasingScene},
                                           InstallCase{0, 0, 0, kProcessFree, kProcessFree, kSwitch}));

TEST_F(ProcessSlotsTest, AProcessThatInstallsANewPairIsNotCalledAgain) {
    fill(0);
    call(velm_process_release, {0});
    stand_in(kEntry(0), [this](std::uint8_t*, guest_context*) { call(velm_process_install, {0x801B0000, 0, 0}); });
    stand_in(0x801B0000);
    pass();
    pass();
    EXPECT_EQ(called_addresses(), (std::vector<std::uint32_t>{kEntry(0)}));
    EXPECT_EQ(slot(0).state, kProcessHeld);
}

}  // namespace

#include "runtime/heap.h"
#include "runtime/guest_call.h"
#include "runtime/runtime.h"
#include "runtime/sections.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

namespace {

class GuestHeapTest : public ::testing::Test {
protected:
    void SetUp() override { runtime::init_guest_heap(ram_.rdram(), runtime::kModCodeAddress); }

    std::uint32_t guest_of(void* payload) const {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t*>(payload) - ram_.rdram()) + kGuestRamBase;
    }
    std::uint32_t block_size(void* payload) const { return ram_.mem().u32(guest_of(payload) - 16 + 8); }

    test_support::GuestRam ram_;
};

TEST_F(GuestHeapTest, BlockSizesArePowersOfTwoAboveTheRequest) {
    struct Case {
        std::uint32_t request;
        std::uint32_t block;
    };
    for (const Case& c : {Case{1, 32}, Case{16, 32}, Case{17, 64}, Case{48, 64}, Case{49, 128}, Case{1000, 1024}}) {
        void* p = runtime::guest_heap_alloc(ram_.rdram(), c.request);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(block_size(p), c.block) << c.request;
        EXPECT_EQ(guest_of(p) % 16, 0u);
        runtime::guest_heap_free(ram_.rdram(), p);
    }
}

TEST_F(GuestHeapTest, FirstPayloadFollowsTheHeaderAndFreesCoalesce) {
    const auto capacity = runtime::guest_heap_stats(ram_.rdram()).capacity;
    EXPECT_EQ(capacity, ((0xA0000000u - 0x81000000u - 160u) / 32u) * 32u);
    void* a = runtime::guest_heap_alloc(ram_.rdram(), 100);
    void* b = runtime::guest_heap_alloc(ram_.rdram(), 100);
    void* c = runtime::guest_heap_alloc(ram_.rdram(), 100);
    EXPECT_EQ(guest_of(a), 0x810000B0u);
    EXPECT_EQ(guest_of(b), 0x810000B0u + 128);
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).used, 3u * 128);

    // Free the middle, then its neighbours: each order ends with one block of the whole capacity.
    runtime::guest_heap_free(ram_.rdram(), b);
    runtime::guest_heap_free(ram_.rdram(), a);
    runtime::guest_heap_free(ram_.rdram(), c);
    const auto stats = runtime::guest_heap_stats(ram_.rdram());
    EXPECT_EQ(stats.used, 0u);
    EXPECT_EQ(stats.peak_used, 3u * 128);
    const std::uint32_t first_block = 0x81000000u + 160;
    EXPECT_EQ(ram_.mem().u32(first_block + 8), capacity);
    EXPECT_EQ(ram_.mem().u32(first_block + 0), 0u);
    // The whole heap is usable again.
    EXPECT_NE(runtime::guest_heap_alloc(ram_.rdram(), capacity / 2 + 1 - 16), nullptr);
}

TEST_F(GuestHeapTest, ExportsUseGuestAddressesAndCountFailures) {
    guest_context ctx;
    guest_context_clear(&ctx);
    EXPECT_EQ(GuestCall(ram_.rdram(), &ctx).arg(0u).call(runtime_alloc).v0(), 0u);
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).failures, 0u);
    EXPECT_EQ(GuestCall(ram_.rdram(), &ctx).arg(0xF0000000u).call(runtime_alloc).v0(), 0u);
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).failures, 1u);
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).largest_request, 0xF0000000u);

    const std::uint32_t address = GuestCall(ram_.rdram(), &ctx).arg(64u).call(runtime_alloc).v0();
    EXPECT_EQ(address, 0x810000B0u);
    EXPECT_EQ(ctx.r[reg::v0], guest_sext32(0x810000B0u));
    GuestCall(ram_.rdram(), &ctx).arg(address).call(runtime_free);
    GuestCall(ram_.rdram(), &ctx).arg(0u).call(runtime_free);
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).used, 0u);
}

TEST_F(GuestHeapTest, ExhaustionFailsAndRecoversAfterFree) {
    std::vector<void*> blocks;
    // 1 MiB requests take 2 MiB blocks; the heap holds fewer than 248 of them.
    for (;;) {
        void* p = runtime::guest_heap_alloc(ram_.rdram(), 1u << 20);
        if (p == nullptr)
            break;
        blocks.push_back(p);
    }
    EXPECT_GT(blocks.size(), 100u);
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).failures, 1u);
    runtime::guest_heap_free(ram_.rdram(), blocks.back());
    EXPECT_NE(runtime::guest_heap_alloc(ram_.rdram(), 1u << 20), nullptr);
}

TEST_F(GuestHeapTest, StartIsRoundedUpToSixteen) {
    runtime::init_guest_heap(ram_.rdram(), 0x81000001);
    EXPECT_EQ(runtime::guest_heap_start(), 0x81000010u);
    EXPECT_EQ(guest_of(runtime::guest_heap_alloc(ram_.rdram(), 4)), 0x81000010u + 176);
}

TEST_F(GuestHeapTest, FreesOfForeignOrFreedPointersLeaveTheHeapIntact) {
    void* a = runtime::guest_heap_alloc(ram_.rdram(), 100);
    void* b = runtime::guest_heap_alloc(ram_.rdram(), 100);
    testing::internal::CaptureStderr();
    runtime::guest_heap_free(ram_.rdram(), a);
    runtime::guest_heap_free(ram_.rdram(), a);  // twice
    runtime::guest_heap_free(ram_.rdram(), static_cast<std::uint8_t*>(b) + 8);
    runtime::guest_heap_free(ram_.rdram(), ram_.mem().host(0x80001000));
    guest_context ctx;
    guest_context_clear(&ctx);
    GuestCall(ram_.rdram(), &ctx).arg(0x00000010u).call(runtime_free);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ignored a free"), std::string::npos);
    EXPECT_EQ(runtime::guest_heap_stats(ram_.rdram()).used, 128u);
    // The freed block is served again, and only once.
    EXPECT_EQ(runtime::guest_heap_alloc(ram_.rdram(), 100), a);
    EXPECT_NE(runtime::guest_heap_alloc(ram_.rdram(), 100), a);
}

TEST_F(GuestHeapTest, AStartAtOrPastTheEndGivesNoHeap) {
    runtime::init_guest_heap(ram_.rdram(), runtime::kGuestHeapEnd - 64);
    EXPECT_EQ(runtime::guest_heap_alloc(ram_.rdram(), 4), nullptr);
    runtime::init_guest_heap(ram_.rdram(), 0xA0000100);
    EXPECT_EQ(runtime::guest_heap_alloc(ram_.rdram(), 4), nullptr);
}

TEST(GuestHeapExports, RegisterUnderTheirNames) {
    runtime::register_heap_exports();
    EXPECT_EQ(runtime::find_base_export("runtime_alloc"), &runtime_alloc);
    EXPECT_EQ(runtime::find_base_export("runtime_free"), &runtime_free);
}

}  // namespace

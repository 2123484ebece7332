// A whole frame of sixteen voices with the reverb and the buses through the task path. Its output,
// the states the commands leave in guest RAM and the reverb's delay line are pinned by their
// XXH64 digests (xxhsum -H1 of the bytes in guest order, dumped to the folder named by
// VELM_AUDIO_FRAME_DUMP), so that a faster form of any command that moves a single byte of the
// frame shows here; each command's own tests hold it against independent computations.
#include "audio_rsp/dmem.h"
#include "rsp_task_driver.h"
#include "synthetic_frame.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace audio_frame_test {

using namespace audio_rsp;
using namespace audio_rsp_test;

struct Region {
    const char* name;
    std::uint32_t address;  // physical
    std::uint32_t bytes;
    std::uint64_t digest;
};

const Region kRegions[] = {
    {"output", SyntheticFrame::kOutput, 4 * SyntheticFrame::kFrameSamples, 0x735cda57d1b54119},
    {"states", SyntheticFrame::kStates, SyntheticFrame::kStateBytes, 0x713beb07e2ba2ece},
    {"delay line", SyntheticFrame::kDelayLine, 2 * SyntheticFrame::kDelayLength, 0x25aad417a96ab53b},
};

TEST(AudioFrame, SixteenVoicesWithReverbLeaveTheirPinnedBytes) {
    test_support::GuestRam ram;
    const SyntheticFrame frame{ram.mem()};
    std::memset(dmem_image(), 0, kDmemSize);
    ASSERT_TRUE(run_rsp_task(ram.rdram(), audio_task(kGuestRamBase | SyntheticFrame::kList, frame.list_bytes())));
    for (const Region& region : kRegions) {
        const std::vector<std::uint8_t> bytes = ram.read_bytes(kGuestRamBase | region.address, region.bytes);
        if (const char* dump = std::getenv("VELM_AUDIO_FRAME_DUMP")) {
            const std::string path = std::string(dump) + "/" + region.name;
            FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr) << path;
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        EXPECT_EQ(XXH64(bytes.data(), bytes.size(), 0), region.digest) << region.name;
    }
}

}  // namespace audio_frame_test

// A whole frame of sixteen voices with the reverb and the buses through the task path. Its output,
// the states the commands leave in guest RAM and the reverb's delay line are pinned by their
// XXH64 digests (xxhsum -H1 of the bytes in guest order, dumped to the folder named by
// VELM_AUDIO_FRAME_DUMP), so that a faster form of any command that moves a single byte of the
// frame shows here; each command's own tests hold it against independent computations. The frame
// runs on each build of the hot handlers the host can run, against the same digests.
#include "audio_rsp/dmem.h"
#include "audio_rsp/vector_path.h"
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

class AudioFrame : public testing::TestWithParam<VectorPath> {
protected:
    void SetUp() override {
        if (!pin_vector_path(GetParam())) {
            GTEST_SKIP() << "the host cannot run this path";
        }
    }
    void TearDown() override { unpin_vector_path(); }
};

TEST_P(AudioFrame, SixteenVoicesWithReverbLeaveTheirPinnedBytes) {
    ASSERT_EQ(vector_path(), GetParam());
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

INSTANTIATE_TEST_SUITE_P(Paths, AudioFrame, testing::Values(VectorPath::sse2, VectorPath::avx2),
                         [](const testing::TestParamInfo<VectorPath>& info) {
                             return info.param == VectorPath::avx2 ? "Avx2" : "Sse2";
                         });

}  // namespace audio_frame_test

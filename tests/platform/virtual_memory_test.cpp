#include "platform/virtual_memory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kPages = 64;

bool page_resident(void* page) {
    unsigned char resident = 0;
    return ::mincore(page, 1, &resident) == 0 && (resident & 1) != 0;
}

// Discarding gives the pages back instead of writing zeros into them: a page that was written is
// no longer resident afterwards, and reads as zero.
TEST(VirtualMemory, DiscardedPagesReadAsZeroAndAreNotResident) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t size = kPages * page;
    auto* base = static_cast<std::uint8_t*>(platform::reserve_address_space(size * 2));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(platform::commit_read_write(base, size));
    for (std::size_t i = 0; i < kPages; ++i) {
        base[i * page + (i % page)] = static_cast<std::uint8_t>(i + 1);
    }
    ASSERT_TRUE(page_resident(base + 5 * page));

    ASSERT_TRUE(platform::discard_read_write(base, size));
    for (std::size_t i = 0; i < kPages; ++i) {
        EXPECT_FALSE(page_resident(base + i * page)) << "page " << i;
    }
    for (std::size_t i = 0; i < kPages; ++i) {
        EXPECT_EQ(base[i * page + (i % page)], 0) << "page " << i;
    }
    base[7] = 0x5A;  // still writable
    EXPECT_EQ(base[7], 0x5A);
    EXPECT_TRUE(platform::release_address_space(base, size * 2));
}

}  // namespace

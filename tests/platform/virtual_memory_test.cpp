#include "platform/virtual_memory.h"
#include "test_support/guest_ram.h"
#include "test_support/mapping_rights.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

// After windows.h, whose types it uses.
#include <psapi.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace {

using test_support::rights_at;

constexpr std::size_t kPages = 64;

#if defined(_WIN32)
std::size_t host_page_size() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return system.dwPageSize;
}

bool page_resident(void* page) {
    PSAPI_WORKING_SET_EX_INFORMATION information{};
    information.VirtualAddress = page;
    return QueryWorkingSetEx(GetCurrentProcess(), &information, sizeof information) != 0 &&
           information.VirtualAttributes.Valid != 0;
}
#else
std::size_t host_page_size() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

bool page_resident(void* page) {
    unsigned char resident = 0;
    return ::mincore(page, 1, &resident) == 0 && (resident & 1) != 0;
}
#endif

// Discarding gives the pages back instead of writing zeros into them: a page that was written is
// no longer resident afterwards, and reads as zero.
TEST(VirtualMemory, DiscardedPagesReadAsZeroAndAreNotResident) {
    const std::size_t page = host_page_size();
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

// The guards are part of the reservation: no access, and no other mapping can take their place.
TEST(VirtualMemory, AGuardedReservationHasNoAccessGuardsOnBothSides) {
    const std::size_t page = host_page_size();
    const std::size_t size = 16 * page;
    const std::size_t guard = 4 * page;
    auto* base = static_cast<std::uint8_t*>(platform::reserve_guarded_address_space(size, guard));
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(platform::commit_read_write(base, size));
    EXPECT_EQ(rights_at(base - guard), "---p");
    EXPECT_EQ(rights_at(base - 1), "---p");
    EXPECT_EQ(rights_at(base), "rw-p");
    EXPECT_EQ(rights_at(base + size - 1), "rw-p");
    EXPECT_EQ(rights_at(base + size), "---p");
    EXPECT_EQ(rights_at(base + size + guard - 1), "---p");
    EXPECT_TRUE(platform::release_guarded_address_space(base, size, guard));
    EXPECT_EQ(rights_at(base - guard), "unmapped");
    EXPECT_EQ(rights_at(base + size + guard - 1), "unmapped");
}

// A doubleword store at the last guest word reaches 4 bytes past the reservation, and an address
// formed below the bias lies before it: both must fault.
TEST(VirtualMemory, GuestRamIsGuardedOnBothSides) {
    const test_support::GuestRam ram;
    const std::uint8_t* last_word = ram.mem().host(0x7FFFFFFCu);
    EXPECT_EQ(last_word + 4, ram.rdram() + kGuestRamReservation);
    EXPECT_EQ(rights_at(last_word + 4), "---p");
    EXPECT_EQ(rights_at(last_word + kGuestRamGuard + 3), "---p");
    EXPECT_EQ(rights_at(ram.rdram() - 1), "---p");
    EXPECT_EQ(rights_at(ram.rdram() - kGuestRamGuard), "---p");
}

#if defined(__x86_64__)
// x86-64 code of a function returning `value` (mov eax, imm32; ret).
std::array<std::uint8_t, 6> returning(std::uint32_t value) {
    std::array<std::uint8_t, 6> code{0xB8, 0, 0, 0, 0, 0xC3};
    std::memcpy(code.data() + 1, &value, 4);
    return code;
}

// While code is patched over and over, another thread watches the patched page's rights: they are
// never writable and executable at once, and the patched code runs afterwards.
TEST(VirtualMemory, PatchedCodeIsNeverWritableAndExecutableAtOnce) {
    const std::size_t page = host_page_size();
    auto* code = static_cast<std::uint8_t*>(platform::reserve_address_space(page));
    ASSERT_NE(code, nullptr);
    ASSERT_TRUE(platform::commit_read_write(code, page));
    const auto first = returning(0x1111);
    std::memcpy(code + 8, first.data(), first.size());
    ASSERT_TRUE(platform::protect_read_execute(code, page));

    std::atomic<bool> patching{true};
    std::atomic<int> samples{0};
    std::atomic<int> both{0};
    std::thread watcher([&] {
        while (patching.load()) {
            const std::string rights = rights_at(code);
            both += rights.find('w') != std::string::npos && rights.find('x') != std::string::npos;
            ++samples;
        }
    });
    // Enough patches that the watcher looks many times while a patch is being written.
    for (std::uint32_t round = 0; samples.load() < 500 || round < 2000; ++round) {
        const auto next = returning(0x2000 + round % 7);
        ASSERT_TRUE(platform::overwrite_code(code + 8, next.data(), next.size()));
    }
    patching = false;
    watcher.join();
    EXPECT_EQ(both.load(), 0) << "of " << samples.load() << " looks";
    EXPECT_EQ(rights_at(code), "r-xp");

    const auto last = returning(0xC0DE);
    ASSERT_TRUE(platform::overwrite_code(code + 8, last.data(), last.size()));
    auto* function = reinterpret_cast<std::uint32_t (*)()>(code + 8);
    EXPECT_EQ(function(), 0xC0DEu);
    EXPECT_TRUE(platform::release_address_space(code, page));
}
#endif

}  // namespace

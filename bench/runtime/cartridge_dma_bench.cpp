// Cartridge DMA throughput for 1 MiB transfers, beside the floor it is measured against: a plain
// memcpy followed by the word byte swap that turns the cartridge's big-endian bytes into guest RAM.
#include "osemu/message_queue.h"
#include "platform/virtual_memory.h"
#include "runtime/guest_memory.h"
#include "runtime/rom.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kImageSize = 0x1000000;
constexpr std::uint32_t kTransfer = 0x100000;
constexpr std::uint32_t kDestination = 0x80200000;
constexpr std::uint32_t kQueue = 0x80100000;

struct Fixture {
    Fixture() {
        rdram =
            static_cast<std::uint8_t*>(platform::reserve_guarded_address_space(kGuestRamReservation, kGuestRamGuard));
        platform::commit_read_write(rdram, kGuestRamWindow);
        std::vector<std::uint8_t> image(kImageSize);
        for (std::uint32_t i = 0; i < kImageSize; ++i)
            image[i] = static_cast<std::uint8_t>(i * 31);
        rom = image;
        runtime::set_rom(std::move(image));
    }
    std::uint8_t* rdram;
    std::vector<std::uint8_t> rom;
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_CartridgeDma(benchmark::State& state) {
    auto& f = fixture();
    std::uint32_t offset = 0;
    for (auto _ : state) {
        runtime::do_dma(f.rdram, kQueue, 0, kDestination, runtime::kCartridgeBusBase + offset, kTransfer, 0);
        osemu::discard_posted_messages();
        offset = (offset + kTransfer) % kImageSize;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kTransfer);
}
BENCHMARK(BM_CartridgeDma);

void BM_SwizzledMemcpy(benchmark::State& state) {
    auto& f = fixture();
    std::uint8_t* destination = GuestMemory{f.rdram}.host(kDestination);
    std::uint32_t offset = 0;
    for (auto _ : state) {
        std::memcpy(destination, f.rom.data() + offset, kTransfer);
        for (std::uint32_t i = 0; i < kTransfer; i += 4) {
            std::uint32_t word;
            std::memcpy(&word, destination + i, 4);
            word = __builtin_bswap32(word);
            std::memcpy(destination + i, &word, 4);
        }
        offset = (offset + kTransfer) % kImageSize;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kTransfer);
}
BENCHMARK(BM_SwizzledMemcpy);

}  // namespace

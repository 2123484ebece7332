// Cartridge DMA throughput for 1 MiB transfers against its floor, a plain memcpy of the same bytes:
// the two alternate within each iteration, so a busy machine slows both alike and the ratio holds.
#include "osemu/message_queue.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_ram_reservation.h"
#include "runtime/rom.h"

#include "against_floor.h"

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
        rdram = runtime::reserve_guest_ram();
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

void BM_CartridgeDmaAgainstMemcpy(benchmark::State& state) {
    auto& f = fixture();
    if (f.rdram == nullptr) {
        state.SkipWithError("cannot reserve guest RAM");
        return;
    }
    std::uint8_t* destination = GuestMemory{f.rdram}.host(kDestination);
    std::uint32_t offset = 0;
    bench_support::time_against_memcpy(
        state, "dma", kTransfer,
        [&] {
            runtime::do_dma(f.rdram, kQueue, 0, kDestination, runtime::kCartridgeBusBase + offset, kTransfer, 0);
            osemu::discard_posted_messages();
        },
        [&] {
            std::memcpy(destination, f.rom.data() + offset, kTransfer);
            offset = (offset + kTransfer) % kImageSize;
        });
}
BENCHMARK(BM_CartridgeDmaAgainstMemcpy);

}  // namespace

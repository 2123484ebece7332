// Guest loads and stores through the shared accessors, with no write journal open and with one open
// on the image they write, against their floor: the same loads and stores on a plain host buffer.
// The three alternate in every iteration, so a busy machine slows them alike. The work is shaped as
// the game's per-tick steps are: 64 records of 204 bytes, 16 fields of each read, changed and
// written back, floats and words alternating. Reported per access (one load and one store):
// journal_off_ns, journal_on_ns (the first store to each 64-byte granule saves it) and floor_ns,
// and roll_back_ns, the journal's roll back of one round's writes.
#include "runtime/guest_memory.h"
#include "runtime/guest_ram_reservation.h"
#include "runtime/guest_write_journal.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kRecords = 64;
constexpr std::uint32_t kRecordBytes = 204;
constexpr std::uint32_t kFields = 16;
constexpr std::uint32_t kFieldStride = 12;
constexpr std::uint32_t kFirstRecord = 0x80200000;
constexpr double kAccesses = kRecords * kFields;

std::uint32_t field(std::uint32_t record, std::uint32_t f) {
    return kFirstRecord + kRecordBytes * record + kFieldStride * f;
}

void through_accessors(const GuestMemory& mem) {
    for (std::uint32_t r = 0; r < kRecords; ++r) {
        for (std::uint32_t f = 0; f < kFields; f += 2) {
            mem.set_f32(field(r, f), mem.f32(field(r, f)) + 1.5f);
            mem.set_u32(field(r, f + 1), mem.u32(field(r, f + 1)) ^ 0x5A5A5A5Au);
        }
    }
}

void on_plain_memory(std::uint8_t* bytes) {
    const auto at = [bytes](std::uint32_t address) { return bytes + (address - kFirstRecord); };
    for (std::uint32_t r = 0; r < kRecords; ++r) {
        for (std::uint32_t f = 0; f < kFields; f += 2) {
            float value;
            std::memcpy(&value, at(field(r, f)), 4);
            value += 1.5f;
            std::memcpy(at(field(r, f)), &value, 4);
            std::uint32_t word;
            std::memcpy(&word, at(field(r, f + 1)), 4);
            word ^= 0x5A5A5A5Au;
            std::memcpy(at(field(r, f + 1)), &word, 4);
        }
    }
}

void BM_GuestStoresWithTheJournalOffAndOn(benchmark::State& state) {
    std::uint8_t* rdram = runtime::reserve_guest_ram(kGuestRdramSize);
    if (rdram == nullptr) {
        state.SkipWithError("cannot reserve guest RAM");
        return;
    }
    const GuestMemory mem{rdram};
    std::vector<std::uint8_t> plain(kRecords * kRecordBytes);
    GuestWriteJournal journal;
    using Clock = std::chrono::steady_clock;
    Clock::duration off{};
    Clock::duration on{};
    Clock::duration rolled{};
    Clock::duration floor{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        through_accessors(mem);
        benchmark::ClobberMemory();
        const Clock::time_point off_end = Clock::now();
        journal.open(rdram);
        through_accessors(mem);
        journal.close();
        benchmark::ClobberMemory();
        const Clock::time_point on_end = Clock::now();
        journal.roll_back();
        benchmark::ClobberMemory();
        const Clock::time_point rolled_end = Clock::now();
        on_plain_memory(plain.data());
        benchmark::ClobberMemory();
        const Clock::time_point end = Clock::now();
        off += off_end - start;
        on += on_end - off_end;
        rolled += rolled_end - on_end;
        floor += end - rolled_end;
    }
    runtime::release_guest_ram(rdram);
    const auto per_access = [&](Clock::duration d) {
        return std::chrono::duration<double, std::nano>(d).count() /
               (static_cast<double>(state.iterations()) * kAccesses);
    };
    state.counters["journal_off_ns"] = per_access(off);
    state.counters["journal_on_ns"] = per_access(on);
    state.counters["floor_ns"] = per_access(floor);
    state.counters["roll_back_ns"] =
        std::chrono::duration<double, std::nano>(rolled).count() / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GuestStoresWithTheJournalOffAndOn);

}  // namespace

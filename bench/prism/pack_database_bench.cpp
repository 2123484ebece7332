// A texture pack's database read and its filters matched at the sizes real packs reach and at the
// lengths an attacker would pick: both grow linearly. The largest database the bounds accept and
// hostile ones refused by them, each against a memcpy of its bytes, alternated in the same run. The
// filters of one pack at the most work they may take, a pack whose filters ask more (dropped after
// counting), and a junk archive entry stating 300 MiB judged by its start against inflating it
// whole.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <zlib.h>

#include <vector>

#include "against_floor.h"
#include "prism/packs/replacement_database.h"
#include "prism/packs/zip_archive.h"
#include "run_once.h"

namespace {

std::string databaseText(std::int64_t textures) {
    std::string text = R"({"configuration": {"hashVersion": 5}, "textures": [)";
    for (std::int64_t i = 0; i < textures; ++i) {
        text += (i == 0 ? "" : ",");
        text += R"({"path": "textures/t)" + std::to_string(i) + R"(", "hashes": {"prism": ")" +
                Prism::hashToString(static_cast<std::uint64_t>(i)) + R"("}})";
    }
    return text + "]}";
}

void BM_ParseDatabase(benchmark::State& state) {
    const std::string text = databaseText(state.range(0));
    for (auto _ : state) {
        Prism::ReplacementDatabase database;
        benchmark::DoNotOptimize(
            Prism::parseReplacementDatabase(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), database));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseDatabase)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

bool parse(const std::string& text, Prism::ReplacementDatabase& database) {
    return Prism::parseReplacementDatabase(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), database);
}

void timeAgainstMemcpy(benchmark::State& state, const std::string& text, bool expected) {
    std::vector<char> copy(text.size());
    bool asExpected = true;
    bench_support::time_against_memcpy(
        state, "database", static_cast<double>(text.size()),
        [&] {
            Prism::ReplacementDatabase database;
            asExpected = parse(text, database) == expected && asExpected;
        },
        [&] { std::memcpy(copy.data(), text.data(), text.size()); });
    if (!asExpected) {
        state.SkipWithError(expected ? "the database was refused" : "the database was accepted");
    }
    state.counters["database_bytes"] = static_cast<double>(text.size());
}

// The most a database may take: 419,430 textures of 80 bytes each, their paths and hashes told
// apart, come to 2^21 - 1 values in 32 MiB less 18 bytes. Peak memory is the process's, before and
// after (run the benchmark alone for its own).
void BM_DatabaseAtTheBounds(benchmark::State& state) {
    std::string text = R"({"textures":[)";
    for (std::uint64_t i = 0; i < 419430; ++i) {
        char record[96];
        std::snprintf(record, sizeof record, R"(%s{"path":"textures/ui/t%017llu","hashes":{"prism":"%s"}})",
                      i == 0 ? "" : ",", static_cast<unsigned long long>(i), Prism::hashToString(i).c_str());
        text += record;
    }
    text += "]}";
    const auto peakMiB = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_maxrss) / 1024.0;
    };
    const double before = peakMiB();
    timeAgainstMemcpy(state, text, true);
    state.counters["peak_rss_mib_before"] = before;
    state.counters["peak_rss_mib"] = peakMiB();
}
BENCHMARK(BM_DatabaseAtTheBounds)->Unit(benchmark::kMillisecond);

// Hostile databases as large as a database may be, each passing one bound: nested too deep at the
// very end (the pass reads it all), one string of all of it, and values past the bound (the pass
// stops there, 4 MiB in).
void BM_HostileDatabaseRefused(benchmark::State& state) {
    const std::size_t size = Prism::kMaxDatabaseBytes;
    std::string text;
    switch (state.range(0)) {
        case 0:
            text = R"({"notes": )" + std::string(size - 45, ' ') + std::string(17, '[') + std::string(17, ']') + "}";
            break;
        case 1:
            text = R"({"notes": ")" + std::string(size - 13, 's') + "\"}";
            break;
        default:
            text = "[0";
            while (text.size() + 2 < size) {
                text += ",0";
            }
            text += "]";
            break;
    }
    timeAgainstMemcpy(state, text, false);
}
BENCHMARK(BM_HostileDatabaseRefused)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The pattern that makes a backtracking matcher retry every star position: a long run that almost
// matches, failing only at its end.
void BM_HostileWildcard(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    const std::string path(Prism::kMaxMatchedPathLength, 'a');
    const std::string wildcard = "*" + std::string(length - 2, 'a') + "b";
    for (auto _ : state) {
        benchmark::DoNotOptimize(Prism::matchesWildcard(path, wildcard));
    }
}
BENCHMARK(BM_HostileWildcard)->Arg(16)->Arg(Prism::kMaxWildcardLength)->Unit(benchmark::kMicrosecond);

// `textures` paths of 100 characters under `filters` filters of `wildcardLength` characters, all
// of them auto: with 100 filters of 511 characters, 837 textures take 66,999,800 of the 2^26
// steps a pack may; with 20 filters of 4, 33,000 textures take 66,660,080.
void BM_FiltersAtTheBound(benchmark::State& state) {
    const auto wildcardLength = static_cast<std::size_t>(state.range(0));
    const auto filters = state.range(1);
    const auto textures = bench_support::full_or_once(state.range(2), std::int64_t{10});
    Prism::ReplacementDatabase database;
    for (std::int64_t i = 0; i < filters; ++i) {
        database.operationFilters.push_back({"*" + std::string(wildcardLength - 1, static_cast<char>('a' + i % 26)),
                                             Prism::ReplacementOperation::Stall});
    }
    Prism::ReplacementResolvedMap resolved;
    for (std::int64_t i = 0; i < textures; ++i) {
        Prism::ReplacementResolvedPath entry;
        entry.relativePath = std::string(90, 'p') + std::to_string(1000000000 + i);
        resolved.emplace(static_cast<std::uint64_t>(i), entry);
    }
    for (auto _ : state) {
        database.resolveOperations(resolved);
        benchmark::DoNotOptimize(resolved);
    }
}
BENCHMARK(BM_FiltersAtTheBound)->Args({511, 100, 837})->Args({4, 20, 33000})->Unit(benchmark::kMillisecond);

// 5,000 operation and 5,000 shift filters of 511 characters over 200 textures ask some 10^8 steps:
// counted, refused and the defaults taken.
void BM_HostileFilterPack(benchmark::State& state) {
    Prism::ReplacementDatabase database;
    const std::string wildcard = "*" + std::string(510, 'x');
    database.operationFilters.assign(5000, {wildcard, Prism::ReplacementOperation::Stall});
    database.shiftFilters.assign(5000, {wildcard, Prism::ReplacementShift::None});
    Prism::ReplacementResolvedMap resolved;
    for (std::uint64_t i = 0; i < 200; ++i) {
        Prism::ReplacementResolvedPath entry;
        entry.relativePath = "textures/t" + std::to_string(i) + ".dds";
        resolved.emplace(i, entry);
    }
    for (auto _ : state) {
        database.resolveOperations(resolved);
        database.resolveShifts(resolved);
        benchmark::DoNotOptimize(resolved);
    }
}
BENCHMARK(BM_HostileFilterPack)->Unit(benchmark::kMillisecond);

void little(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// One deflated entry of 300 MiB of zeros after a junk start, in a zip archive of about 300 KiB.
struct JunkArchive {
    std::vector<std::uint8_t> bytes;
    Prism::ZipEntryMap entries;

    JunkArchive() {
        std::vector<std::uint8_t> content(bench_support::full_or_once(300u << 20, 1u << 20), 0);
        std::copy_n("JUNK", 4, content.begin());
        uLongf packedSize = compressBound(content.size());
        std::vector<std::uint8_t> packed(packedSize);
        z_stream stream{};
        deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
        stream.next_in = content.data();
        stream.avail_in = static_cast<uInt>(content.size());
        stream.next_out = packed.data();
        stream.avail_out = static_cast<uInt>(packed.size());
        deflate(&stream, Z_FINISH);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        const auto crc = ::crc32(0, content.data(), static_cast<uInt>(content.size()));
        const std::string name = "junk.png";
        for (const bool central : {false, true}) {
            const std::size_t start = bytes.size();
            little(bytes, central ? 0x02014b50 : 0x04034b50, 4);
            if (central) {
                little(bytes, 20, 2);
            }
            for (const std::uint64_t field : {20u, 0u, 8u, 0u, 0u}) {  // versions, flags, method, time, date
                little(bytes, field, 2);
            }
            little(bytes, crc, 4);
            little(bytes, packed.size(), 4);
            little(bytes, content.size(), 4);
            little(bytes, name.size(), 2);
            little(bytes, 0, 2);
            if (central) {
                little(bytes, 0, 6);  // comment, disk, internal attributes
                little(bytes, 0, 4);  // external attributes
                little(bytes, 0, 4);  // local header offset
            }
            bytes.insert(bytes.end(), name.begin(), name.end());
            if (!central) {
                bytes.insert(bytes.end(), packed.begin(), packed.end());
            } else {
                const std::size_t directorySize = bytes.size() - start;
                little(bytes, 0x06054b50, 4);
                little(bytes, 0, 4);
                little(bytes, 1, 2);
                little(bytes, 1, 2);
                little(bytes, directorySize, 4);
                little(bytes, start, 4);
                little(bytes, 0, 2);
            }
        }
        Prism::indexZipArchive(bytes.data(), bytes.size(), "", entries);
    }
};

void BM_JunkEntryStart(benchmark::State& state) {
    static const JunkArchive archive;
    const Prism::ZipEntry& entry = archive.entries.at("junk.png");
    std::vector<std::uint8_t> head(148);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Prism::readZipEntryStart(archive.bytes.data(), archive.bytes.size(), entry, head.data(), head.size()));
    }
}
BENCHMARK(BM_JunkEntryStart)->Unit(benchmark::kMicrosecond);

void BM_JunkEntryWhole(benchmark::State& state) {
    static const JunkArchive archive;
    const Prism::ZipEntry& entry = archive.entries.at("junk.png");
    for (auto _ : state) {
        std::vector<std::uint8_t> whole(entry.uncompressedSize);
        benchmark::DoNotOptimize(
            Prism::readZipEntry(archive.bytes.data(), archive.bytes.size(), entry, whole.data(), whole.size()));
    }
}
BENCHMARK(BM_JunkEntryWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The main of a fuzz target's short run, in place of libFuzzer's where it is not built (GCC, or
// clang without the fuzz build): it calls the target's LLVMFuzzerTestOneInput on every file of its
// corpus once, then on mutations of them (test_support/fuzz_mutator.h) for a bounded count and
// time. A fault ends the process through the sanitizers or a fatal signal, and the input that
// caused it is kept (test_support/fuzz_failure_report.h).
//
//   <program> --corpus <folder> [--seed N|random] [--seconds S] [--iterations N] [--max-size N]
//             [--input-seconds N] [--report <prefix>] [<input file>]
//
// With an input file it runs that file alone, once: the replay of a failure. `--seed random`
// (CI's) takes the seed from the environment's VELM_FUZZ_SEED where it is set, so a printed seed
// replays through CTest, and a fresh one otherwise: each run then tries mutations the last did not.

#include "test_support/fuzz_failure_report.h"
#include "test_support/fuzz_mutator.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using test_support::fuzz::SeededGenerator;

struct Options {
    std::vector<fs::path> corpora;
    std::uint64_t seed = 1;
    double seconds = 2.0;
    std::uint64_t iterations = 1'000'000;
    std::size_t max_size = 4096;  // grows to the largest corpus file
    std::string report = "fuzz-failure";
    // A hang is a fault too; the limit leaves a loaded machine's slow input far below it.
    std::uint64_t input_seconds = 20;
    fs::path replay;
};

struct CorpusFile {
    std::string name;
    Bytes bytes;
};

[[noreturn]] void refuse(const std::string& why) {
    test_support::fuzz::say("fuzz: " + why);
    std::exit(2);
}

std::uint64_t number_argument(std::string_view option, const char* text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0') {
        refuse(std::string(option) + " takes a whole number, not \"" + text + "\"");
    }
    return value;
}

// A seed no earlier run is likely to have had, or the one the environment names.
std::uint64_t fresh_seed() {
    if (const char* named = std::getenv("VELM_FUZZ_SEED"); named != nullptr && *named != '\0') {
        return number_argument("VELM_FUZZ_SEED", named);
    }
    std::random_device device;
    return (std::uint64_t{device()} << 32 | device()) % 1'000'000'000;
}

Options read_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with("--")) {
            if (!options.replay.empty()) {
                refuse("one input file at a time");
            }
            options.replay = argument;
            continue;
        }
        if (i + 1 == argc) {
            refuse(std::string(argument) + " needs a value");
        }
        const char* value = argv[++i];
        if (argument == "--corpus") {
            options.corpora.emplace_back(value);
        } else if (argument == "--seed") {
            options.seed = std::string_view(value) == "random" ? fresh_seed() : number_argument(argument, value);
        } else if (argument == "--seconds") {
            char* end = nullptr;
            options.seconds = std::strtod(value, &end);
            if (end == value || *end != '\0' || !(options.seconds >= 0)) {
                refuse(std::string("--seconds takes a number of seconds, not \"") + value + "\"");
            }
        } else if (argument == "--iterations") {
            options.iterations = number_argument(argument, value);
        } else if (argument == "--max-size") {
            options.max_size = number_argument(argument, value);
        } else if (argument == "--input-seconds") {
            options.input_seconds = number_argument(argument, value);
        } else if (argument == "--report") {
            options.report = value;
        } else {
            refuse("unknown option " + std::string(argument));
        }
    }
    return options;
}

Bytes read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        refuse("cannot read " + file.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of every corpus folder, in name order: directory order differs between file systems,
// and the seed must name the same run everywhere.
std::vector<CorpusFile> read_corpora(const std::vector<fs::path>& folders) {
    std::vector<fs::path> files;
    for (const fs::path& folder : folders) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        if (error) {
            refuse("cannot list the corpus " + folder.string() + ": " + error.message());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<CorpusFile> corpus;
    for (const fs::path& file : files) {
        corpus.push_back({file.string(), read_file(file)});
    }
    return corpus;
}

// The target gets its input in a heap block of exactly its size, as libFuzzer hands it, so that
// the address sanitizer sees a read one byte past the end.
void run_input(const Bytes& bytes, const char* origin, std::uint64_t mutation) {
    const std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    test_support::fuzz::set_current_input(exact.get(), bytes.size(), origin, mutation);
    LLVMFuzzerTestOneInput(exact.get(), bytes.size());
    test_support::fuzz::set_current_input(nullptr, 0, nullptr, 0);
}

// An input a few mutations away from one corpus file, some of them splices with another.
constexpr std::size_t kMostStackedMutations = 8;

}  // namespace

int main(int argc, char** argv) {
    const Options options = read_options(argc, argv);
    test_support::fuzz::install_failure_report(
        options.report, argv[0], options.seed,
        static_cast<unsigned>(std::min<std::uint64_t>(options.input_seconds, 3600)));
    if (!options.replay.empty()) {
        const Bytes input = read_file(options.replay);
        const std::string origin = options.replay.string();
        // The target's own words stay, line by line so that a crash keeps them: they tell what it
        // made of the input.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        test_support::fuzz::say("fuzz: replaying " + origin + " (" + std::to_string(input.size()) + " bytes)");
        run_input(input, origin.c_str(), 0);
        test_support::fuzz::say("fuzz: no fault");
        return 0;
    }
    if (options.corpora.empty()) {
        refuse("no --corpus folder given");
    }
    const std::vector<CorpusFile> corpus = read_corpora(options.corpora);
    if (corpus.empty()) {
        refuse("the corpus holds no file: a run of nothing would pass while testing nothing");
    }
    std::size_t max_size = options.max_size;
    for (const CorpusFile& file : corpus) {
        max_size = std::max(max_size, file.bytes.size());
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "fuzz: seed %llu, %zu corpus files, then at most %llu mutated inputs of up to %zu bytes in %.1f s",
                  static_cast<unsigned long long>(options.seed), corpus.size(),
                  static_cast<unsigned long long>(options.iterations), max_size, options.seconds);
    test_support::fuzz::say(line);
    test_support::fuzz::quiet_target_output();

    const auto start = std::chrono::steady_clock::now();
    for (const CorpusFile& file : corpus) {
        run_input(file.bytes, file.name.c_str(), 0);
    }
    const auto deadline = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(options.seconds));
    SeededGenerator generator(options.seed);
    std::uint64_t mutations = 0;
    Bytes input;
    while (mutations < options.iterations && std::chrono::steady_clock::now() < deadline) {
        const CorpusFile& base = corpus[generator.below(corpus.size())];
        const CorpusFile& other = corpus[generator.below(corpus.size())];
        input = base.bytes;
        const std::size_t stacked = 1 + generator.below(kMostStackedMutations);
        for (std::size_t i = 0; i < stacked; ++i) {
            test_support::fuzz::mutate_once(generator, input, other.bytes, max_size);
        }
        run_input(input, base.name.c_str(), ++mutations);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::snprintf(line, sizeof line, "fuzz: %zu corpus files and %llu mutated inputs in %.2f s, no fault",
                  corpus.size(), static_cast<unsigned long long>(mutations), took.count());
    test_support::fuzz::say(line);
    return 0;
}

// The fuzz driver on the subject target: a clean corpus passes within its bounds, and a fault in a
// corpus file or in a mutation of one fails the run and leaves the input to replay.

#include "test_support/file_bytes.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fuzz_driver_test {

struct DriverRun {
    int exit_status = -1;
    std::string output;
};

// The subject run with `arguments`, or `arguments` as the whole command line when `subject` is false.
DriverRun run_driver(const std::string& arguments, bool subject = true) {
    DriverRun run;
    const std::string command = (subject ? std::string(VELM_FUZZ_DRIVER_SUBJECT " ") : std::string()) + arguments;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) {
        run.output.append(buffer, got);
    }
    const int status = pclose(pipe);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string text_of(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

struct DriverCase {
    const char* name;
    std::map<std::string, std::string> corpus;  // file name: content
    const char* arguments;
    bool passes;
    std::vector<std::string> printed;
    const char* kept_hex;  // the failure's hex file, nullptr when none is written
    const char* kept_input;
};

void PrintTo(const DriverCase& driver_case, std::ostream* out) { *out << driver_case.name; }

class FuzzDriver : public testing::TestWithParam<DriverCase> {
protected:
    test_support::TempFolder folder_;

    DriverRun run(const DriverCase& driver_case) {
        std::filesystem::create_directories(folder_ / "corpus");
        for (const auto& [name, content] : driver_case.corpus) {
            test_support::write_file(folder_ / "corpus" / name, bytes_of(content));
        }
        return run_driver("--corpus " + (folder_ / "corpus").string() + " --report " + report_prefix() + " " +
                          driver_case.arguments);
    }

    std::string report_prefix() const { return (folder_ / "failure").string(); }
};

TEST_P(FuzzDriver, RunsTheCorpusAndMutationsAndKeepsTheInputThatFailed) {
    const DriverCase& c = GetParam();
    const DriverRun result = run(c);
    EXPECT_EQ(result.exit_status == 0, c.passes) << result.output;
    for (const std::string& line : c.printed) {
        EXPECT_NE(result.output.find(line), std::string::npos) << line << "\nin:\n" << result.output;
    }
    // The target's own words stay out of the log.
    EXPECT_EQ(result.output.find("the subject read an input"), std::string::npos) << result.output;
    const auto hex = test_support::read_file(report_prefix() + ".hex");
    if (c.kept_hex == nullptr) {
        EXPECT_TRUE(hex.empty());
        return;
    }
    EXPECT_EQ(text_of(hex), c.kept_hex);
    EXPECT_EQ(text_of(test_support::read_file(report_prefix() + ".input")), c.kept_input);
    EXPECT_NE(result.output.find(std::string("the input's bytes:\n") + c.kept_hex), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FuzzDriver,
    testing::Values(DriverCase{"CleanCorpusRunsItsMutationsToTheCount",
                               {{"a", "one"}, {"b", "two"}, {"c", ""}},
                               "--seed 7 --iterations 50",
                               true,
                               {"fuzz: seed 7, 3 corpus files", "3 corpus files and 50 mutated inputs", "no fault"},
                               nullptr,
                               nullptr},
                    DriverCase{"NoTimeLeavesTheCorpusAlone",
                               {{"a", "one"}},
                               "--seconds 0",
                               true,
                               {"fuzz: seed 1, 1 corpus files", "1 corpus files and 0 mutated inputs"},
                               nullptr,
                               nullptr},
                    DriverCase{"AbortOnACorpusFile",
                               {{"a", "one"}, {"b", "abort\x01\xfe"}},
                               "--seconds 0",
                               false,
                               {"fuzz: a fatal signal ended the run, on corpus file ", "/corpus/b, 7 bytes (seed 1)",
                                "replay it with: "},
                               "61626f727401fe\n",
                               "abort\x01\xfe"},
                    // One bit from the fault: the fixed seed's mutations reach it.
                    DriverCase{"AbortOnAMutation",
                               {{"a", "abort\x01\xff"}},
                               "--iterations 1000000 --seconds 60",
                               false,
                               {"fuzz: a fatal signal ended the run, on mutated input ", "(from ", "/corpus/a)"},
                               "61626f727401fe\n",
                               "abort\x01\xfe"},
                    DriverCase{"UncaughtException",
                               {{"t", "throw"}},
                               "",
                               false,
                               {"fuzz: an exception nothing caught: the subject refuses this input"},
                               "7468726f77\n",
                               "throw"},
                    DriverCase{"Hang",
                               {{"h", "hang"}},
                               "--input-seconds 1",
                               false,
                               {"fuzz: an input ran too long, on corpus file "},
                               "68616e67\n",
                               "hang"},
                    DriverCase{
                        "EmptyCorpusIsRefused", {}, "", false, {"fuzz: the corpus holds no file"}, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The kept input, given back to the program, fails it again, with the target's own output shown.
TEST(FuzzDriverReplay, TheKeptInputFailsAgainAndACleanOneRunsOnce) {
    test_support::TempFolder folder;
    test_support::write_file(folder / "bad", bytes_of("abort\x01\xfe"));
    test_support::write_file(folder / "good", bytes_of("abort\x01\xff"));
    const DriverRun bad = run_driver((folder / "bad").string() + " --report " + (folder / "again").string());
    EXPECT_NE(bad.exit_status, 0) << bad.output;
    EXPECT_NE(bad.output.find("fuzz: replaying " + (folder / "bad").string() + " (7 bytes)"), std::string::npos)
        << bad.output;
    EXPECT_NE(bad.output.find("the subject read an input"), std::string::npos) << bad.output;
    EXPECT_EQ(text_of(test_support::read_file(folder / "again.hex")), "61626f727401fe\n");

    const DriverRun good = run_driver((folder / "good").string() + " --report " + (folder / "again2").string());
    EXPECT_EQ(good.exit_status, 0) << good.output;
    EXPECT_NE(good.output.find("fuzz: no fault"), std::string::npos) << good.output;
}

// CI's seed is new each run, printed first; the environment's VELM_FUZZ_SEED replays a printed one.
TEST(FuzzDriverSeed, ARandomSeedChangesFromRunToRunAndTheEnvironmentReplaysOne) {
    test_support::TempFolder folder;
    test_support::write_file(folder / "a", bytes_of("one"));
    const std::string arguments = "--corpus " + folder.path().string() + " --seed random --iterations 3";
    const auto seed_of = [](const DriverRun& run) {
        const std::size_t at = run.output.find("fuzz: seed ");
        return at == std::string::npos ? std::string() : run.output.substr(at, run.output.find(',', at) - at);
    };
    const DriverRun first = run_driver(arguments);
    const DriverRun second = run_driver(arguments);
    EXPECT_EQ(first.exit_status, 0) << first.output;
    ASSERT_NE(seed_of(first), "") << first.output;
    EXPECT_NE(seed_of(first), seed_of(second)) << first.output << second.output;

    const DriverRun replayed = run_driver("VELM_FUZZ_SEED=4242 " VELM_FUZZ_DRIVER_SUBJECT " " + arguments, false);
    EXPECT_EQ(seed_of(replayed), "fuzz: seed 4242") << replayed.output;
    const DriverRun refused = run_driver("VELM_FUZZ_SEED=four " VELM_FUZZ_DRIVER_SUBJECT " " + arguments, false);
    EXPECT_EQ(refused.exit_status, 2) << refused.output;
    EXPECT_NE(refused.output.find("VELM_FUZZ_SEED takes a whole number, not \"four\""), std::string::npos)
        << refused.output;
}

}  // namespace fuzz_driver_test

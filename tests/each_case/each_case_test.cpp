// The runner that gives each case a process of its own, run on the subject program's cases.

#include "test_support/each_case.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct SubjectRun {
    int exit_status = -1;
    std::string output;
};

// A shell command's exit status and what it printed on both streams.
SubjectRun run_command(const std::string& command) {
    SubjectRun run;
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

// The subject with --velm-each-case, a selection and further environment.
SubjectRun run_subject(const std::string& filter, const std::string& environment) {
    // The crash case ends by its signal: the sanitizers' own handler would turn it into an exit.
    return run_command(
        "env ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0\" "
        "UBSAN_OPTIONS=\"${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}handle_segv=0\" " +
        environment + " " VELM_EACH_CASE_SUBJECT " --velm-each-case '--gtest_filter=" + filter + "'");
}

struct RunnerCase {
    const char* name;
    const char* filter;
    const char* environment;
    int exit_status;
    std::vector<std::string> printed;  // in this order
    std::vector<std::string> not_printed;
};

void PrintTo(const RunnerCase& runner_case, std::ostream* out) { *out << runner_case.name; }

std::string printable_name(const testing::TestParamInfo<RunnerCase>& info) { return info.param.name; }

class EachCaseRunner : public testing::TestWithParam<RunnerCase> {};

TEST_P(EachCaseRunner, PrintsEachCaseAndEndsWithTheVerdict) {
    const RunnerCase& expected = GetParam();
    test_support::TempFolder folder;
    const SubjectRun run = run_subject(
        expected.filter, std::string("VELM_SUBJECT_FOLDER='") + folder.path().string() + "' " + expected.environment);
    EXPECT_EQ(run.exit_status, expected.exit_status) << run.output;
    std::size_t from = 0;
    for (const std::string& text : expected.printed) {
        const std::size_t at = run.output.find(text, from);
        ASSERT_NE(at, std::string::npos) << "\"" << text << "\" missing after the first " << from << " characters of:\n"
                                         << run.output;
        from = at + text.size();
    }
    for (const std::string& text : expected.not_printed) {
        EXPECT_EQ(run.output.find(text), std::string::npos) << "\"" << text << "\" printed in:\n" << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Subject, EachCaseRunner,
    testing::Values(
        RunnerCase{"PassesSkipsAndLeavesDisabledOut",
                   "Subject.Passes:Subject.Skips:Subject.DISABLED_NeverRuns",
                   "",
                   0,
                   {"[ case ] Subject.Passes passed (", "[ case ] Subject.Skips skipped (",
                    "[ cases ] 2 cases, each in a process of its own: 1 passed, 1 skipped, 0 passed on a second "
                    "attempt, 0 failed twice\n"},
                   {"NeverRuns", "runs once more"}},
        RunnerCase{"ShowsBothAttemptsOfAFailure",
                   "Subject.Fails",
                   "",
                   1,
                   {"[ case ] Subject.Fails failed (exit status 1) (", "[ case ] Subject.Fails, attempt 1, printed:\n",
                    "the subject's failure", "[ case ] end of Subject.Fails's output, attempt 1\n",
                    "[ case ] Subject.Fails runs once more\n", "[ case ] Subject.Fails failed (exit status 1) (",
                    "[ case ] Subject.Fails, attempt 2, printed:\n", "the subject's failure",
                    "[ case ] the end of Subject.Fails's second attempt:\n", "the subject's failure",
                    "1 cases, each in a process of its own: 0 passed, 0 skipped, 0 passed on a "
                    "second attempt, 1 failed twice\n",
                    "[ cases ] failed twice: Subject.Fails failed (exit status 1)\n",
                    // Once, at the runner's own end: a case's process skips the program's end.
                    "the subject's static destructor ran"},
                   {"the subject's static destructor ran\n[ case ] end of"}},
        RunnerCase{"ReportsACrashBySignal",
                   "Subject.Crashes:Subject.Passes",
                   "",
                   1,
                   {"[ case ] Subject.Passes passed (", "[ case ] Subject.Crashes crashed (killed by signal 11, ",
                    "before the crash", "runs once more", "[ case ] Subject.Crashes crashed (killed by signal 11, ",
                    "1 passed, 0 skipped, 0 passed on a second attempt, 1 failed twice\n",
                    "[ cases ] failed twice: Subject.Crashes crashed (killed by signal 11, "},
                   {}},
        RunnerCase{"EndsAHangAtTheTimeLimit",
                   "Subject.Hangs",
                   "VELM_EACH_CASE_TIMEOUT=0.25",
                   1,
                   {"[ case ] Subject.Hangs timed out (killed after 0.25 s) (", "runs once more",
                    "[ case ] Subject.Hangs timed out (killed after 0.25 s) (",
                    "[ cases ] failed twice: Subject.Hangs timed out (killed after 0.25 s)\n"},
                   {}},
        // Run whole, the second visitor sees the first one's visit and fails.
        RunnerCase{"StartsEachCaseFromTheProgramsStart",
                   "LeftState.*",
                   "",
                   0,
                   {"[ case ] LeftState.FirstVisitor passed (", "[ case ] LeftState.SecondVisitor passed (",
                    "2 passed, 0 skipped, 0 passed on a second attempt, 0 failed twice\n"},
                   {"runs once more"}},
        RunnerCase{"PassesACaseThatFailsOnlyOnce",
                   "Subject.FailsOnlyTheFirstTime",
                   "",
                   0,
                   {"[ case ] Subject.FailsOnlyTheFirstTime failed (exit status 1) (", "the first attempt fails",
                    "[ case ] Subject.FailsOnlyTheFirstTime runs once more\n",
                    "[ case ] Subject.FailsOnlyTheFirstTime passed (",
                    "0 passed, 0 skipped, 1 passed on a second attempt, 0 failed twice\n"},
                   {"failed twice: "}},
        RunnerCase{"KeepsDeathTestsWorking",
                   "SubjectDeathTest.*",
                   "",
                   0,
                   {"[ case ] SubjectDeathTest.DiesInAProgramStartedAgain passed (",
                    "[ case ] SubjectDeathTest.DiesInAFork passed (", "2 passed, 0 skipped"},
                   {"runs once more"}},
        RunnerCase{"TakesTheNegativeSelection",
                   "Subject.P*:LeftState.*-LeftState.Second*",
                   "",
                   0,
                   {"[ case ] Subject.Passes passed (", "[ case ] LeftState.FirstVisitor passed (", "2 cases,"},
                   {"SecondVisitor"}},
        RunnerCase{"RefusesAProgramThatStartedAThread",
                   "Subject.Passes",
                   "VELM_SUBJECT_THREAD_AT_START=1",
                   2,
                   {"--velm-each-case: this program runs 2 threads before any case started (a static initialiser "
                    "or a preparation started one)"},
                   {"[ case ]"}},
        RunnerCase{"RefusesAThreadAPreparationStarted",
                   "Subject.Passes",
                   "VELM_SUBJECT_THREAD_IN_PREPARATION=1",
                   2,
                   {"--velm-each-case: this program runs 2 threads before any case"},
                   {"[ case ]"}},
        RunnerCase{"PreparesOnceBeforeTheFirstCase",
                   "Subject.SeesThePreparation:Subject.Passes",
                   "",
                   0,
                   {"the subject's preparation ran\n", "[ case ] Subject.Passes passed (",
                    "[ case ] Subject.SeesThePreparation passed ("},
                   {"attempt 1"}},
        RunnerCase{"RefusesATimeLimitThatIsNoNumber",
                   "Subject.Passes",
                   "VELM_EACH_CASE_TIMEOUT=5s",
                   2,
                   {"--velm-each-case: VELM_EACH_CASE_TIMEOUT is \"5s\", not a number of seconds"},
                   {"[ case ]"}}),
    printable_name);

// The cases' temporary folders, and the folder of the run they lie in, are gone once the runner
// has ended, also where a case's process ended without the program's end or died.
TEST(EachCaseRunnerFolders, LeavesNothingInTheTemporaryFolder) {
    const test_support::TempFolder temporary;
    const SubjectRun run =
        run_subject("Subject.FillsATemporaryFolder:SubjectDeathTest.*", "TMPDIR='" + temporary.path().string() + "'");
    EXPECT_EQ(run.exit_status, 0) << run.output;
    EXPECT_NE(run.output.find("[ case ] Subject.FillsATemporaryFolder passed ("), std::string::npos) << run.output;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(temporary.path())) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{});
}

TEST(EachCaseRunnerWholeRun, SeesTheStateOneCaseLeftForTheNext) {
    // The same two cases in one process: what the runner's separate processes spare them.
    const SubjectRun run = run_command(VELM_EACH_CASE_SUBJECT " '--gtest_filter=LeftState.*'");
    EXPECT_EQ(run.exit_status, 1) << run.output;
    EXPECT_NE(run.output.find("[  FAILED  ] LeftState.SecondVisitor"), std::string::npos) << run.output;
}

struct FilterCase {
    const char* filter;
    const char* full_name;
    bool selected;
};

TEST(CaseFilter, SelectsAsGoogleTestDoes) {
    const FilterCase cases[] = {
        {"*", "Suite.Name", true},
        {"Suite.*", "Suite.Name", true},
        {"Suite.*", "SuiteTwo.Name", false},
        {"Suite.Nam?", "Suite.Name", true},
        {"Suite.Nam?", "Suite.Names", false},
        {"Suite.Name", "Suite.NameTwo", false},
        {"*a*e", "Suite.Name", true},  // the first * has to give back what it took
        {"*a*e", "Suite.Named", false},
        {"One.*:Two.*", "Two.Case", true},
        {"-Two.*", "One.Case", true},
        {"-Two.*", "Two.Case", false},
        {"One.*:Two.*-Two.B*", "Two.Best", false},
        {"One.*:Two.*-Two.B*", "Two.Rest", true},
        {"-Two.B*:One.*", "One.Case", false},
        {"", "Suite.Name", false},  // no dash: an empty selection takes nothing
        {"Seeds/Stress.Ends/*", "Seeds/Stress.Ends/1", true},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(test_support::case_filter_selects(c.filter, c.full_name), c.selected)
            << "\"" << c.filter << "\" over " << c.full_name;
    }
}

struct DisabledCase {
    const char* suite;
    const char* name;
    bool disabled;
};

TEST(CaseFilter, LeavesDisabledCasesOutAsGoogleTestDoes) {
    const DisabledCase cases[] = {
        {"DISABLED_Suite", "Name", true},  {"Seeds/DISABLED_Suite", "Name", true},
        {"Suite", "DISABLED_Name", true},  {"Suite", "Name/DISABLED_Seed", true},
        {"Suite", "NameDISABLED_", false}, {"MyDISABLED_Suite", "Name", false},
    };
    for (const DisabledCase& c : cases) {
        EXPECT_EQ(test_support::is_disabled_case(c.suite, c.name), c.disabled) << c.suite << "." << c.name;
    }
}

}  // namespace

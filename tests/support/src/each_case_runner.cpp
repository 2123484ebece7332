// Each case in a process of its own, forked from the program once its cases are registered: the
// child is a fresh start of the program but for the start's cost (the sanitizers' set-up, the
// registration of every case, the dynamic loader), which the parent paid once for all of them.

#include "test_support/each_case.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace test_support {
namespace {

constexpr std::string_view kEachCaseFlag = "--velm-each-case";
// What CTest gave each case when every case was an entry of its own.
constexpr double kDefaultCaseSeconds = 300;
constexpr std::size_t kFailureTailLines = 20;

using Clock = std::chrono::steady_clock;

enum class Outcome { passed, skipped, failed, crashed, timed_out };

struct Attempt {
    Outcome outcome = Outcome::passed;
    int detail = 0;  // the exit status or the signal
    double seconds = 0;
    std::string output;
};

bool succeeded(const Attempt& attempt) {
    return attempt.outcome == Outcome::passed || attempt.outcome == Outcome::skipped;
}

std::string describe(const Attempt& attempt, double limit) {
    char text[160];
    switch (attempt.outcome) {
        case Outcome::passed:
            return "passed";
        case Outcome::skipped:
            return "skipped";
        case Outcome::failed:
            std::snprintf(text, sizeof text, "failed (exit status %d)", attempt.detail);
            return text;
        case Outcome::crashed:
            std::snprintf(text, sizeof text, "crashed (killed by signal %d, %s)", attempt.detail,
                          strsignal(attempt.detail));
            return text;
        case Outcome::timed_out:
            std::snprintf(text, sizeof text, "timed out (killed after %g s)", limit);
            return text;
    }
    return "?";
}

std::vector<void (*)()>& preparations() {
    static std::vector<void (*)()> registered;
    return registered;
}

// The process group of the case running now, for the parent's own end.
volatile sig_atomic_t running_group = 0;

void end_with_the_running_case(int signal_number) {
    if (running_group > 0) {
        kill(-running_group, SIGKILL);
    }
    signal(signal_number, SIG_DFL);
    raise(signal_number);
}

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

void kill_the_running_case_on_end() {
    for (int signal_number : kEndSignals) {
        signal(signal_number, end_with_the_running_case);
    }
}

int thread_count() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return -1;
    }
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] != '.') {
            ++count;
        }
    }
    closedir(tasks);
    return count;
}

std::optional<double> case_time_limit() {
    const char* text = std::getenv("VELM_EACH_CASE_TIMEOUT");
    if (text == nullptr || *text == '\0') {
        return kDefaultCaseSeconds;
    }
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (*end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 86400) {
        return std::nullopt;
    }
    return seconds;
}

std::vector<std::string> selected_cases() {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool with_disabled = GTEST_FLAG_GET(also_run_disabled_tests);
    std::vector<std::string> names;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            std::string name = std::string(info.test_suite_name()) + "." + info.name();
            if (case_filter_selects(filter, name) &&
                (with_disabled || !is_disabled_case(info.test_suite_name(), info.name()))) {
                names.push_back(std::move(name));
            }
        }
    }
    return names;
}

void read_available(int fd, std::string& output, bool& open) {
    char buffer[65536];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
        open = false;
    }
}

// Whatever a child's leftover processes still write once it ended, without waiting for them.
void drain(int fd, std::string& output, bool& open) {
    pollfd ready{fd, POLLIN, 0};
    while (open && poll(&ready, 1, 0) > 0) {
        read_available(fd, output, open);
    }
}

Outcome outcome_of_exit(int status, const std::string& output, const std::string& name, int& detail) {
    if (WIFSIGNALED(status)) {
        detail = WTERMSIG(status);
        return Outcome::crashed;
    }
    detail = WEXITSTATUS(status);
    if (detail != 0) {
        return Outcome::failed;
    }
    return output.find("[  SKIPPED ] " + name) != std::string::npos ? Outcome::skipped : Outcome::passed;
}

// Forks the case. nullopt in the child, which then runs the case; the attempt in the parent.
std::optional<Attempt> run_attempt(const std::string& name, double limit) {
    int pipe_ends[2];
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "%s: no pipe for a case's output: %s\n", kEachCaseFlag.data(), std::strerror(errno));
        std::exit(2);
    }
    std::fflush(nullptr);
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "%s: cannot fork a case: %s\n", kEachCaseFlag.data(), std::strerror(errno));
        std::exit(2);
    }
    if (child == 0) {
        // A group of its own, so that a case ended on its time limit takes its own children along.
        setpgid(0, 0);
        for (int signal_number : kEndSignals) {
            signal(signal_number, SIG_DFL);
        }
        dup2(pipe_ends[1], STDOUT_FILENO);
        dup2(pipe_ends[1], STDERR_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return std::nullopt;
    }
    setpgid(child, child);  // either side may get there first
    running_group = child;
    close(pipe_ends[1]);
    const int fd = pipe_ends[0];
    // Readable once the child has ended, so the wait below ends with it, not at its next turn.
    // Without one (a kernel before 5.3) the wait looks again every 50 ms.
    const int child_end = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
    Attempt attempt;
    bool open = true;
    int status = 0;
    while (true) {
        const pid_t reaped = waitpid(child, &status, WNOHANG);
        if (reaped == child) {
            drain(fd, attempt.output, open);
            if (open) {
                kill(-child, SIGKILL);  // what the case started and left behind holds its output open
            }
            attempt.outcome = outcome_of_exit(status, attempt.output, name, attempt.detail);
            break;
        }
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            kill(-child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            drain(fd, attempt.output, open);
            attempt.outcome = Outcome::timed_out;
            break;
        }
        // Until the output, the child's end or the limit; the pipe stays open past the case's end
        // while something it started lives, so the child's end is watched apart from it.
        const auto wait_ms = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1;
        pollfd ready[2] = {{open ? fd : -1, POLLIN, 0}, {child_end, POLLIN, 0}};
        const long long turn_ms = child_end >= 0 ? wait_ms : std::min<long long>(wait_ms, 50);
        const int polled = poll(ready, 2, static_cast<int>(std::min<long long>(turn_ms, 60000)));
        if (polled > 0 && (ready[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            read_available(fd, attempt.output, open);
        }
    }
    running_group = 0;
    close(fd);
    if (child_end >= 0) {
        close(child_end);
    }
    attempt.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return attempt;
}

void print_output(const std::string& name, int attempt_number, const std::string& output) {
    std::printf("[ case ] %s, attempt %d, printed:\n%s", name.c_str(), attempt_number, output.c_str());
    if (!output.empty() && output.back() != '\n') {
        std::printf("\n");
    }
    std::printf("[ case ] end of %s's output, attempt %d\n", name.c_str(), attempt_number);
}

std::string last_lines(const std::string& text, std::size_t count) {
    std::size_t begin = text.size();
    if (begin > 0 && text[begin - 1] == '\n') {
        --begin;
    }
    for (std::size_t lines = 0; begin > 0 && lines < count; ++lines) {
        const std::size_t newline = text.rfind('\n', begin - 1);
        begin = newline == std::string::npos ? 0 : newline;
    }
    return text.substr(begin == 0 ? 0 : begin + 1);
}

struct Failure {
    std::string name;
    std::string result;
    std::string output_end;
};

// nullopt in a forked case, which then runs as its own program; the verdict over every case in the
// parent.
std::optional<int> run_each_case(std::string& forked_case) {
    for (void (*prepare)() : preparations()) {
        prepare();
    }
    const int threads = thread_count();
    if (threads != 1) {
        std::fprintf(stderr,
                     "%s: this program runs %d threads before any case started (a static initialiser or a "
                     "preparation started one); a case forked from it would not start as a fresh process "
                     "does. Run it without %s.\n",
                     kEachCaseFlag.data(), threads, kEachCaseFlag.data());
        return 2;
    }
    const std::optional<double> limit = case_time_limit();
    if (!limit) {
        std::fprintf(stderr, "%s: VELM_EACH_CASE_TIMEOUT is \"%s\", not a number of seconds above 0 and up to 86400\n",
                     kEachCaseFlag.data(), std::getenv("VELM_EACH_CASE_TIMEOUT"));
        return 2;
    }
    kill_the_running_case_on_end();
    const std::vector<std::string> names = selected_cases();
    int passed = 0;
    int skipped = 0;
    int passed_again = 0;
    std::vector<Failure> failures;
    for (const std::string& name : names) {
        for (int attempt_number = 1;; ++attempt_number) {
            std::optional<Attempt> attempt = run_attempt(name, *limit);
            if (!attempt) {
                forked_case = name;
                return std::nullopt;
            }
            const std::string result = describe(*attempt, *limit);
            std::printf("[ case ] %s %s (%.2f s)\n", name.c_str(), result.c_str(), attempt->seconds);
            if (succeeded(*attempt)) {
                if (attempt_number == 2) {
                    ++passed_again;
                } else if (attempt->outcome == Outcome::skipped) {
                    ++skipped;
                } else {
                    ++passed;
                }
                break;
            }
            print_output(name, attempt_number, attempt->output);
            if (attempt_number == 2) {
                failures.push_back({name, result, last_lines(attempt->output, kFailureTailLines)});
                break;
            }
            std::printf("[ case ] %s runs once more\n", name.c_str());
        }
        std::fflush(stdout);
    }
    for (const Failure& failure : failures) {
        std::printf("[ case ] the end of %s's second attempt:\n%s\n", failure.name.c_str(), failure.output_end.c_str());
    }
    std::printf(
        "[ cases ] %zu cases, each in a process of its own: %d passed, %d skipped, %d passed on a second "
        "attempt, %zu failed twice\n",
        names.size(), passed, skipped, passed_again, failures.size());
    for (const Failure& failure : failures) {
        std::printf("[ cases ] failed twice: %s %s\n", failure.name.c_str(), failure.result.c_str());
    }
    std::fflush(stdout);
    return failures.empty() ? 0 : 1;
}

bool take_flag(int& argc, char** argv, std::string_view flag) {
    bool found = false;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && argv[i] == flag) {
            found = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return found;
}

int run_forked_case(const std::string& name) {
    GTEST_FLAG_SET(filter, name);
    const int status = RUN_ALL_TESTS();
    if (testing::UnitTest::GetInstance()->test_to_run_count() != 1) {
        std::fprintf(stderr, "%s: the selection \"%s\" ran %d cases, not the one it names\n", kEachCaseFlag.data(),
                     name.c_str(), testing::UnitTest::GetInstance()->test_to_run_count());
        return 1;
    }
    return status;
}

}  // namespace

void add_each_case_preparation(void (*prepare)()) { preparations().push_back(prepare); }

int run_test_program(int argc, char** argv) {
    // Taken out before GoogleTest keeps the command line: a death test's re-run of the program for
    // its "threadsafe" style then runs its one case as a plain run.
    const bool each_case = take_flag(argc, argv, kEachCaseFlag);
    testing::InitGoogleTest(&argc, argv);
    if (!each_case || GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    std::string forked_case;
    if (const std::optional<int> verdict = run_each_case(forked_case)) {
        return *verdict;
    }
    // The case's process ends here, without the program's end: its static destructors and the
    // sanitizers' own clean-up would touch pages the fork shares with the parent, copying each one,
    // for nothing a case checks (the whole run ends the program as a plain run does, and looks for
    // leaks there).
    const int status = run_forked_case(forked_case);
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace test_support

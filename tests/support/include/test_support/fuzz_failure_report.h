#pragma once
// What a fuzz run leaves when an input brings the process down: the input's bytes as hex and raw
// in two files beside each other, and on standard error where they are, the seed and how to replay
// it. It is written from the sanitizers' death callback and from fatal signals, so it only calls
// what a signal handler may (open, write), on text and numbers prepared before the run.

#include <cstddef>
#include <cstdint>
#include <string>

namespace test_support::fuzz {

// Names the files (`<prefix>.hex`, `<prefix>.input`) and the replay command, and hooks the report
// into the sanitizers' death and the fatal signals nothing else handles; `seconds_per_input` (0:
// none) bounds how long one input may run before it is reported as a hang.
void install_failure_report(const std::string& prefix, const std::string& program, std::uint64_t seed,
                            unsigned seconds_per_input);

// Sends the target's standard output and error to nowhere, as libFuzzer's -close_fd_mask=3 does: a
// reader that prints why it refused an input would print megabytes in a run. The sanitizers'
// reports, the run's own lines (`say`) and the failure report still reach standard error.
void quiet_target_output();

// One line of the run's own on standard error, also when the target's output is quiet.
void say(const std::string& line);

// The input about to run (nullptr: none, such as after the last, when the leak check runs).
// `origin` names where it came from and must outlive the run; `mutation` counts the mutated
// inputs so far (0: the corpus file itself).
void set_current_input(const std::uint8_t* data, std::size_t size, const char* origin, std::uint64_t mutation);

}  // namespace test_support::fuzz

#pragma once
// The test programs' main. Run as usual it runs the selected cases in this process, as
// GoogleTest's own main does. With --velm-each-case it runs each selected case in a process of its
// own, forked from this one after its cases are registered and before any of them ran: every case
// starts from exactly the state a fresh start of the program would give it (the runtime's state is
// process-wide, as on the console), without paying the program's start once per case.
//
// The runner prints one line per case (its name, result and seconds) and a failed case's whole
// output, and runs a failed case once more; the program fails when a case failed both times. Each
// attempt ends after VELM_EACH_CASE_TIMEOUT seconds (300 unless set), and its processes are killed.

#include <string_view>

namespace test_support {

// What main returns: the parent's verdict over every case, or a forked case's own run.
int run_test_program(int argc, char** argv);

// Work the parent does once, before it forks the first case: what every case would otherwise
// repeat at its start, such as loading the Vulkan drivers and layers. It must leave no thread
// running: the runner refuses to fork a program that runs more than one.
void add_each_case_preparation(void (*prepare)());

// GoogleTest's case selection: "positive:patterns-negative:patterns" over "Suite.Name", with *
// for any run of characters and ? for any one; no positive pattern selects every case.
bool case_filter_selects(std::string_view filter, std::string_view full_name);

// A case a run leaves out unless disabled cases are asked for: its suite or its own name starts
// with DISABLED_ (after a parameterised suite's prefix too).
bool is_disabled_case(std::string_view suite, std::string_view name);

}  // namespace test_support

// A library of the project's own for the leak report's tests: it must be closed as usual.
extern "C" int leak_report_test_module_answer() { return 42; }

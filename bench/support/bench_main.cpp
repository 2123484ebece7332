// The benchmarks' main: the report owns standard output, so a tool can read it in any of the
// library's formats (--benchmark_format=json), while whatever the code under measurement prints
// there (the runtime's heap line, the renderer's device lines) goes to standard error instead.
#include <benchmark/benchmark.h>

#include <ext/stdio_filebuf.h>

#include <unistd.h>
#include <cstdio>
#include <iostream>
#include <ostream>

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::fflush(stdout);
    std::cout.flush();
    const int report_fd = dup(STDOUT_FILENO);
    if (report_fd < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("benchmark report stream");
        return 1;
    }
    __gnu_cxx::stdio_filebuf<char> report_buffer(report_fd, std::ios::out);
    std::ostream report(&report_buffer);
    benchmark::BenchmarkReporter* display = benchmark::CreateDefaultDisplayReporter();
    display->SetOutputStream(&report);
    display->SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(display);
    benchmark::Shutdown();
    report.flush();
    return 0;
}

// A fuzz target for the driver's own test: it prints for every input, as a chatty reader does, and
// faults on the inputs that say so.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // What a reader says of an input must not reach the run's log.
    std::puts("the subject read an input");
    if (input == "abort\x01\xfe") {
        std::abort();
    }
    if (input == "throw") {
        throw std::length_error("the subject refuses this input");
    }
    if (input == "hang") {
        for (;;) {
            ::pause();
        }
    }
    return 0;
}

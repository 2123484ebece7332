#pragma once
// What the renderer's set-up wrote to standard error, less the device report that names the
// device and the API it chose ("Device Name:", "Device Vendor:", "Driver Version:", "Graphics
// API:"), which is no failure:
// the failures it reported, a line each, in order.

#include <algorithm>
#include <string>
#include <string_view>

namespace prism_test {

inline std::string setupFailures(const std::string& errors) {
    constexpr std::string_view kDeviceReport[] = {
        "Device Name: ", "Device Vendor: ", "Driver Version: ", "Graphics API: "};
    std::string failures;
    std::size_t start = 0;
    while (start < errors.size()) {
        const std::size_t newline = errors.find('\n', start);
        const std::size_t end = newline == std::string::npos ? errors.size() : newline + 1;
        const std::string_view line(errors.data() + start, end - start);
        if (std::none_of(std::begin(kDeviceReport), std::end(kDeviceReport),
                         [&](std::string_view prefix) { return line.starts_with(prefix); })) {
            failures.append(line);
        }
        start = end;
    }
    return failures;
}

}  // namespace prism_test

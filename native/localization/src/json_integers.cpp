#include "json_integers.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace velm::localization {

std::uint64_t json_integer_in_range(const nlohmann::json& value, std::uint64_t max, std::string_view field) {
    const auto refuse = [&] {
        throw std::runtime_error("\"" + std::string(field) + "\" must be an integer from 0 to " + std::to_string(max));
    };
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > max)
            refuse();
        return v;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < 0 || static_cast<std::uint64_t>(v) > max)
            refuse();
        return static_cast<std::uint64_t>(v);
    }
    if (value.is_number_float()) {
        // A whole number written with a fraction part (12.0) is still that integer; the comparison
        // happens in double before any conversion, and every bound used here is exact in double.
        const double v = value.get<double>();
        if (!std::isfinite(v) || v != std::floor(v) || v < 0.0 || v > static_cast<double>(max))
            refuse();
        return static_cast<std::uint64_t>(v);
    }
    refuse();
    return 0;
}

std::uint32_t json_member_u32(const nlohmann::json& object, const char* key) { return json_u32(object.at(key), key); }

}  // namespace velm::localization

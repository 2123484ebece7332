#include "settings_file.h"

#include "settings_text.h"

#include "platform/files.h"

#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>

namespace app {

namespace {
// Beyond this many kept copies something keeps breaking the file; it is then left alone.
constexpr int kMaxInvalidCopies = 99;

std::filesystem::path with_suffix(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

std::string read_text(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        const bool dangling = std::filesystem::is_symlink(path, ec) && !std::filesystem::exists(path, ec);
        throw std::runtime_error(path.filename().string() +
                                 (dangling ? " is a link to a missing file" : " is not a regular file"));
    }
    platform::FileReadFailure failure;
    std::optional<std::string> text = platform::read_text_file(path, kMaxSettingsFileBytes, &failure);
    if (text) {
        return std::move(*text);
    }
    if (failure.step == platform::FileReadFailure::Step::TooLarge) {
        throw std::runtime_error(path.filename().string() + " is larger than " + std::to_string(kMaxSettingsFileBytes) +
                                 " bytes");
    }
    const char* failed = failure.step == platform::FileReadFailure::Step::Open ? "Cannot open " : "Cannot read ";
    throw std::runtime_error(failed + path.filename().string() + ": " + std::strerror(failure.error));
}

// The first name of the row that is free; empty when all are taken.
std::filesystem::path free_copy_name(const std::filesystem::path& path) {
    for (int number = 1; number <= kMaxInvalidCopies; ++number) {
        const std::string suffix = number == 1 ? ".invalid" : "." + std::to_string(number) + ".invalid";
        const auto candidate = with_suffix(path, suffix.c_str());
        std::error_code ec;
        if (std::filesystem::symlink_status(candidate, ec).type() == std::filesystem::file_type::not_found) {
            return candidate;
        }
    }
    return {};
}

std::filesystem::path keep_copy(const std::filesystem::path& path) {
    const auto copy = free_copy_name(path);
    std::error_code ec;
    if (copy.empty() || !std::filesystem::copy_file(path, copy, std::filesystem::copy_options::none, ec)) {
        return {};
    }
    return copy;
}
}  // namespace

SettingsRead read_settings_file(const std::filesystem::path& path) {
    SettingsRead result;
    try {
        nlohmann::json document = parse_settings_text(read_text(path));
        if (!document.is_object()) {
            throw std::runtime_error("Expected a JSON object");
        }
        result.document = std::move(document);
    } catch (const std::exception& error) {
        result.error = error.what();
        result.copy = keep_copy(path);
    }
    return result;
}

std::string settings_file_text(const nlohmann::json& document) { return document.dump(4, ' ', false) + "\n"; }

std::string write_settings_file(const std::filesystem::path& path, const std::string& text) {
    const auto temporary = platform::unique_temporary_path(path);
    const platform::DurableWrite written =
        platform::write_file_durably(path, temporary, std::as_bytes(std::span{text.data(), text.size()}));
    switch (written.failure) {
        case platform::DurableWrite::Failure::None:
            break;
        case platform::DurableWrite::Failure::WriteTemporary:
            return "Cannot write " + temporary.filename().string() + ": " + std::strerror(written.error);
        case platform::DurableWrite::Failure::Replace:
            return "Cannot replace " + path.filename().string() + ": " + std::strerror(written.error);
    }
    return {};
}

}  // namespace app

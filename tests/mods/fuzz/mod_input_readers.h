#pragma once
// One fuzz input for each reader of a mod's text and of the mod list, shared by the fuzzers and
// the corpus test, so every kept input means the same to both. Each returns whether the reader
// accepted the input; a reader that crashes, hangs or answers outside its result codes fails.

#include "runtime/mods/bps_patch.h"
#include "runtime/mods/manifest.h"
#include "runtime/mods/mod_list.h"

#include <cstdint>
#include <numeric>
#include <span>
#include <stdexcept>

namespace mods_test {

// The whole input is a mod.json.
inline bool read_manifest_fuzz_input(std::span<const std::uint8_t> input) {
    runtime::mods::ModManifest manifest;
    runtime::config::Config config;
    std::string error_text;
    const auto result = runtime::mods::parse_manifest(input, manifest, error_text, config);
    if (result < runtime::mods::ModOpenError::Good || result > runtime::mods::ModOpenError::OutOfMemory) {
        throw std::logic_error("manifest result outside its codes");
    }
    return result == runtime::mods::ModOpenError::Good;
}

// The whole input is a mods.json.
inline bool read_mod_list_fuzz_input(std::span<const std::uint8_t> input) {
    std::string latest_game_mode;
    std::set<std::string> enabled_ids;
    std::vector<std::string> order_ids;
    return runtime::mods::parse_mods_config_text(input, latest_game_mode, enabled_ids, order_ids);
}

// The cartridge image every patch input is applied to: 256 bytes, each its own index, so copies
// from the wrong place give other bytes.
inline const std::vector<std::uint8_t>& bps_fuzz_source() {
    static const std::vector<std::uint8_t> source = [] {
        std::vector<std::uint8_t> bytes(256);
        std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
        return bytes;
    }();
    return source;
}

// The whole input is a BPS patch for `bps_fuzz_source`.
inline bool read_bps_fuzz_input(std::span<const std::uint8_t> input) {
    std::vector<std::uint8_t> target;
    const int result = runtime::mods::apply_bps_patch(bps_fuzz_source(), input, target);
    if (result != runtime::mods::kBpsApplied && result != runtime::mods::kBpsInvalidPatch &&
        result != runtime::mods::kBpsSourceSizeMismatch) {
        throw std::logic_error("patch result outside its codes");
    }
    if (result != runtime::mods::kBpsApplied && !target.empty()) {
        throw std::logic_error("a refused patch wrote a target");
    }
    return result == runtime::mods::kBpsApplied;
}

}  // namespace mods_test

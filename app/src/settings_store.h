#pragma once
// The process-wide settings store behind the public operations of pc_settings.h and the binding
// setters. Every access holds `mutex`.

#include "app/pc_settings.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>

namespace app {

enum class SettingsDocument { Pc = 0, Input = 1 };

struct SettingsStore {
    std::mutex mutex;
    PcSettings fields;
    // Empty until the load: saves before it do nothing.
    std::filesystem::path pc_path;
    std::filesystem::path input_path;
    // As last read, so keys this version does not know are written back untouched.
    nlohmann::json pc_document;
    nlohmann::json input_document;
    std::string status;
};

SettingsStore& settings_store();

// Writes one document from the fields; the mutex must be held. Sets or clears the status message.
void pc_settings_save(SettingsStore& store, SettingsDocument which);

}  // namespace app

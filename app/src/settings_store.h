#pragma once
// The process-wide settings store behind the public operations of pc_settings.h and the binding
// setters. Every access holds `mutex`.

#include "app/pc_settings.h"
#include "settings_writer.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <mutex>
#include <string>

namespace app {

enum class SettingsDocument { Pc = 0, Input = 1 };

// One file the store reads and writes, with what went wrong with it.
struct SettingsFile {
    std::filesystem::path path;  // empty until the load: saves before it do nothing
    // As last read, so keys this version does not know are written back untouched.
    nlohmann::json document;
    // Its content could be neither read nor copied aside: it is never overwritten.
    bool keep_untouched = false;
    std::string load_problem;  // stays for the whole run
    std::string save_problem;  // until the next successful write
};

struct SettingsStore {
    std::mutex mutex;
    PcSettings fields;
    SettingsFile pc;
    SettingsFile input;
    std::string earlier_problem;  // the older single file's read failure
    // Last: it writes what is still waiting while the rest of the store is alive.
    SettingsWriter writer;

    SettingsStore();
    SettingsFile& file(SettingsDocument which) { return which == SettingsDocument::Pc ? pc : input; }
};

SettingsStore& settings_store();

// Hands one document, made from the fields, to the writer; the mutex must be held.
void pc_settings_save(SettingsStore& store, SettingsDocument which);

}  // namespace app

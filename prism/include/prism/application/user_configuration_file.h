#pragma once
// prism.json in the renderer's data directory: read once at start-up, rewritten whole after the
// player changed a setting. A rewrite goes through a temporary renamed over the file, so a crash
// leaves the old settings or the new ones, never half of either.

#include "prism/application/application_paths.h"
#include "prism/configuration.h"

namespace Prism {

enum class UserConfigurationLoad {
    Read,         // the file's values, validated
    Created,      // there was no file; one with the defaults was written
    Invalid,      // the file did not read: defaults in use, the file kept as it is and copied beside
    Unavailable,  // no data directory, or no file and none could be written: defaults in use
};

// The start-up read. A file that fails to read is not overwritten: one mistyped key must not cost
// every other setting. It stays where it is, and a copy named with ".invalid" appended keeps it
// (the newest such file replacing an older copy) for when a later save replaces it.
UserConfigurationLoad loadUserConfiguration(const ApplicationPaths& paths, UserConfiguration& configuration);

// Writes the configuration to a temporary name of its own and renames that over prism.json,
// creating the data directory first. False, with the old file in place, when there is no data
// directory or any step fails.
bool saveUserConfiguration(const ApplicationPaths& paths, const UserConfiguration& configuration);

}  // namespace Prism

#pragma once
// Saving an edited database back into its folder pack without ever leaving the pack without one.

#include "prism/packs/replacement_database.h"

#include <filesystem>

namespace Prism {

// Keeps a copy of the current "prism.json" as "prism.json.old", then writes the database under a
// temporary name of its own and moves it over "prism.json" in one durable step. False, with a message on the error stream,
// when any step fails; "prism.json" is then the previous database, untouched.
bool saveReplacementDatabase(const std::filesystem::path& packFolder, const ReplacementDatabase& database);

}  // namespace Prism

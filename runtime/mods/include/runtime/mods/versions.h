#pragma once
// Versions as mods state them: major.minor.patch with an optional suffix that never takes part in
// a comparison.

#include "runtime/runtime.h"

#include <string>

namespace runtime::mods {

// major "." minor "." patch followed by the suffix (1.2.3-beta).
std::string version_text(const Version& version);
// major "." minor "." patch, no suffix.
std::string version_numbers_text(const Version& version);
// Negative, zero or positive as `a` is lower than, equal to or higher than `b`.
int compare_versions(const Version& a, const Version& b);

}  // namespace runtime::mods

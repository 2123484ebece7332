#include "runtime/mods/errors.h"

#include <gtest/gtest.h>

namespace {

using namespace runtime::mods;

TEST(ModErrors, TextsAndUnknownValues) {
    EXPECT_EQ(error_to_string(ModOpenError::Good), "Good");
    EXPECT_EQ(error_to_string(ModLoadError::Good), "Good");
    EXPECT_EQ(error_to_string(CodeModLoadError::Good), "Good");
    EXPECT_EQ(error_to_string(ModOpenError::DuplicateEnumStrings),
              "Duplicate enum strings found in mod.json (enum strings are case insensitive)");
    EXPECT_EQ(error_to_string(ModLoadError::InvalidRomPatch), "Invalid ROM patch");
    EXPECT_EQ(error_to_string(CodeModLoadError::UnsupportedApiVersion), "Mod DLL has an unsupported API version");
    EXPECT_EQ(error_to_string(CodeModLoadError::CodeFileTooLarge), "Mod binary file is too large");
    EXPECT_EQ(error_to_string(static_cast<CodeModLoadError>(25)), "Unknown code mod loading error 25");
    EXPECT_EQ(error_to_string(ModOpenError::InvalidModId), "Mod id in mod.json is not usable as a file name");
    EXPECT_EQ(error_to_string(ModOpenError::OutOfMemory), "Ran out of memory while opening the mod");
    EXPECT_EQ(error_to_string(static_cast<ModOpenError>(26)), "Unknown mod opening error: 26");
    EXPECT_EQ(error_to_string(static_cast<ModOpenError>(-1)), "Unknown mod opening error: -1");
    EXPECT_EQ(error_to_string(static_cast<ModLoadError>(9)), "Unknown mod loading error 9");
}

}  // namespace

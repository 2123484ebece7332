#include "runtime/runtime.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseVersion, AcceptsThreeNumbersWithOptionalSuffix) {
    struct Case {
        const char* text;
        bool ok;
        std::uint32_t major = 0, minor = 0, patch = 0;
        const char* suffix = "";
    };
    for (const Case& c : {Case{"1.2.3", true, 1, 2, 3, ""}, Case{"1.2.3-beta", true, 1, 2, 3, "-beta"},
                          Case{"0.0.1+build.5", true, 0, 0, 1, "+build.5"}, Case{"65535.0.0", true, 65535, 0, 0, ""},
                          Case{"1.2", false}, Case{"1..3", false}, Case{"1.2.x", false}, Case{"1.2.70000", false},
                          Case{".1.2", false}, Case{"1.2.", false}, Case{"1.2.3x", false}, Case{"-1.2.3", false}}) {
        runtime::Version version;
        version.suffix = "untouched";
        ASSERT_EQ(runtime::parse_version(c.text, version), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(version.major, c.major) << c.text;
            EXPECT_EQ(version.minor, c.minor) << c.text;
            EXPECT_EQ(version.patch, c.patch) << c.text;
            EXPECT_EQ(version.suffix, c.suffix) << c.text;
        } else {
            EXPECT_EQ(version.suffix, "untouched") << c.text;
        }
    }
}

}  // namespace

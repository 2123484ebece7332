// The sanitizer build's test programs keep a closed system library mapped while their run checks
// for leaks, so that the report still names it; the project's own libraries are closed as usual,
// and with the check off nothing is kept.
#include "test_support/scoped_environment.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

bool is_loaded(const char* library) {
    void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) {
        return false;
    }
    dlclose(handle);
    return true;
}

// Opens a library the program has not loaded yet and closes it again.
void open_and_close(const char* library) {
    ASSERT_FALSE(is_loaded(library)) << library << " must not be one of the program's own libraries";
    void* handle = dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_EQ(dlclose(handle), 0);
}

// Each case closes a system library of its own: one kept mapped stays so for the process.
TEST(LeakReportModules, ASystemLibraryStaysMappedWhileTheRunChecksForLeaks) {
    test_support::ScopedEnvironment environment;
    environment.set("ASAN_OPTIONS", "abort_on_error=0:detect_leaks=0:detect_leaks=1");
    open_and_close("libvulkan.so.1");
    EXPECT_TRUE(is_loaded("libvulkan.so.1"));
}

TEST(LeakReportModules, WithoutTheLeakCheckASystemLibraryIsClosed) {
    test_support::ScopedEnvironment environment;
    environment.set("ASAN_OPTIONS", "abort_on_error=0:detect_leaks=1:detect_leaks=0");
    open_and_close("libzip.so.4");
    EXPECT_FALSE(is_loaded("libzip.so.4"));
}

TEST(LeakReportModules, TheProjectsOwnLibraryIsClosedDuringTheLeakCheck) {
    test_support::ScopedEnvironment environment;
    environment.set("ASAN_OPTIONS", "detect_leaks=1");
    open_and_close(LEAK_REPORT_TEST_MODULE);
    EXPECT_FALSE(is_loaded(LEAK_REPORT_TEST_MODULE));
}

}  // namespace

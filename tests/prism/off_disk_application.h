#pragma once
// An Application for set-up tests: it reads no data folder and no configuration file, and its
// core adopts a window SDL never made, so set-up runs on the back ends the test gives it alone.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "prism/application/application.h"

namespace prism_test {

inline Prism::ApplicationConfiguration offDiskConfiguration() {
    Prism::ApplicationConfiguration configuration;
    configuration.detectDataPath = false;
    configuration.useConfigurationFile = false;
    return configuration;
}

inline Prism::ApplicationCore adoptedWindowCore() {
    Prism::ApplicationCore core;
    core.window = reinterpret_cast<SDL_Window*>(0x10);
    return core;
}

struct OffDiskApplication {
    OffDiskApplication(Prism::ApplicationBackends backends, Prism::UserConfiguration::GraphicsAPI api)
        : configuration(offDiskConfiguration()),
          core(adoptedWindowCore()),
          application(core, configuration, std::move(backends)) {
        application.userConfig.graphicsAPI = api;
    }

    // Set-up's result; what it wrote to standard error goes to `errors`.
    uint32_t setup(std::string& errors) {
        testing::internal::CaptureStderr();
        const uint32_t result = application.setup(0);
        errors = testing::internal::GetCapturedStderr();
        return result;
    }

    Prism::ApplicationConfiguration configuration;
    Prism::ApplicationCore core;
    Prism::Application application;
};

}  // namespace prism_test

#pragma once

// A distribution, a home and a config directory in one temporary directory,
// with the XDG menu locations pointed into it, so nothing a test installs
// reaches the real user's files.

#include "platform/Paths.h"
#include "tests/support/TemporaryDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace orvita::testing {

struct SetupPlaces {
    SetupPlaces()
        : dist(temporary.path() + "dist/"), home(temporary.path() + "home/"),
          config(temporary.path() + "home/.config/orvita/"), xdgData(temporary.path() + "xdg-data/"),
          xdgConfig(temporary.path() + "xdg-config/") {
        std::filesystem::create_directories(dist);
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", xdgData.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", xdgConfig.c_str(), 1);
        configGuard = std::make_unique<ScopedConfigDirectory>(config);
    }

    // A file of the distribution: size bytes of a pattern, executable when asked.
    void distFile(const std::string& name, std::size_t size, bool executable = false) const {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        WriteBytes(dist + name, bytes);
        ::chmod((dist + name).c_str(), executable ? 0755 : 0644);
    }
    void setupIni(const std::string& text) const { WriteBytes(dist + "SETUP.INI", text); }

    TemporaryDirectory temporary;
    std::string dist, home, config, xdgData, xdgConfig;
    std::unique_ptr<ScopedConfigDirectory> configGuard;
};

} // namespace orvita::testing

/// @file AppOptions.h The command line of `paver`: what it means and how it is read.
#pragma once

#include "engine/core/MathTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

/// Everything the flags can set. Parse() fills it or says what was wrong.
struct AppOptions {
    std::filesystem::path prefs;       ///< the preferences store; empty: DefaultPrefsPath()
    bool headless = false;             ///< null backend: no window, no sound
    long frames = -1;                  ///< quit after this many frames; -1: run until closed
    std::filesystem::path screenshot;  ///< PNG of the last frame; empty: none
    std::optional<std::uint64_t> seed; ///< seeds for the board's generators
    std::string scene = "SplashScene"; ///< first scene to open
    std::string apiUrl;                ///< backend base address; empty: the built-in one
    eng::IVec2 window{540, 960};       ///< window size in points
    bool mute = false;                 ///< no sound device
    bool help = false;                 ///< print the usage and stop

    /// Reads argv[1..]; returns an error message, or nothing when every flag was good.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, AppOptions& out);
    static std::string Usage();
    /// $XDG_DATA_HOME/paver/prefs.json, else ~/.local/share/paver/prefs.json.
    static std::filesystem::path DefaultPrefsPath();
    /// The directory that holds the default store and other per-user data.
    static std::filesystem::path DataDirectory();
};

// paver: the game on the desktop. Reads the flags, opens the window (or none), registers the game's
// scenes, opens the first one and runs the frame loop.
#include "AssetPaths.h"
#include "Scripts/ApiManager/HttpApiUri.h"
#include "app/AppOptions.h"
#include "content/GameScenes.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <sys/resource.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Spreads one seed into a stream, so each generator of a level gets its own seed.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

/// Peak resident memory of this process so far, in MiB (Linux reports kibibytes).
double PeakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// Resident memory of our own, in MiB: the anonymous pages, without the shared library code (most of
/// the GL driver) that the peak also counts. Negative where /proc does not say.
double PrivateResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "RssAnon:") {
            double kib = 0.0;
            status >> kib;
            return kib / 1024.0;
        }
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return -1.0;
}

} // namespace

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    AppOptions options;
    if (auto error = AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options)) {
        std::cerr << "paver: " << *error << "\nTry 'paver --help'.\n";
        return 2;
    }
    if (options.help) {
        std::cout << AppOptions::Usage();
        return 0;
    }
    const std::filesystem::path prefs =
        options.prefs.empty() ? AppOptions::DefaultPrefsPath() : options.prefs;
    // Refused before anything is opened or created: the path holds something that is not ours.
    if (auto why = eng::Preferences::WhyUnusable(prefs)) {
        std::cerr << "paver: cannot keep the preferences store there: " << *why << "\n";
        return 2;
    }
    if (options.seed) {
        auto state = std::make_shared<std::uint64_t>(*options.seed);
        eng::Random::SeedSource::UseFunction([state] { return SplitMix(*state); });
    }

    std::unique_ptr<eng::Backend> backend;
    eng::SdlBackend* sdl = nullptr;
    if (options.headless) {
        backend = std::make_unique<eng::NullBackend>();
    } else {
        eng::SdlBackendOptions so;
        so.windowSize = options.window;
        so.assetDirectory = PAVER_ASSET_DIR;
        so.audio = !options.mute;
        auto window = std::make_unique<eng::SdlBackend>(so);
        if (!window->ok()) {
            std::cerr << "paver: cannot open the window: " << window->error()
                      << "\n(use --headless to run without one)\n";
            return 1;
        }
        sdl = window.get();
        backend = std::move(window);
    }

    eng::Engine engine(std::move(backend));
    if (sdl != nullptr) {
        sdl->Attach(engine);
    }
    {
        std::error_code ec;
        if (prefs.has_parent_path()) {
            std::filesystem::create_directories(prefs.parent_path(), ec);
        }
    }
    engine.OpenPreferences(prefs);
    engine.device().SetAppKey("paver");
    engine.device().SetAppVersion(PAVER_VERSION_TEXT);
    // The flag wins over PAVER_API_URL, which wins over the built-in live address.
    if (!options.apiUrl.empty()) {
        CorvelClient::HttpApiUri::SetBaseUrl(options.apiUrl);
    }
    eng::Log::Info("Backend at " + CorvelClient::HttpApiUri::apiUrl);

    eng::World& world = engine.world();
    content::RegisterGameScenes(world);
    if (world.SceneIndex(options.scene) < 0) {
        std::cerr << "paver: no scene named '" << options.scene << "'; the scenes are "
                  << content::kSplashScene << ", " << content::kHomeScene << ", " << content::kSampleGameScene
                  << " and " << content::kShopScene << "\n";
        return 2;
    }
    // Every screen runs at the phone's 60 frames a second, not only the game scene that sets it.
    eng::Time::Get().targetFrameRate = 60;
    world.LoadSceneNow(options.scene);

    bool reported = false;
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (engine.backend().QuitRequested()) {
            break;
        }
        engine.Step();
        if (!reported && sdl != nullptr) {
            reported = true;
            const auto ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
            eng::Log::Info("First frame presented " + std::to_string(static_cast<int>(ms.count())) +
                           " ms after start");
        }
    }
    eng::Log::Info("Peak resident memory " + std::to_string(static_cast<int>(PeakResidentMiB() + 0.5)) +
                   " MiB; " + std::to_string(static_cast<int>(PrivateResidentMiB() + 0.5)) +
                   " MiB private at exit");
    if (sdl != nullptr && !options.screenshot.empty()) {
        // The state of the last frame, drawn once more into the file.
        sdl->RequestScreenshot(options.screenshot);
        sdl->Render(engine);
        if (!sdl->screenshotWritten()) {
            return 1;
        }
    }
    return 0;
}

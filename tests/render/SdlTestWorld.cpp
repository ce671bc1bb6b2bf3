/*
 * Runs the engine on the SDL backend under an Xvfb display, feeds it made-up mouse events and
 * reads its frames back from PNG files. The constructor sets up a temporary folder, the display,
 * the backend and the engine in that order, and stops at the first failure, so ok() must be
 * checked before the engine is used. Queued events wait in SDL's queue until a frame runs. Screen
 * points have their origin at the bottom left, so both the pixel lookup and the mouse input flip
 * y.
 */
#include "tests/render/SdlTestWorld.h"

#include "AssetPaths.h"
#include "tests/render/XvfbDisplay.h"

#include <SDL.h>
#include <SDL_image.h>

#include <glm/common.hpp>

#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <random>

namespace eng::testkit {

glm::ivec4 Screenshot::At(int x, int y) const {
    // Points outside the image read the nearest border pixel. The shot must be loaded, since an
    // empty one has no pixel to return.
    x = glm::clamp(x, 0, width - 1);
    y = glm::clamp(y, 0, height - 1);
    // Rows are stored from the top, so in an image 960 high y = 0 reads row 959. The cast comes
    // first so that the product is computed in std::size_t.
    const std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return glm::ivec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

// With r = 1 this averages 9 pixels. Near a border the clamping in At counts edge pixels more than
// once.
Vec4 Screenshot::Mean(Vec2 p, int r) const {
    Vec4 sum(0.0f);
    int n = 0;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            sum += Vec4(At(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy));
            ++n;
        }
    }
    return sum / static_cast<float>(n);
}

Screenshot Screenshot::Load(const std::filesystem::path& file) {
    Screenshot s;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        return s;
    }
    // This format puts the bytes in the order R, G, B, A on every platform, which is what At
    // expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return s;
    }
    s.width = rgba->w;
    s.height = rgba->h;
    s.rgba.resize(static_cast<std::size_t>(s.width) * s.height * 4);
    // Copied row by row because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < s.height; ++y) {
        std::memcpy(&s.rgba[static_cast<std::size_t>(y) * s.width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(s.width) * 4);
    }
    SDL_FreeSurface(rgba);
    return s;
}

namespace {

// The GL and audio drivers are loaded and unloaded by SDL at run time. Once unloaded, the leak
// checker cannot name them and their known leaks escape the suppression list; keeping every
// library loaded until exit keeps the names.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // The main program is listed with an empty name and is skipped. RTLD_NOLOAD finds only
            // what is already loaded, and RTLD_NODELETE then keeps it there.
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

} // namespace

SdlTestWorld::SdlTestWorld(IVec2 window, bool audio) {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() /
           ("paver-render-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    XvfbDisplay& display = XvfbDisplay::Shared();
    if (!display.ok()) {
        error_ = display.error();
        return;
    }
    if (audio) {
        // Must be set before the backend is built, as SDL reads it when audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SdlBackendOptions options;
    options.windowSize = window;
    options.audio = audio;
    options.assetDirectory = PAVER_ASSET_DIR;
    auto backend = std::make_unique<SdlBackend>(options);
    if (!backend->ok()) {
        error_ = backend->error();
        return;
    }
    // Runs after the backend is up, when the libraries it loaded are in the list.
    PinLoadedLibraries();
    // The plain pointer is taken before ownership moves to the engine; it is valid only as long as
    // the engine lives.
    backend_ = backend.get();
    engine_ = std::make_unique<Engine>(std::move(backend));
    backend_->Attach(*engine_);
    engine_->OpenPreferences(dir_ / "prefs.json");
    ok_ = true;
}

SdlTestWorld::~SdlTestWorld() {
    // The engine goes first because its preferences file lies in the folder removed next.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void SdlTestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        engine_->Step();
    }
}

Screenshot SdlTestWorld::Shot(const std::string& name) {
    const auto file = dir_ / name;
    // The request must come before the Step, as that frame writes the file which Load then reads.
    backend_->RequestScreenshot(file);
    engine_->Step();
    return Screenshot::Load(file);
}

IVec2 SdlTestWorld::ToWindow(Vec2 screenPoint) const {
    const IVec2 drawable = backend_->ScreenSize();
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &ww, &wh);
    const float sx = static_cast<float>(ww) / static_cast<float>(drawable.x);
    const float sy = static_cast<float>(wh) / static_cast<float>(drawable.y);
    // With a window of 540 x 960 and a drawable of 1080 x 1920, the screen point (100, 200)
    // becomes (50, 859).
    return IVec2(static_cast<int>(screenPoint.x * sx), wh - 1 - static_cast<int>(screenPoint.y * sy));
}

void SdlTestWorld::QueueMouseMove(Vec2 screenPoint, bool down) {
    const IVec2 w = ToWindow(screenPoint);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.motion.which = 0;
    e.motion.state = down ? SDL_BUTTON_LMASK : 0;
    e.motion.x = w.x;
    e.motion.y = w.y;
    // SDL copies the event into its queue, so a local variable is enough.
    SDL_PushEvent(&e);
}

void SdlTestWorld::QueueMouseButton(Vec2 screenPoint, bool down) {
    const IVec2 w = ToWindow(screenPoint);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = w.x;
    e.button.y = w.y;
    SDL_PushEvent(&e);
}

void SdlTestWorld::QueueClick(Vec2 screenPoint) {
    QueueMouseMove(screenPoint, false);
    QueueMouseButton(screenPoint, true);
    QueueMouseButton(screenPoint, false);
}

} // namespace eng::testkit

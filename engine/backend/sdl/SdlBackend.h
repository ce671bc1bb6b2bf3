/// @file SdlBackend.h The desktop backend: an SDL2 window with an OpenGL 3.3 core renderer, input and sound.
#pragma once

#include "engine/core/Backend.h"
#include "engine/core/MathTypes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace eng {

class Engine;
class GlRenderer;
class SdlAudioOutput;
class SdlInputMapper;

struct SdlBackendOptions {
    IVec2 windowSize{540, 960};           ///< window points; portrait by default
    std::string title = "Paver";          ///< window caption
    bool resizable = true;                ///< the player may resize; canvases rescale
    bool audio = true;                    ///< false: no sound device (tests, benchmarks)
    bool vsync = false;                   ///< pacing is ours; vsync would fight the cap
    std::filesystem::path fontDirectory;  ///< holds DejaVuSans.ttf; empty: the system's
    std::filesystem::path assetDirectory; ///< base of relative sprite and sound paths
};

/// Owns SDL, the window and its GL context. Construct it, check ok(), hand it to the Engine, then
/// call Attach(engine) so that sound, vibration and web addresses reach the device.
class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlBackendOptions options = {});
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// False when the window or GL context could not be made; error() says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    /// Installs the sound output and the device's vibration and web-address handlers.
    void Attach(Engine& engine);

    void PollEvents(Input& input) override;
    double NextFrameDelta(int targetFrameRate) override;
    void Render(Engine& engine) override;
    /// Drawable size in pixels (differs from the window size on high-density screens).
    IVec2 ScreenSize() const override;
    bool QuitRequested() const override { return quit_; }
    void RequestQuit() { quit_ = true; }

    /// The next rendered frame is also written to this PNG file.
    void RequestScreenshot(std::filesystem::path file);
    /// Whether the last requested screenshot was written.
    bool screenshotWritten() const { return screenshotWritten_; }
    /// RGBA rows of the last rendered frame, bottom row first (as GL reads them).
    std::vector<std::uint8_t> ReadPixels() const;

    /// Waits until every drawing command sent so far has run; for timing frames.
    void Finish();

    /// Seconds from this backend's creation to its first presented frame; negative before it.
    double firstFrameSeconds() const { return firstFrameSeconds_; }
    GlRenderer& renderer() { return *renderer_; }
    /// The sound output handed to the engine's Audio by Attach; null without a device.
    SdlAudioOutput* audio() { return audio_; }

private:
    bool WriteScreenshot(const std::filesystem::path& file);

    SdlBackendOptions options_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    void* haptic_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    SdlAudioOutput* audio_ = nullptr; ///< owned by the engine's Audio
    std::unique_ptr<SdlInputMapper> inputMapper_;
    bool ok_ = false;
    bool quit_ = false;
    std::string error_;
    std::uint64_t createdTicks_ = 0;
    std::uint64_t lastFrameTicks_ = 0;
    double firstFrameSeconds_ = -1.0;
    std::filesystem::path screenshotFile_;
    bool screenshotPending_ = false;
    bool screenshotWritten_ = false;
};

} // namespace eng

/// @file SdlTestWorld.h The engine on the real desktop backend under Xvfb, for render tests.
#pragma once

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng::testkit {

/// A PNG read back from disk; pixels addressed with the origin bottom left, like the screen.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; ///< top row first, as stored

    bool loaded() const { return width > 0; }
    /// 0..255 per channel at a screen pixel (clamped to the image).
    glm::ivec4 At(int x, int y) const;
    glm::ivec4 At(Vec2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
    /// Mean colour of the square of side 2r+1 around a pixel.
    Vec4 Mean(Vec2 p, int r) const;
    static Screenshot Load(const std::filesystem::path& file);
};

class SdlTestWorld {
public:
    explicit SdlTestWorld(IVec2 window = {540, 960}, bool audio = false);
    ~SdlTestWorld();

    /// False when no display or GL context could be had; error() says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    SdlBackend& backend() { return *backend_; }
    LogCapture& log() { return log_; }
    const std::filesystem::path& tempDir() const { return dir_; }

    void Step(int frames = 1);
    /// Runs one frame and returns it as written to a PNG file.
    Screenshot Shot(const std::string& name = "shot.png");
    /// A left click (down and up) pushed as SDL events at a screen pixel; the next frame sees it.
    void QueueClick(Vec2 screenPoint);
    /// A finger or mouse move pushed as SDL events (button held when down is set).
    void QueueMouseMove(Vec2 screenPoint, bool down);
    void QueueMouseButton(Vec2 screenPoint, bool down);

private:
    IVec2 ToWindow(Vec2 screenPoint) const;

    std::filesystem::path dir_;
    LogCapture log_;
    SdlBackend* backend_ = nullptr;
    std::unique_ptr<Engine> engine_;
    bool ok_ = false;
    std::string error_;
};

} // namespace eng::testkit

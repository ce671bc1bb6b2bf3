/*
 * Runs the desktop side of the frame loop: window and GL context, events, frame pacing, drawing
 * and screenshots. The constructor builds these in order of dependency and returns at the first
 * failure with error_ set and ok_ still false, after which polling and rendering return at once.
 * Events go through the input mapper, which needs the window size in points and the drawable size
 * in pixels. Drawing, an optional screenshot and the buffer swap happen in that order inside
 * Render.
 */
#include "engine/backend/sdl/SdlBackend.h"

#include "engine/audio/Audio.h"
#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlAudioOutput.h"
#include "engine/backend/sdl/SdlInputMapper.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

namespace eng {

namespace {
double Seconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
// A long stall (a dragged window, a breakpoint) must not move the game by seconds at once.
constexpr double kMaxFrameSeconds = 0.1;
} // namespace

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(std::move(options)) {
    if (options_.fontDirectory.empty()) {
        options_.fontDirectory = PAVER_FONT_DIR;
    }
    // Touches come as touches; SDL's synthetic mouse copies would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL_Init: ") + SDL_GetError();
        return;
    }
    // The clock behind firstFrameSeconds starts here, once SDL_Init has succeeded.
    createdTicks_ = SDL_GetPerformanceCounter();
    IMG_Init(IMG_INIT_PNG);
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.windowSize.x, options_.windowSize.y, flags);
    if (window_ == nullptr) {
        error_ = std::string("SDL_CreateWindow: ") + SDL_GetError();
        return;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (glContext_ == nullptr) {
        error_ = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return;
    }
    // The swap interval belongs to the current context, and SDL_GL_CreateContext has just made the
    // new one current. The renderer's shaders below need it as well.
    SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
    renderer_ = std::make_unique<GlRenderer>(options_.assetDirectory, options_.fontDirectory);
    std::string err;
    if (!renderer_->Init(err)) {
        error_ = "shaders: " + err;
        return;
    }
    inputMapper_ = std::make_unique<SdlInputMapper>();
    // Vibration is optional: if any step here fails, haptic_ stays null and the backend still
    // counts as ok.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
        SDL_Haptic* h = SDL_HapticOpen(0);
        if (h != nullptr && SDL_HapticRumbleInit(h) == 0) {
            haptic_ = h;
        } else if (h != nullptr) {
            SDL_HapticClose(h);
        }
    }
    ok_ = true;
}

SdlBackend::~SdlBackend() {
    renderer_.reset(); // GL objects go while the context lives
    if (haptic_ != nullptr) {
        SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
    }
    if (glContext_ != nullptr) {
        SDL_GL_DeleteContext(glContext_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    IMG_Quit();
    SDL_Quit();
}

void SdlBackend::Attach(Engine& engine) {
    if (options_.audio) {
        auto out = std::make_unique<SdlAudioOutput>(options_.assetDirectory);
        if (out->ok()) {
            // The raw pointer is taken before ownership moves to the engine's Audio, so audio_ is
            // valid only as long as Audio keeps that output.
            audio_ = out.get();
            engine.Service<Audio>().SetOutput(std::move(out));
        }
    }
    Device& device = engine.device();
    // The handler captures a copy of the pointer rather than this, so it must not run after the
    // destructor has closed the haptic device.
    void* haptic = haptic_;
    device.SetVibrateHandler([haptic] {
        if (haptic != nullptr) {
            // Three quarters of full strength for 250 milliseconds.
            SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(haptic), 0.75f, 250);
        }
    });
    device.SetOpenUrlHandler([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) {
            Log::Warning("Could not open " + url + ": " + SDL_GetError());
        }
    });
}

IVec2 SdlBackend::ScreenSize() const {
    if (window_ == nullptr) {
        return options_.windowSize;
    }
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return IVec2(w, h);
}

void SdlBackend::PollEvents(Input& input) {
    if (!ok_) {
        return;
    }
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const IVec2 windowSize(ww, wh);
    const IVec2 drawable = ScreenSize();
    // BeginFrame has to age the old contacts before new events arrive, and EndFrame hands over the
    // result once the queue is empty.
    inputMapper_->BeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) {
            quit_ = true;
        }
        inputMapper_->Handle(e, windowSize, drawable);
    }
    inputMapper_->EndFrame(input);
}

double SdlBackend::NextFrameDelta(int targetFrameRate) {
    const std::uint64_t freq = SDL_GetPerformanceFrequency();
    // Zero means no frame has been timed yet. With nothing to measure against, the first call
    // returns the nominal step, which is 1/60 s when there is no target rate.
    if (lastFrameTicks_ == 0) {
        lastFrameTicks_ = SDL_GetPerformanceCounter();
        return targetFrameRate > 0 ? 1.0 / targetFrameRate : 1.0 / 60.0;
    }
    if (targetFrameRate > 0) {
        // A counter running at 10,000,000 ticks per second and a target of 60 gives 166,666 ticks
        // per frame.
        const auto frameTicks = static_cast<std::uint64_t>(static_cast<double>(freq) / targetFrameRate);
        const std::uint64_t due = lastFrameTicks_ + frameTicks;
        // Sleep most of the wait, then spin the last stretch: SDL_Delay is only good to a millisecond or two.
        for (std::uint64_t now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
            // The loop condition keeps now below due, so this unsigned subtraction cannot wrap.
            const double left = Seconds(due - now);
            if (left > 0.002) {
                // With 10 ms left this sleeps 8 ms (8.5 cut to whole milliseconds) and leaves
                // about 2 ms to spin. Above the 2 ms threshold the result could be 0, which only
                // yields.
                SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000.0));
            }
        }
    }
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double dt = Seconds(now - lastFrameTicks_);
    // The true time is stored and only the returned step is capped. A stall of 0.25 s therefore
    // returns 0.1, and the other 0.15 s is dropped instead of being carried into the next frame.
    lastFrameTicks_ = now;
    return std::min(dt, kMaxFrameSeconds);
}

void SdlBackend::Render(Engine& engine) {
    if (!ok_) {
        return;
    }
    const IVec2 size = ScreenSize();
    renderer_->Draw(engine, size);
    // The capture reads the back buffer, whose contents are undefined after a swap, so it must sit
    // between Draw and the swap.
    if (screenshotPending_) {
        screenshotPending_ = false;
        screenshotWritten_ = WriteScreenshot(screenshotFile_);
    }
    SDL_GL_SwapWindow(window_);
    // The negative start value makes this run for the first frame only. glFinish waits for the
    // GPU, so the figure includes the drawing itself and not just the sending of commands.
    if (firstFrameSeconds_ < 0.0) {
        glFinish();
        firstFrameSeconds_ = Seconds(SDL_GetPerformanceCounter() - createdTicks_);
    }
}

void SdlBackend::Finish() {
    if (ok_) {
        glFinish();
    }
}

void SdlBackend::RequestScreenshot(std::filesystem::path file) {
    screenshotFile_ = std::move(file);
    screenshotPending_ = true;
    // Cleared so that an earlier success is not reported for the new request while it is pending.
    screenshotWritten_ = false;
}

std::vector<std::uint8_t> SdlBackend::ReadPixels() const {
    const IVec2 size = ScreenSize();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
    // Rows arrive without padding, which the row offsets in WriteScreenshot rely on. The GL
    // context must be current.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool SdlBackend::WriteScreenshot(const std::filesystem::path& file) {
    const IVec2 size = ScreenSize();
    const std::vector<std::uint8_t> pixels = ReadPixels();
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, matching what ReadPixels
    // delivers.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Error(std::string("Screenshot: ") + SDL_GetError());
        return false;
    }
    // GL reads bottom row first; PNG rows go top first.
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y) {
        // The surface may pad its rows, so the target steps by pitch and the source by row. For a
        // height of 960, target row 0 is copied from source row 959.
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::size_t>(y) * surface->pitch,
                    &pixels[static_cast<std::size_t>(size.y - 1 - y) * row], row);
    }
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error_code overload does not throw on a filesystem error; a directory that could not
        // be made shows up as a failed save below.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error("Screenshot: could not write " + file.string() + ": " + IMG_GetError());
    } else {
        Log::Info("Screenshot written to " + file.string());
    }
    return ok;
}

} // namespace eng

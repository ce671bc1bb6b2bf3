// Mouse and finger events become the pointer press and touch phases the game reads.
#include "engine/backend/sdl/SdlInputMapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace eng;

namespace {

// Feeds hand-built SDL events to SdlInputMapper and checks the pointer, touches and wheel that
// come out in the engine's Input. Every frame runs in the same order: BeginFrame, Handle for each
// event, EndFrame into the Input, then Sample. Frame starts with a new Input each time and shares
// only the mapper, while Feed keeps both, which the tests of hold, release and wheel use.
// Positions go in as SDL window or finger coordinates and come out in drawable pixels counted from
// the bottom left.
const IVec2 kWindow{540, 960};

// SDL_Event is a union, so motion and button events must fill their own member. A `which` of 0
// keeps the event apart from the mouse events SDL makes from touches, which carry
// SDL_TOUCH_MOUSEID.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = 0;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from its top left, so x and y run from 0
// to 1 and are not pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// One frame of the mapper: these events, then what the engine's input shows.
struct Frame {
    // Held by reference: buttons and fingers that are down must survive from one Frame to the
    // next, though each Frame has its own Input.
    SdlInputMapper& mapper;
    Input input;
    Frame(SdlInputMapper& m, std::initializer_list<SDL_Event> events, IVec2 drawable = kWindow) : mapper(m) {
        // The mapper gathers between BeginFrame and EndFrame. Sample comes last because the tests
        // read the input only after EndFrame has filled it.
        mapper.BeginFrame();
        for (const SDL_Event& e : events) {
            mapper.Handle(e, kWindow, drawable);
        }
        mapper.EndFrame(input);
        input.Sample();
    }
};

std::vector<TouchPhase> Phases(const Input& in) {
    std::vector<TouchPhase> out;
    for (const Touch& t : in.touches()) {
        out.push_back(t.phase);
    }
    return out;
}

TEST(InputMapper, MouseIsThePointerAndOneTouchThroughItsPhases) {
    SdlInputMapper m;
    {
        // Column 100 becomes 100 + 0.5, and row 900 of 960 becomes 960 - 900 - 0.5 = 59.5.
        Frame f(m, {Mouse(SDL_MOUSEBUTTONDOWN, 100, 900)});
        EXPECT_TRUE(f.input.PointerPressedThisFrame());
        // Window rows count from the top, the screen from the bottom; pixel centres.
        EXPECT_EQ(f.input.PointerPosition(), Vec2(100.5f, 59.5f));
        EXPECT_EQ(Phases(f.input), std::vector{TouchPhase::Began});
        EXPECT_EQ(f.input.GetTouch(0).id, 0);
    }
    {
        // No event arrives, yet the button is still down, so the touch must stay in the list as
        // Stationary.
        Frame f(m, {});
        EXPECT_FALSE(f.input.PointerPressedThisFrame());
        EXPECT_EQ(Phases(f.input), std::vector{TouchPhase::Stationary});
    }
    {
        Frame f(m, {Mouse(SDL_MOUSEMOTION, 130, 880)});
        EXPECT_EQ(Phases(f.input), std::vector{TouchPhase::Moved});
        EXPECT_EQ(f.input.GetTouch(0).position, Vec2(130.5f, 79.5f));
        EXPECT_EQ(f.input.PointerPosition(), Vec2(130.5f, 79.5f));
    }
    {
        Frame f(m, {Mouse(SDL_MOUSEBUTTONUP, 130, 880)});
        EXPECT_EQ(Phases(f.input), std::vector{TouchPhase::Ended});
    }
    {
        Frame f(m, {Mouse(SDL_MOUSEMOTION, 200, 200)}); // hovering: the pointer moves, no touch
        EXPECT_EQ(f.input.TouchCount(), 0);
        EXPECT_FALSE(f.input.PointerPressedThisFrame());
        EXPECT_EQ(f.input.PointerPosition(), Vec2(200.5f, 759.5f));
    }
}

TEST(InputMapper, AClickInsideOneFrameBeginsThenEndsInTheNext) {
    SdlInputMapper m;
    {
        // A touch shows one phase per frame. With both events in one frame, Began is reported now
        // and Ended waits for the next frame, so a quick click is not lost; the frame after that
        // has no touch.
        Frame f(m, {Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEBUTTONUP, 10, 10)});
        EXPECT_TRUE(f.input.PointerPressedThisFrame());
        EXPECT_EQ(Phases(f.input), std::vector{TouchPhase::Began});
    }
    {
        Frame f(m, {});
        EXPECT_EQ(Phases(f.input), std::vector{TouchPhase::Ended});
    }
    {
        Frame f(m, {});
        EXPECT_EQ(f.input.TouchCount(), 0);
    }
}

TEST(InputMapper, HighDensityDrawableScalesPoints) {
    SdlInputMapper m;
    // The drawable is twice the window in both directions. Pixel centres are taken before scaling:
    // (0 + 0.5) x 2 = 1 across, and (960 - 959 - 0.5) x 2 = 1 up.
    Frame f(m, {Mouse(SDL_MOUSEBUTTONDOWN, 0, 959)}, IVec2(1080, 1920));
    EXPECT_EQ(f.input.PointerPosition(), Vec2(1.0f, 1.0f));
}

TEST(InputMapper, FingersAreTouchesAndTheFirstOnePresses) {
    SdlInputMapper m;
    {
        Frame f(m, {Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f)});
        EXPECT_TRUE(f.input.PointerPressedThisFrame());
        // 0.5 x 540 = 270 and (1 - 0.25) x 960 = 720. Finger positions get no half-pixel shift,
        // unlike the mouse.
        EXPECT_EQ(f.input.PointerPosition(), Vec2(270.0f, 720.0f));
        ASSERT_EQ(f.input.TouchCount(), 1);
        EXPECT_EQ(f.input.GetTouch(0).phase, TouchPhase::Began);
    }
    {
        // A second finger is a second touch and does not press again.
        Frame f(m, {Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 77, 0.6f, 0.25f)});
        EXPECT_FALSE(f.input.PointerPressedThisFrame());
        // Touches keep the order in which they began, not the order of this frame's events: finger
        // 77 stays first although finger 78 is handled before it. The outer brackets keep the
        // macro from splitting at the comma.
        EXPECT_EQ(Phases(f.input), (std::vector{TouchPhase::Moved, TouchPhase::Began}));
        EXPECT_NE(f.input.GetTouch(0).id, f.input.GetTouch(1).id);
    }
    {
        Frame f(m, {Finger(SDL_FINGERUP, 77, 0.6f, 0.25f)});
        EXPECT_EQ(Phases(f.input), (std::vector{TouchPhase::Ended, TouchPhase::Stationary}));
    }
    {
        // The ended touch was listed for one frame only; the one left is finger 78, now at index
        // 0.
        Frame f(m, {});
        EXPECT_EQ(Phases(f.input), std::vector{TouchPhase::Stationary});
    }
}

// The engine's input kept from frame to frame, as the backend feeds it.
struct Feed {
    SdlInputMapper mapper;
    Input input;
    // Returns the same Input each time, so a reference from an earlier call shows the newest
    // frame. Check a result before calling Run again.
    const Input& Run(const std::vector<SDL_Event>& events) {
        mapper.BeginFrame();
        for (const SDL_Event& e : events) {
            mapper.Handle(e, kWindow, kWindow);
        }
        mapper.EndFrame(input);
        input.Sample();
        return input;
    }
};

TEST(InputMapper, ThePointerIsHeldFollowsItsContactAndIsReleased) {
    struct Step {
        std::vector<SDL_Event> events;
        bool pressed, released, held;
        Vec2 position;
    };
    // The rows are one continuous session: each starts from the button state the row before left
    // behind, so they cannot be reordered freely. A click within one frame sets pressed and
    // released together and leaves held false.
    const Step mouse[] = {
        {{Mouse(SDL_MOUSEBUTTONDOWN, 100, 900)}, true, false, true, {100.5f, 59.5f}},
        {{Mouse(SDL_MOUSEMOTION, 140, 900)}, false, false, true, {140.5f, 59.5f}},
        {{}, false, false, true, {140.5f, 59.5f}},
        {{Mouse(SDL_MOUSEBUTTONUP, 150, 900)}, false, true, false, {150.5f, 59.5f}},
        {{Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), Mouse(SDL_MOUSEBUTTONUP, 10, 10)},
         true,
         true,
         false,
         {10.5f, 949.5f}},
        // Up and down again inside one frame: the last hold ended, a new one began.
        {{Mouse(SDL_MOUSEBUTTONDOWN, 20, 20)}, true, false, true, {20.5f, 939.5f}},
        {{Mouse(SDL_MOUSEBUTTONUP, 20, 20), Mouse(SDL_MOUSEBUTTONDOWN, 30, 30)},
         true,
         true,
         true,
         {30.5f, 929.5f}},
        {{Mouse(SDL_MOUSEBUTTONUP, 30, 30)}, false, true, false, {30.5f, 929.5f}},
    };
    Feed feed;
    int n = 0;
    for (const Step& s : mouse) {
        const Input& in = feed.Run(s.events);
        EXPECT_EQ(in.PointerPressedThisFrame(), s.pressed) << "step " << n;
        EXPECT_EQ(in.PointerReleasedThisFrame(), s.released) << "step " << n;
        EXPECT_EQ(in.PointerHeld(), s.held) << "step " << n;
        EXPECT_EQ(in.PointerPosition(), s.position) << "step " << n;
        ++n;
    }

    // The first finger holds the pointer and drags it; a second finger does not.
    Feed fingers;
    EXPECT_TRUE(fingers.Run({Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)}).PointerHeld());
    // 0.6 x 540 = 324 and 0.5 x 960 = 480; the next check expects the same point because finger 6
    // must not move the pointer.
    EXPECT_EQ(fingers.Run({Finger(SDL_FINGERMOTION, 5, 0.6f, 0.5f)}).PointerPosition(), Vec2(324.0f, 480.0f));
    EXPECT_EQ(fingers.Run({Finger(SDL_FINGERDOWN, 6, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 6, 0.2f, 0.1f)})
                  .PointerPosition(),
              Vec2(324.0f, 480.0f));
    const Input& up = fingers.Run({Finger(SDL_FINGERUP, 6, 0.2f, 0.1f)});
    EXPECT_FALSE(up.PointerReleasedThisFrame()) << "only the pressing finger releases the pointer";
    EXPECT_TRUE(up.PointerHeld());
    // The lift carries its own position, and the pointer must take it: 0.7 x 540 = 378, not the
    // 324 of the last motion.
    const Input& lifted = fingers.Run({Finger(SDL_FINGERUP, 5, 0.7f, 0.5f)});
    EXPECT_TRUE(lifted.PointerReleasedThisFrame());
    EXPECT_FALSE(lifted.PointerHeld());
    EXPECT_EQ(lifted.PointerPosition(), Vec2(378.0f, 480.0f));
}

TEST(InputMapper, WheelNotchesAddUpWithinAFrameAndHonourFlippedDevices) {
    // Fills both the precise and the whole-number fields, as SDL does. The cast turns 0.5 into 0,
    // so a mapper reading only the whole numbers would miss a half notch.
    auto wheel = [](float x, float y, bool flipped) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = 0;
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        e.wheel.x = static_cast<Sint32>(x);
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    };
    Feed feed;
    // The notches are summed per axis: 0 + 0.5 across and 1 - 3 = -2 up.
    EXPECT_EQ(feed.Run({wheel(0.0f, 1.0f, false), wheel(0.5f, -3.0f, false)}).WheelDelta(),
              Vec2(0.5f, -2.0f));
    EXPECT_EQ(feed.Run({}).WheelDelta(), Vec2(0.0f)) << "a turn lasts one frame";
    // A flipped device reports the opposite sign, so +1 has to come out as -1.
    EXPECT_EQ(feed.Run({wheel(0.0f, 1.0f, true)}).WheelDelta(), Vec2(0.0f, -1.0f));
    SDL_Event fromTouch = wheel(0.0f, 1.0f, false);
    fromTouch.wheel.which = SDL_TOUCH_MOUSEID; // SDL's copy of a touch gesture
    EXPECT_EQ(feed.Run({fromTouch}).WheelDelta(), Vec2(0.0f));
}

TEST(InputMapper, SyntheticMouseFromTouchIsIgnored) {
    SdlInputMapper m;
    // A press by a finger can reach the mapper twice, as a finger event and as this mouse copy.
    // Counting both would give two touches for one contact.
    SDL_Event e = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
    e.button.which = SDL_TOUCH_MOUSEID;
    Frame f(m, {e});
    EXPECT_FALSE(f.input.PointerPressedThisFrame());
    EXPECT_EQ(f.input.TouchCount(), 0);
}

} // namespace

// The real window, drawn on a virtual X display (Xvfb) that the test starts for itself.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window_backend.h"
#include "engine/ui/presentation.h"
#include "tests/support/test_support.h"

using namespace engine;

// The X11, GL and D-Bus libraries behind SDL's video keep allocations for the life of the
// process; they are not ours to free, so the leak checker of sanitizer builds skips them.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libX11.so\nleak:libGLX\nleak:libGL.so\nleak:libEGL\nleak:libLLVM\n"
           "leak:libgallium\nleak:swrast_dri\nleak:libxcb\n";
}

namespace {

struct LeakCheckPause {
    LeakCheckPause() {
        if (__lsan_disable) __lsan_disable();
    }
    ~LeakCheckPause() {
        if (__lsan_enable) __lsan_enable();
    }
};

class PauseWatch : public ComponentT<PauseWatch> {
public:
    std::vector<bool> seen, focus;
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
};

}  // namespace

TEST(WindowUnderXvfb, ShowsTheSceneAndCapturesTheFrame) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const LeakCheckPause pause;  // see above: what video start-up keeps is not a leak of ours
    // Other programs may be starting X servers at the same moment; a lost race is retried.
    std::unique_ptr<testing_support::VirtualDisplay> xvfb;
    std::unique_ptr<WindowBackend> opened;
    for (int attempt = 0; attempt < 3 && !(opened && opened->ok()); ++attempt) {
        opened.reset();
        xvfb = std::make_unique<testing_support::VirtualDisplay>();
        if (xvfb->display().empty()) continue;
        setenv("DISPLAY", xvfb->display().c_str(), 1);
        opened = std::make_unique<WindowBackend>("Arcwyn test", 640, 360);
    }
    if (!xvfb || xvfb->display().empty()) GTEST_SKIP() << "Xvfb is not available";
    {
        testing_support::TestWorld world;
        ASSERT_TRUE(opened && opened->ok()) << (opened ? opened->error() : "no window");
        WindowBackend& window = *opened;
        EXPECT_EQ(window.width(), 640);
        window.SetCaptureFrames(true);
        Presentation presentation(world, &window);
        world.Build([&] {
            Camera::CreateMain(world)->backgroundColor = Color::Rgb(0, 0, 80);
            GameObject* box = world.CreateObject("Box");
            auto* sr = box->AddComponent<SpriteRenderer>();
            sr->sprite = Sprite::FromImage(Image2D(100, 100, Color::White()), 100);
            sr->color = {1, 1, 0, 1};
        });
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(window.PumpEvents(world));
            world.Step(1 / 60.0f);
        }
        Image2D frame;
        ASSERT_TRUE(window.ReadFrame(frame));
        ASSERT_EQ(frame.width(), 640);
        const Color centre = frame.GetPixel(320, 180);
        EXPECT_GT(centre.r, 0.9f);
        EXPECT_GT(centre.g, 0.9f);
        EXPECT_LT(centre.b, 0.1f);
        const Color corner = frame.GetPixel(5, 5);
        EXPECT_NEAR(corner.b, 80 / 255.0f, 0.02f);
        EXPECT_EQ(presentation.framesDrawn(), 5u);

        // Events from the system: going to the background pauses, the window losing the focus is
        // the player looking away (once per change), a touch is a touch only.
        auto* pauses = world.CreateObject("watch")->AddComponent<PauseWatch>();
        world.Step(1 / 60.0f);
        SDL_Event ev{};
        ev.type = SDL_APP_WILLENTERBACKGROUND;
        SDL_PushEvent(&ev);
        ev = {};
        ev.type = SDL_FINGERDOWN;
        ev.tfinger.fingerId = 77;
        ev.tfinger.x = 0.25f;
        ev.tfinger.y = 0.5f;
        SDL_PushEvent(&ev);
        ev = {};
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.which = SDL_TOUCH_MOUSEID;  // the same touch, as SDL's mouse emulation would send it
        ev.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&ev);
        ev = {};
        ev.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&ev);
        for (const Uint8 change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
            ev = {};
            ev.type = SDL_WINDOWEVENT;
            ev.window.event = change;
            ev.window.windowID = SDL_GetWindowID(window.sdlWindow());
            SDL_PushEvent(&ev);
        }
        EXPECT_TRUE(window.PumpEvents(world));
        world.Step(1 / 60.0f);
        EXPECT_EQ(pauses->seen, (std::vector<bool>{true, false}));
        EXPECT_EQ(pauses->focus, (std::vector<bool>{false, true}));
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position, (Vec2{160, 180}));
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
        // A resized window changes the screen size the game sees.
        SDL_SetWindowSize(window.sdlWindow(), 800, 450);
        for (int i = 0; i < 20 && window.width() != 800; ++i) {
            SDL_Delay(10);
            window.PumpEvents(world);
        }
        EXPECT_EQ(window.width(), 800);
        EXPECT_EQ(Screen::width(), 800);
        EXPECT_EQ(Screen::height(), 450);
        // F11 fills the (virtual) screen; the key itself is not game input.
        ev = {};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = SDLK_F11;
        SDL_PushEvent(&ev);
        for (int i = 0; i < 20 && window.width() != 1280; ++i) {
            window.PumpEvents(world);
            SDL_Delay(10);
        }
        world.Step(1 / 60.0f);
        EXPECT_TRUE(SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        EXPECT_EQ(window.width(), 1280);
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::F11));
        ev = {};
        ev.type = SDL_QUIT;
        SDL_PushEvent(&ev);
        EXPECT_FALSE(window.PumpEvents(world));
    }
    opened.reset();
    SDL_Quit();
}

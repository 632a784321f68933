#pragma once
// A fixture for tests that play a real scene: a world with every registered scene, a
// presentation layer for input and UI at 1280×720, and touches fed through the real input path.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/support/test_support.h"
#include "ui/tap_guard.h"

namespace testing_support {

// The same world as an object of its own, for a test that must end the world before it looks at
// what the world left (a recording written out at its end, then played again in a fresh process).
struct SceneWorld {
    TestWorld world;
    engine::Presentation presentation{world};
    SceneWorld() {
        engine::Screen::SetSize(1280, 720);
        engine::RegisterAllScenes(world);
    }
};

class SceneTest : public ::testing::Test {
protected:
    TestWorld world;
    engine::Presentation presentation{world};
    engine::LogCapture log;

    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        engine::RegisterAllScenes(world);
    }
    void TearDown() override { engine::Input::Reset(); }

    // One input event on the next frame, then that frame.
    void Touch(engine::InputEvent::Type type, engine::Vec2 at) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        engine::Input::Script().NextFrame().Push(e);
        world.Frames(1);
    }
    // Long enough for a panel that was just opened to grow in and take taps (its controls
    // ignore the first moment, Arcwyn::UI::TapGuard).
    void WaitForPanel() { world.Run(Arcwyn::UI::TapGuard::kSeconds + 0.1f); }
    // A tap in the middle of the named UI object.
    void Tap(const std::string& name) {
        const engine::Vec2 c = engine::ScreenRectOf(*world.Find(name)).center();
        Touch(engine::InputEvent::Type::TouchDown, c);
        Touch(engine::InputEvent::Type::TouchUp, c);
    }
    void TapCast() { Tap("CastButton"); }
    // Steps frames, with a little real time between them, until `done()` (an answer from the
    // network, which comes in its own time); false when it never came.
    template <class Done>
    bool FramesUntil(Done done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            world.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // The text of the named (active) UI object, or a marker when there is none.
    std::string TextOf(const std::string& name) const {
        const engine::GameObject* o = world.Find(name);
        const engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<missing " + name + ">";
    }
    // A "V" in the middle of the screen.
    void DrawV() {
        using T = engine::InputEvent::Type;
        Touch(T::TouchDown, {560, 520});
        for (int i = 1; i <= 10; ++i) Touch(T::TouchMove, {560.0f + 10 * i, 520.0f - 20 * i});
        for (int i = 1; i <= 10; ++i) Touch(T::TouchMove, {660.0f + 10 * i, 320.0f + 20 * i});
        Touch(T::TouchUp, {760, 520});
    }
};

}  // namespace testing_support

/*
 * Checks that a press on a 2D collider reaches OnClick on its object unless a UI element covers
 * the point, and that the platform flags and the URL opener of Application can be set. The click
 * test turns a world position into screen pixels, plays input there and counts the calls; the
 * other test changes state shared by the whole program and puts it back.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

class Clickable : public ComponentT<Clickable> {
public:
    int clicks = 0;
    void OnClick() override { ++clicks; }
};

}  // namespace

TEST(WorldClick, TapOnAColliderCallsOnClickUnlessUiIsInTheWay) {
    testing_support::TestWorld world;
    Presentation presentation{world};
    Screen::SetSize(1280, 720);
    Clickable* target = nullptr;
    GameObject* cover = nullptr;
    world.Build([&] {
        Camera::CreateMain(world);
        GameObject* box = world.CreateObject("Chest");
        box->transform().SetPosition({2, 0, 0});
        box->AddComponent<BoxCollider2D>()->size = {1, 1};
        target = box->AddComponent<Clickable>();
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        cover = world.CreateObject("Cover", &canvas->transform());
        cover->AddComponent<RectTransform>()->Stretch();
        cover->AddComponent<Image>();
        // Starts switched off so that the first press can reach the box; it is switched on later
        // to block the same point.
        cover->SetActive(false);
    });
    world.Step(1 / 60.0f);
    // Two world units right of the centre at 72 pixels each gives x = 784, the middle of the one
    // unit wide box.
    const Vec2 onBox{640 + 2 * 72, 360};
    Input::Script().TouchBegin(0, onBox);
    world.Step(1 / 60.0f);
    // Counted while the finger is still down: a world click comes with the press and does not wait
    // for the release.
    EXPECT_EQ(target->clicks, 1);
    Input::Script().TouchEnd(0, onBox).NextFrame().MouseDown(0, {100, 100}).NextFrame().MouseUp(0, {100, 100});
    // One frame each for lifting the finger, pressing the mouse and releasing it.
    world.Frames(3);
    EXPECT_EQ(target->clicks, 1);  // a miss
    cover->SetActive(true);
    Input::Script().MouseDown(0, onBox);
    world.Step(1 / 60.0f);
    EXPECT_EQ(target->clicks, 1);  // the UI took it
}

TEST(Application, PlatformFactsAndUrlOpenerAreSettable) {
    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::isEditor());
    Application::SetMobilePlatform(true);
    Application::SetEditor(true);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_TRUE(Application::isEditor());
    // The flags are static, so they are put back for tests that run later in the same process.
    Application::SetMobilePlatform(false);
    Application::SetEditor(false);
    std::string opened;
    Application::SetUrlOpener([&](const std::string& url) {
        opened = url;
        // Becomes the result of OpenURL.
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.arcwyn.game"));
    EXPECT_EQ(opened, "market://details?id=com.arcwyn.game");
    // The opener refers to the local string above, so it is removed before that string goes out of
    // scope.
    Application::SetUrlOpener(nullptr);
}

/*
 * Checks the camera's conversions between screen pixels and world points, the rays it casts
 * through the screen, and the bounds of a sprite. The fixture fixes the screen at 1280 by 720 and
 * places the main camera at (2, 1, -10), and the expected numbers in the camera tests follow from
 * those values. The sprite test needs only the world.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_api.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

struct CameraTest : ::testing::Test {
    testing_support::TestWorld world;
    Camera* cam = nullptr;
    void SetUp() override {
        Screen::SetSize(1280, 720);
        cam = Camera::CreateMain(world, {2, 1, -10});
    }
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

}  // namespace

TEST_F(CameraTest, ScreenCentreAndCornersMapToTheVisibleWorld) {
    EXPECT_EQ(Camera::main(), cam);
    // Half-height 5 over 360 pixels: 72 pixels per unit.
    ExpectNear(cam->ScreenToWorldPoint({640, 360, 10}), {2, 1, 0});
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {2 - 640.0f / 72, 1 - 5, 0});
    ExpectNear(cam->ScreenToWorldPoint({1280, 720, 10}), {2 + 640.0f / 72, 1 + 5, 0});
    for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{-3.5f, 2.25f, 4}, Vec3{9, -4, 1}})
        ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
    // Five units above the camera's centre is 5 * 72 = 360 pixels, which is the top edge at 720.
    ExpectNear(cam->WorldToScreenPoint({2, 6, 0}), {640, 720, 10});
}

TEST_F(CameraTest, ScreenRayMeetsTheDrawingPlane) {
    const Plane plane(Vec3{0, 0, -1}, Vec3{0, 0, 0});
    // 72 pixels right of the centre is one unit, so the ray meets the plane at x = 3.
    const Ray ray = cam->ScreenPointToRay({640 + 72, 360, 0});
    float enter = 0;
    ASSERT_TRUE(plane.Raycast(ray, enter));
    EXPECT_NEAR(enter, 10, 1e-3f);
    ExpectNear(ray.GetPoint(enter), {3, 1, 0});
    // Behind the ray and parallel to it: no hit.
    EXPECT_FALSE(Plane(Vec3{0, 0, 1}, Vec3{0, 0, -20}).Raycast(ray, enter));
    // A miss still writes enter; a negative value means that the plane lies behind the ray's
    // origin.
    EXPECT_LT(enter, 0);
    EXPECT_FALSE(Plane(Vec3{1, 0, 0}, Vec3{0, 0, 0}).Raycast(ray, enter));
}

TEST_F(CameraTest, SpriteBoundsFollowScaleAndPivot) {
    GameObject* obj = world.CreateObject("s");
    auto* sr = obj->AddComponent<SpriteRenderer>();
    // At 100 pixels per unit the image is 2 by 1 units.
    sr->sprite = Sprite::FromImage(Image2D(200, 100), 100);
    obj->transform().SetPosition({1, 2, 0});
    obj->transform().SetLocalScale({-2, 1, 1});  // flipped, twice as wide
    // The negative scale must not give a negative size: 2 * |-2| = 4. The box then spans x from -1
    // to 3, which is why 2.9 is inside and 3.1 is not.
    const Bounds b = sr->bounds();
    ExpectNear(b.center, {1, 2, 0});
    ExpectNear(b.size, {4, 1, 0});
    EXPECT_TRUE(b.Contains({2.9f, 2.4f, 0}));
    EXPECT_FALSE(b.Contains({3.1f, 2, 0}));
}

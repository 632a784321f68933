/*
 * Steps a small test world frame by frame and checks where a drifting cloud goes and that a tapped
 * gift vanishes. The fixture fixes the screen at 1280 by 720 and creates the main camera; the
 * cloud tests compare positions with that camera's screen edges. MakeCloud puts a fresh cloud into
 * the same world, and the tests then run frames to make it move.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/test_support.h"
#include "ui/cloud_behaviour.h"
#include "ui/gift_behaviour.h"

namespace {

using engine::Vec3;

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(1280, 720);
        world.Build([&] {
            camera = engine::Camera::CreateMain(world);
        });
    }

    // A cloud whose sprite is 2 world units wide (200 px at 100 px per unit).
    CloudBehaviour* MakeCloud(Vec3 at) {
        CloudBehaviour* cloud = nullptr;
        world.Build([&] {
            engine::GameObject* obj = world.CreateObject("Cloud");
            obj->transform().SetPosition(at);
            // Starts mirrored, so the facing check passes only if the cloud itself turns its x
            // scale to +1.
            obj->transform().SetLocalScale({-1, 1, 1});
            auto* sprite = obj->AddComponent<engine::SpriteRenderer>();
            sprite->sprite = engine::Sprite::FromImage(engine::Image2D(200, 100, engine::Color::White()));
            cloud = obj->AddComponent<CloudBehaviour>();
        });
        return cloud;
    }

    testing_support::TestWorld world;
    engine::Camera* camera = nullptr;
};

TEST_F(SceneryTest, CloudDriftsRightAtItsSpeedAndFacesRight) {
    CloudBehaviour* cloud = MakeCloud({0, 2, 0});
    EXPECT_FLOAT_EQ(cloud->halfWidth(), 1.0f);
    // The right screen edge: 1280 px at 72 px per unit (720 px show 10 units) from the centre.
    EXPECT_NEAR(cloud->rightEdge().x, 640.0f / 72.0f, 1e-4f);

    world.Run(1.0f, 0.02f);
    const engine::Transform& t = cloud->transform();
    // At about 1.55 units a second a 0.02 s step moves it 0.031, so the 0.02 tolerance catches
    // even one frame too many.
    EXPECT_NEAR(t.position().x, 1.55f, 0.02f);
    EXPECT_FLOAT_EQ(t.position().y, 2.0f);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.0f);
}

TEST_F(SceneryTest, CloudReentersAtTheLeftEdgeAtANewHeightEachPass) {
    engine::Random::Seed(42);
    CloudBehaviour* cloud = MakeCloud({0, 0, 0});
    const float exitX = cloud->rightEdge().x + cloud->halfWidth();
    const float leftEdge = camera->ScreenToWorldPoint({0, 0, 0}).x;

    std::set<float> heights;
    for (int pass = 0; pass < 6; ++pass) {
        // The exit is 640/72 + 1 = 9.89, where the whole sprite is past the right edge. A step of
        // about 0.031 from 0.001 short of it is sure to cross.
        cloud->transform().SetPosition({exitX - 0.001f, 0, 0});
        world.Frames(1, 0.02f);  // the step that crosses the exit places it at once
        const Vec3 p = cloud->transform().position();
        EXPECT_FLOAT_EQ(p.x, leftEdge);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
        // Screen y = 720 - halfS * g with g in 10..49 (halfS taken as pixels).
        const float screenY = camera->WorldToScreenPoint(p).y;
        EXPECT_GE(screenY, 720.0f - 49.0f - 1e-3f);
        EXPECT_LE(screenY, 720.0f - 10.0f + 1e-3f);
        heights.insert(screenY);
    }
    EXPECT_GT(heights.size(), 1u);

    // Short of the exit nothing jumps.
    cloud->transform().SetPosition({exitX - 0.5f, 1, 0});
    world.Frames(1, 0.02f);
    EXPECT_NEAR(cloud->transform().position().x, exitX - 0.5f + 0.031f, 1e-4f);
}

TEST_F(SceneryTest, GiftDisappearsWhenTapped) {
    GiftBehaviour* tapped = world.CreateObject("Gift")->AddComponent<GiftBehaviour>();
    world.CreateObject("Other gift")->AddComponent<GiftBehaviour>();
    world.Frames(1);
    tapped->OnClick();
    // The lookup comes a frame after the tap, so a removal that waits for the end of the frame
    // still counts.
    world.Frames(1);
    EXPECT_EQ(world.Find("Gift"), nullptr);
    EXPECT_NE(world.Find("Other gift"), nullptr);
}

}  // namespace

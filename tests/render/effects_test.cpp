/*
 * Runs trails, lines and particle systems without drawing and compares the points or particles
 * they report with values worked out from rates, distances and lifetimes. Apart from the line
 * test, each test puts one component on an object in its own TestWorld and sets its public fields
 * first. Time adds up through a test, so an extra step in the middle shifts the later
 * expectations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "tests/support/test_support.h"

using namespace engine;

TEST(TrailRenderer, FollowsItsObjectAndDropsOldPoints) {
    testing_support::TestWorld world;
    GameObject* obj = world.CreateObject("trail");
    auto* trail = obj->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    world.Step(1 / 60.0f);
    for (int i = 1; i <= 20; ++i) {
        obj->transform().SetPosition({0.2f * static_cast<float>(i), 0, 0});
        world.Step(1 / 60.0f);
    }
    // The first step lays a point at the origin, and each of the 20 moves of 0.2 exceeds the 0.1
    // spacing. They take 20/60 = 0.33 s, under the 0.5 s lifetime, so nothing has expired.
    EXPECT_EQ(trail->positionCount(), 21);
    EXPECT_FLOAT_EQ(trail->GetPosition(trail->positionCount() - 1).x, 4.0f);
    // Standing still: no new points, and after `time` every old one has gone but the head.
    world.Run(0.4f);
    EXPECT_LT(trail->positionCount(), 21);
    EXPECT_GT(trail->positionCount(), 1);
    world.Run(0.3f);
    EXPECT_EQ(trail->positionCount(), 1);
    // Small moves below the vertex distance add nothing.
    obj->transform().SetPosition({4.05f, 0, 0});
    world.Step(1 / 60.0f);
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(TrailRenderer, StopsInPausedTime) {
    testing_support::TestWorld world;
    GameObject* obj = world.CreateObject("trail");
    auto* trail = obj->AddComponent<TrailRenderer>();
    trail->time = 0.2f;
    world.Step(1 / 60.0f);
    obj->transform().SetPosition({1, 0, 0});
    world.Step(1 / 60.0f);
    world.time().timeScale = 0;
    // One second is five times the trail's lifetime, so the older point would go if ageing ignored
    // timeScale.
    world.Run(1.0f);
    EXPECT_EQ(trail->positionCount(), 2);  // a paused game keeps its trails
}

TEST(LineRenderer, PositionsGrowShrinkAndIgnoreBadIndices) {
    LineRenderer line;
    line.SetPositionCount(2);
    line.SetPosition(0, {1, 2, 0});
    line.SetPosition(1, {3, 4, 0});
    line.SetPosition(5, {9, 9, 9});
    line.SetPositionCount(3);
    EXPECT_EQ(line.positionCount(), 3);
    // Growing repeats the last point, and the write to index 5 left no trace.
    EXPECT_EQ(line.GetPosition(2), (Vec3{3, 4, 0}));
    line.SetPositionCount(1);
    EXPECT_EQ(line.GetPosition(0), (Vec3{1, 2, 0}));
    // Past the shortened end a read gives the zero vector, not the old {3, 4, 0}.
    EXPECT_EQ(line.GetPosition(1), Vec3{});
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);
}

TEST(ParticleSystem, EmitsAtItsRateAndBurstsThenStopsAfterDuration) {
    testing_support::TestWorld world;
    GameObject* obj = world.CreateObject("sparks");
    auto* ps = obj->AddComponent<ParticleSystem>();
    ps->main.duration = 1.0f;
    ps->main.loop = false;
    ps->main.startLifetime = 0.5f;
    ps->emission.rateOverTime = 20;
    ps->emission.bursts = {{0.5f, 30}};
    world.Step(1 / 60.0f);
    EXPECT_TRUE(ps->isPlaying());
    world.Run(0.45f, 0.01f);
    EXPECT_NEAR(ps->particleCount(), 9, 2);  // 20/s for 0.45 s, none died yet
    world.Run(0.1f, 0.01f);
    // At about 0.57 s the rate has given some 11 particles and the burst 30. The earliest have
    // already outlived their 0.5 s, hence a floor.
    EXPECT_GE(ps->particleCount(), 35);  // the burst came
    world.Run(0.6f, 0.01f);
    EXPECT_FALSE(ps->isPlaying());
    world.Run(0.6f, 0.01f);
    // Emission ends at 1 s and the last particles live 0.5 s more, so none is left at about 1.77
    // s.
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST(ParticleSystem, ParticlesFlyAlongUpWithinTheSpread) {
    testing_support::TestWorld world;
    GameObject* obj = world.CreateObject("jet");
    obj->transform().SetEulerAngles({0, 0, -90});  // up now points along +x
    ParticleSystem* ps = nullptr;
    world.Build([&] {
        ps = obj->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 10;
        ps->shape.angle = 10;
        ps->main.maxParticles = 50;
    });
    world.Step(1 / 60.0f);
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(80);
    EXPECT_EQ(ps->particleCount(), 50);  // capped
    ps->Simulate(0.1f);
    for (const Vec3 p : ps->ParticlePositions()) {
        // 10 units/s for 0.1 s is 1 unit. At the full 10 degrees, x is cos 10° = 0.985 and y is
        // sin 10° = 0.174, which sets both limits.
        EXPECT_NEAR(p.x, 1.0f, 0.02f);
        EXPECT_LE(std::fabs(p.y), 0.18f);
    }
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystem, LocalParticlesMoveWithTheirObjectWorldOnesStay) {
    testing_support::TestWorld world;
    GameObject* obj = world.CreateObject("fx");
    ParticleSystem* ps = nullptr;
    world.Build([&] {
        ps = obj->AddComponent<ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 0;
    });
    ps->Emit(1);
    obj->transform().SetPosition({5, 0, 0});
    EXPECT_EQ(ps->ParticlePositions().at(0), (Vec3{0, 0, 0}));
    ps->Clear();
    ps->main.worldSpace = false;
    ps->Emit(1);
    obj->transform().SetPosition({7, 1, 0});
    // Local particles are still reported in world coordinates: emitted at {5, 0, 0}, this one
    // follows its object.
    EXPECT_EQ(ps->ParticlePositions().at(0), (Vec3{7, 1, 0}));
}

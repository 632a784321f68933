// The weakness badges of the survival fight: each shows the shape of the quick spell that beats
// its enemy (or, with shape hints off, the damage type's icon), measures at least 7 mm on a
// 6-inch phone, and no two overlap however the enemies crowd.
#include <gtest/gtest.h>

#include <vector>

#include "characters/enemy/enemy.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/settings.h"
#include "modes/survival_motor.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"
#include "tests/support/scene_test.h"
#include "ui/gesture_sketch.h"
#include "ui/weakness_badge.h"

using namespace engine;
using Arcwyn::Characters::Enemy::Enemy;
using Arcwyn::Spells::DamageTypes;
using Arcwyn::UI::WeaknessBadge;

namespace {

constexpr float kMillimetresPerPixel = 62.5f / 720.0f;  // a 6-inch 20:9 phone held sideways

struct Badges : testing_support::SceneTest {
    void SetUp() override {
        SceneTest::SetUp();
        world.LoadSceneNow("survival");
        world.Frames(3);
    }
    // Enemies of the scene's own kinds at these x (on the ground), spawned by the survival driver.
    void Spawn(const std::vector<float>& xs) {
        SurvivalMotor& motor = *SurvivalMotor::Instance;
        motor.enabled = false;  // these enemies only
        for (size_t i = 0; i < xs.size(); ++i) {
            motor.SpawnEnemy();
            world.Frames(1);
        }
        std::vector<Enemy*> enemies = world.FindObjectsOfType<Enemy>();
        ASSERT_GE(enemies.size(), xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            Vec3 p = enemies[i]->transform().position();
            enemies[i]->transform().SetPosition({xs[i], p.y, p.z});
        }
        world.Frames(3);
    }
    std::vector<Rect> BadgeRects() const {
        std::vector<Rect> rects;
        const Camera* camera = Camera::main();
        for (const WeaknessBadge* badge : world.FindObjectsOfType<WeaknessBadge>()) {
            const auto* sprite = badge->gameObject().GetComponent<SpriteRenderer>();
            if (!sprite || !sprite->enabled) continue;
            const Bounds b = sprite->bounds();
            const Vec3 lo = camera->WorldToScreenPoint(b.min()), hi = camera->WorldToScreenPoint(b.max());
            rects.emplace_back(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
        }
        return rects;
    }
};

TEST_F(Badges, EveryDamageTypeHasTheShapeOfItsQuickestSpell) {
    const auto* db = Arcwyn::Spells::database::SpellDatabase::Instance();
    for (int t = 0; t < Arcwyn::Spells::kDamageTypeCount; ++t) {
        const auto type = static_cast<DamageTypes>(t);
        SCOPED_TRACE(Arcwyn::Spells::DamageTypeName(type));
        const auto* spell = db->FindQuickestSpellByDamageType(type);
        ASSERT_NE(spell, nullptr);
        EXPECT_FALSE(Arcwyn::UI::ShippedDrawing(spell->GestureName()).empty()) << spell->GestureName();
        EXPECT_NE(Arcwyn::UI::ShapeHintSprite(type), nullptr);
    }
}

TEST_F(Badges, AreSevenMillimetresAndNeverOverlapInACrowd) {
    // A tight line walking in, and a knot standing at the player.
    Spawn({-4.6f, -4.6f, -4.5f, -4.4f, -3.9f, -3.4f, -3.1f, -2.6f, -2.0f, -1.7f, 0.5f, 0.8f});
    for (int frame = 0; frame < 90; ++frame) {  // and as they walk on
        if (frame % 30 == 0) {
            const std::vector<Rect> rects = BadgeRects();
            ASSERT_EQ(rects.size(), 12u);
            for (size_t i = 0; i < rects.size(); ++i) {
                EXPECT_GE(std::min(rects[i].width, rects[i].height) * kMillimetresPerPixel, 7.0f);
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    const Rect both = rects[i].Intersect(rects[j]);
                    EXPECT_TRUE(both.width <= 0 || both.height <= 0) << "badges " << i << " and " << j << " at frame " << frame;
                }
            }
        }
        world.Frames(1);
    }
}

TEST_F(Badges, ShapeHintsOffShowTheIconsAndABadgeGoesWithItsEnemy) {
    Spawn({1.0f, 3.0f});
    auto shown = [&] {
        std::vector<SpritePtr> sprites;
        for (const WeaknessBadge* badge : world.FindObjectsOfType<WeaknessBadge>())
            sprites.push_back(badge->gameObject().GetComponent<SpriteRenderer>()->sprite);
        return sprites;
    };
    const auto badges = world.FindObjectsOfType<WeaknessBadge>();
    ASSERT_EQ(badges.size(), 2u);
    for (const WeaknessBadge* badge : badges)
        EXPECT_EQ(badge->gameObject().GetComponent<SpriteRenderer>()->sprite, Arcwyn::UI::ShapeHintSprite(badge->type));

    // Switched off in the pause panel's settings.
    Tap("PauseButton");
    WaitForPanel();
    Tap("Settings");
    WaitForPanel();
    Tap("Shape hints Value");
    Tap("Settings Back");
    WaitForPanel();
    Tap("Resume");
    world.Run(0.3f);
    for (const WeaknessBadge* badge : world.FindObjectsOfType<WeaknessBadge>())
        EXPECT_EQ(badge->gameObject().GetComponent<SpriteRenderer>()->sprite, badge->icon);
    EXPECT_FALSE(Arcwyn::Settings::kShapeHints.Get());

    Enemy* first = world.FindObjectsOfType<Enemy>().front();
    first->TakeDamage(1000);
    world.Frames(2);
    EXPECT_EQ(shown().size(), 1u) << "a dead enemy's badge goes at once";
}

}  // namespace

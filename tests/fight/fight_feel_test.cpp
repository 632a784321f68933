// The fight answers the player, played through the real input path: spells drawn with scripted
// touches and cast with the cast control. Damage numbers (larger and coloured on the weakness,
// smaller on a resisted type), flash and knock-back, the wind-up before each enemy strike, the
// death burst, the screen shake, and the boss's banner and bar. Every effect is short.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "modes/main.h"
#include "modes/survival_motor.h"
#include "scenes/survival_autoplay.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"
#include "tests/support/scene_test.h"
#include "ui/camera_shake.h"
#include "ui/element_colors.h"
#include "ui/enemy_feel.h"
#include "ui/floating_number.h"
#include "ui/hit_flash.h"

using namespace engine;
using Arcwyn::Characters::Enemy::Enemy;
using Arcwyn::Characters::Enemy::Hit;
using Arcwyn::Characters::Enemy::HitKind;
using Arcwyn::Spells::DamageTypes;

namespace {

// Starts each test in the survival scene with spawning under the test's control. The hits of all
// enemies brought in collect in one list in the order they land, so hits[0] and hits[1] belong to
// the first and second spell of a test.
struct FightFeel : testing_support::SceneTest {
    SurvivalMotor* motor = nullptr;
    std::vector<Hit> hits;

    void SetUp() override {
        SceneTest::SetUp();
        world.LoadSceneNow("survival");
        // Lets the scene's objects start before the motor is fetched and switched off.
        world.Frames(3);
        motor = SurvivalMotor::Instance.get();
        motor->enabled = false;  // only the enemies the test brings
    }
    // Spawns through the motor, which still answers direct calls while disabled. The newest enemy
    // is taken to be last in the search result. Only x is changed, so the height and depth chosen
    // by the spawn are kept.
    Enemy* Bring(float x, bool boss = false) {
        if (boss) motor->SpawnBoss();
        else motor->SpawnEnemy();
        world.Frames(2);
        Enemy* enemy = world.FindObjectsOfType<Enemy>().back();
        const Vec3 p = enemy->transform().position();
        enemy->transform().SetPosition({x, p.y, p.z});
        enemy->OnHit.Subscribe([this](const Hit& h) { hits.push_back(h); });
        return enemy;
    }
    // Draws the shipped shape of the spell with scripted touches and taps CAST.
    void CastSpellOf(const Arcwyn::Spells::BaseSpells& spell) {
        const Arcwyn::Gestures::GestureTemplate* shape = nullptr;
        for (const auto& t : Main::Instance->trainingSet)
            if (t.name() == spell.GestureName()) shape = &t;
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // without a cast and fails again while waiting for its hit.
        ASSERT_NE(shape, nullptr) << spell.GestureName();
        // A fixed seed gives the same drawing in every run.
        engine::Rng rng(3);
        // A shape may have several strokes. Each gets its own touch down and up, and CAST is
        // tapped after the last, so that they are judged as one drawing.
        for (const auto& stroke : autoplay::PlanDrawing(shape->points(), {640, 420}, 220, rng)) {
            Touch(InputEvent::Type::TouchDown, stroke.front());
            for (size_t i = 1; i < stroke.size(); ++i) Touch(InputEvent::Type::TouchMove, stroke[i]);
            Touch(InputEvent::Type::TouchUp, stroke.back());
        }
        TapCast();
    }
    // The result is dereferenced unchecked, so the database must hold a spell of the requested
    // type.
    const Arcwyn::Spells::BaseSpells& QuickestOf(DamageTypes type) const {
        return *Arcwyn::Spells::database::SpellDatabase::Instance()->FindQuickestSpellByDamageType(type);
    }
    // Here n is the total since the test began, not the number of new hits, so the second spell
    // waits for 2. It gives up after 240 frames, and the exact comparison also fails if more hits
    // than expected arrive.
    void RunUntilHits(size_t n) {
        for (int i = 0; i < 240 && hits.size() < n; ++i) world.Frames(1);
        ASSERT_EQ(hits.size(), n);
    }
    // The newest damage number on the HUD.
    const Text* LastNumber() const {
        const auto numbers = world.FindObjectsOfType<Arcwyn::UI::FloatingNumber>();
        return numbers.empty() ? nullptr : numbers.back()->gameObject().GetComponent<Text>();
    }
};

TEST_F(FightFeel, AWeaknessHitAnswersLargeAndColouredAResistedOneSmallAndGrey) {
    Enemy* enemy = Bring(-1.0f);
    // Enough health to outlive both spells, since the second hit has to land on the same enemy.
    enemy->SetHp(1000);
    const DamageTypes weak = enemy->GetWeakness();
    // Any type but the weakness will do: Fire normally, and Ice when the weakness is Fire itself.
    const DamageTypes other = weak == DamageTypes::Fire ? DamageTypes::Ice : DamageTypes::Fire;

    CastSpellOf(QuickestOf(weak));
    RunUntilHits(1);
    EXPECT_EQ(hits[0].kind, HitKind::Weakness);
    const Text* big = LastNumber();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->text, std::to_string(std::lround(hits[0].amount)));
    EXPECT_EQ(big->color.r, Arcwyn::UI::ElementColorsOf(weak).light.r);
    EXPECT_EQ(big->color.g, Arcwyn::UI::ElementColorsOf(weak).light.g);
    // Copied now, because this number may be gone from the HUD by the time the second one appears.
    const int bigSize = big->fontSize;
    EXPECT_GT(enemy->gameObject().GetComponent<Arcwyn::UI::HitFlash>()->strength(), 0.0f);
    // The push is spread over several frames, so it is measured a little after the hit rather than
    // at once.
    world.Frames(12);
    const float pushed = enemy->gameObject().GetComponent<Arcwyn::UI::EnemyFeel>()->knockedBack();
    EXPECT_GT(pushed, 0.2f);
    EXPECT_LT(pushed, 0.5f) << "a short knock-back";

    CastSpellOf(QuickestOf(other));
    RunUntilHits(2);
    EXPECT_EQ(hits[1].kind, HitKind::Resisted);
    const Text* small = LastNumber();
    ASSERT_NE(small, nullptr);
    EXPECT_LT(small->fontSize, bigSize);
    EXPECT_LT(small->color.r, 0.8f);  // grey
    EXPECT_GE(small->fontSize, 29) << "still 2.5 mm on a phone";

    world.Run(1.0f);
    EXPECT_TRUE(world.FindObjectsOfType<Arcwyn::UI::FloatingNumber>().empty()) << "numbers are gone within a second";
}

TEST_F(FightFeel, EachStrikeIsWoundUpVisiblyBeforeItLands) {
    auto* player = Arcwyn::Characters::Player::Instance.get();
    Enemy* enemy = Bring(player->transform().position().x + 0.8f);
    const auto* feel = enemy->gameObject().GetComponent<Arcwyn::UI::EnemyFeel>();
    const auto* sprite = enemy->gameObject().GetComponent<SpriteRenderer>();
    // Starting values that fail all three checks, so a blow without a wind-up seen on the frame
    // before cannot pass.
    float windUpBefore = 0, leanBefore = 0, redBefore = 1;
    int strikes = 0;
    float hp = player->hp;
    for (int frame = 0; frame < 300 && strikes < 2; ++frame) {
        world.Frames(1);
        // The loop detects a strike by the drop in health. Storing the new value afterwards makes
        // each blow count once.
        if (player->hp < hp) {
            // The frame before the blow landed the enemy was at the end of its wind-up.
            EXPECT_GT(windUpBefore, 0.8f);
            EXPECT_LT(leanBefore, -5.0f) << "leaning back";
            EXPECT_LT(redBefore, 0.6f) << "reddened";
            ++strikes;
            hp = player->hp;
        }
        // Read after the check, so on the next pass these hold the state one frame before the
        // blow. By the time the damage shows, the wind-up may already have been reset.
        windUpBefore = feel->windUp();
        leanBefore = enemy->transform().localEulerAngles().z;
        // Euler angles may be reported from 0 to 360, so a lean of 350 is turned into -10 before
        // it is compared with -5.
        if (leanBefore > 180) leanBefore -= 360;
        // Red tinting shows as a loss of green, so a lower value means a redder enemy.
        redBefore = sprite->color.g;
    }
    EXPECT_EQ(strikes, 2);
}

TEST_F(FightFeel, ADeathBurstsAndABlowOnThePlayerShakesTheScreenBriefly) {
    Enemy* enemy = Bring(-1.0f);
    // With one point of health left, the first hit is certain to kill.
    enemy->SetHp(1);
    CastSpellOf(QuickestOf(enemy->GetWeakness()));
    RunUntilHits(1);
    world.Frames(2);
    GameObject* burst = world.Find("Death Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_GT(burst->GetComponent<ParticleSystem>()->particleCount(), 10);
    world.Run(1.3f);
    EXPECT_EQ(world.Find("Death Burst"), nullptr);
    EXPECT_TRUE(world.FindObjectsOfType<Enemy>().empty());

    Camera* camera = Camera::main();
    // Taken before the blow. The exact comparison at the end catches a shake that leaves even a
    // small offset behind, which would add up over many blows.
    const Vec3 rest = camera->transform().position();
    Arcwyn::Characters::Player::Instance->TakeDamage(5);
    world.Frames(2);
    EXPECT_GT(camera->gameObject().GetComponent<Arcwyn::UI::CameraShake>()->amplitude(), 0.0f);
    EXPECT_NE(camera->transform().position(), rest);
    world.Run(0.4f);
    EXPECT_EQ(camera->transform().position(), rest) << "the view settles back exactly";
}

TEST_F(FightFeel, TheBossComesWithABannerItsOwnBarAndALargerBody) {
    // Kept alive beside the boss so that their sizes can be compared directly.
    Enemy* ordinary = Bring(3.0f);
    Enemy* boss = Bring(4.5f, true);
    world.Frames(2);
    ASSERT_TRUE(boss->Boss);
    EXPECT_GT(boss->transform().lossyScale().y, 1.2f * ordinary->transform().lossyScale().y);
    EXPECT_EQ(boss->transform().Find("Health Bar"), nullptr) << "its bar is on the HUD";
    GameObject* banner = world.Find("BossBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(world.Find("Boss Banner Name")->GetComponent<Text>()->text, "Demon Lord");
    GameObject* bar = world.Find("BossBar");
    ASSERT_NE(bar, nullptr);
    const Image* fill = world.Find("Boss Fill")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);

    // A drawing on the screen: the banner and the bar turn almost clear.
    Touch(InputEvent::Type::TouchDown, {600, 400});
    Touch(InputEvent::Type::TouchMove, {640, 420});
    world.Frames(1);
    EXPECT_LE(banner->GetComponent<CanvasGroup>()->alpha, 0.25f);
    EXPECT_LE(bar->GetComponent<CanvasGroup>()->alpha, 0.25f);
    Touch(InputEvent::Type::TouchUp, {640, 420});

    boss->TakeDamage(boss->Hp() / 2);
    world.Frames(1);
    // The bar shows the share of health left, so losing half takes it from 1 to about 0.5.
    EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.01f);
    world.Run(2.6f);
    EXPECT_EQ(world.Find("BossBanner"), nullptr) << "the banner goes after a moment";
    EXPECT_NE(world.Find("BossBar"), nullptr) << "the bar stays while the boss stands";
    // One more than the remaining health, so the blow is fatal whatever the halving left.
    boss->TakeDamage(boss->Hp() + 1);
    world.Frames(1);
    EXPECT_EQ(world.Find("BossBar"), nullptr);
}

}  // namespace

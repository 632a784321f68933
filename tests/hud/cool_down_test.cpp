#include "ui/cool_down.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/support/test_support.h"

namespace {

constexpr float kFrame = 0.02f;

class CoolDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Build([&] {
            engine::GameObject* hud = world.CreateObject("HUD");
            engine::GameObject* bar = world.CreateObject("Bar", &hud->transform());
            for (const char* name : {"A", "B", "C"}) buttons[std::string(name)[0] - 'A'] = MakeButton(name, bar);
            engine::GameObject* other = world.CreateObject("OtherRoot");
            outsider = MakeButton("D", other);
        });
        world.Run(1.0f, kFrame);  // start away from time 0
    }

    CoolDown* MakeButton(const char* name, engine::GameObject* parent) {
        engine::GameObject* button = world.CreateObject(name, &parent->transform());
        engine::GameObject* overlayObj = world.CreateObject(std::string(name) + " overlay", &button->transform());
        auto* overlay = overlayObj->AddComponent<engine::Image>();
        overlay->SetFillAmount(0);
        button->AddComponent<engine::Button>();
        auto* cooldown = button->AddComponent<CoolDown>();
        cooldown->overlay = overlay;
        return cooldown;
    }

    static float Fill(const CoolDown* c) { return c->overlay->fillAmount(); }

    testing_support::TestWorld world;
    CoolDown* buttons[3] = {};
    CoolDown* outsider = nullptr;
};

TEST_F(CoolDownTest, ClickGivesOwnAndSiblingOverlaysThatEmptyLinearly) {
    CoolDown* a = buttons[0];
    CoolDown* b = buttons[1];
    a->OnClick();
    world.Frames(1, kFrame);
    EXPECT_TRUE(a->IsCoolDown());
    EXPECT_TRUE(b->IsCoolDown());
    EXPECT_TRUE(buttons[2]->IsCoolDown());
    EXPECT_FALSE(outsider->IsCoolDown());  // another root is not told

    world.Run(0.75f - kFrame, kFrame);
    EXPECT_NEAR(Fill(a), 0.75f, 0.01f);
    EXPECT_NEAR(Fill(b), 0.5f, 0.01f);  // half of the 1.5-second global cooldown

    world.Run(0.75f, kFrame);
    EXPECT_NEAR(Fill(a), 0.5f, 0.01f);  // half full 1.5 s into 3.0 s
    EXPECT_FLOAT_EQ(Fill(b), 0.0f);
    EXPECT_FALSE(b->IsCoolDown());

    world.Run(1.5f + kFrame, kFrame);
    EXPECT_FLOAT_EQ(Fill(a), 0.0f);
    EXPECT_FALSE(a->IsCoolDown());
}

TEST_F(CoolDownTest, ButtonClickStartsTheCooldown) {
    buttons[2]->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
    world.Frames(1, kFrame);
    EXPECT_NEAR(Fill(buttons[2]), 1.0f - kFrame / 3.0f, 1e-3f);
    EXPECT_NEAR(Fill(buttons[0]), 1.0f - kFrame / 1.5f, 1e-3f);
}

TEST_F(CoolDownTest, ClickWhileCoolingChangesNothing) {
    CoolDown* a = buttons[0];
    CoolDown* b = buttons[1];
    a->OnClick();
    world.Run(1.0f, kFrame);
    const float aBefore = Fill(a);
    const float bBefore = Fill(b);
    a->OnClick();
    world.Frames(1, kFrame);
    EXPECT_LT(Fill(a), aBefore);  // still emptying along the first cooldown
    EXPECT_NEAR(Fill(b), bBefore - kFrame / 1.5f, 1e-3f);
}

TEST_F(CoolDownTest, RunningCooldownsAreNotTakenOver) {
    CoolDown* a = buttons[0];
    CoolDown* b = buttons[1];
    CoolDown* c = buttons[2];
    b->OnClick();  // B: own 3.0 s; A and C: 1.5 s global
    world.Run(0.5f, kFrame);
    const float bBefore = Fill(b);
    const float cBefore = Fill(c);
    // A is cooling from B's global cooldown, so its click is ignored: no broadcast either.
    a->OnClick();
    world.Frames(1, kFrame);
    EXPECT_NEAR(Fill(b), bBefore - kFrame / 3.0f, 1e-3f);
    EXPECT_NEAR(Fill(c), cBefore - kFrame / 1.5f, 1e-3f);

    // Once A is ready again its click leaves B (own cooldown) and a C that is ready apart.
    world.Run(1.0f, kFrame);
    ASSERT_FALSE(a->IsCoolDown());
    ASSERT_FALSE(c->IsCoolDown());
    const float bRunning = Fill(b);
    a->OnClick();
    world.Frames(1, kFrame);
    EXPECT_NEAR(Fill(b), bRunning - kFrame / 3.0f, 1e-3f);
    EXPECT_TRUE(c->IsCoolDown());
    EXPECT_NEAR(Fill(c), 1.0f - kFrame / 1.5f, 1e-3f);
}

TEST_F(CoolDownTest, ButtonWithoutOverlayStaysCoolingAfterItsFirstClick) {
    CoolDown* a = buttons[0];
    a->overlay = nullptr;
    a->OnClick();
    world.Run(5.0f, kFrame);
    EXPECT_TRUE(a->IsCoolDown());
    EXPECT_FALSE(buttons[1]->IsCoolDown());  // its 1.5 s global cooldown has run out
    a->OnClick();
    world.Frames(1, kFrame);
    EXPECT_FALSE(buttons[1]->IsCoolDown());  // the ignored click sent nothing
}

}  // namespace

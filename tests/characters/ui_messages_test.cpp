// HUD messages: timed texts clear 2 s after the first message of a burst; other texts keep
// theirs; the game-over buttons load their scenes.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "tests/support/test_support.h"
#include "ui/ui_messages.h"

namespace {

using Arcwyn::UI::UIMessages;

// The object names carry meaning: in these tests a message on "errortext" or "AIText" is timed,
// while "Banner" keeps its message. Text() dereferences what Find returns, so a test may read only
// names created in this constructor.
class HudMessages : public ::testing::Test {
protected:
    HudMessages() {
        for (const char* name : {"errortext", "AIText", "Banner"}) world_.CreateObject(name)->AddComponent<engine::Text>();
        messages_ = world_.CreateObject("UI")->AddComponent<UIMessages>();
    }
    std::string Text(const char* name) const { return world_.Find(name)->GetComponent<engine::Text>()->text; }
    void Run(float seconds) { world_.Run(seconds, 0.02f); }

    testing_support::TestWorld world_;
    UIMessages* messages_;
};

TEST_F(HudMessages, ACooldownMessageWithoutANameShowsEmptyBracesAndClears) {
    messages_->ErrorMessage("errortext", "this spell on cd", "");
    EXPECT_EQ(Text("errortext"), "this spell on cd{}");
    Run(1.96f);
    EXPECT_EQ(Text("errortext"), "this spell on cd{}");
    // The two runs add up to 2.02 s, so the checks sit on either side of the 2 s limit.
    Run(0.06f);
    EXPECT_EQ(Text("errortext"), "");
}

TEST_F(HudMessages, ABurstIsClearedTwoSecondsAfterItsFirstMessage) {
    messages_->ErrorMessage("errortext", "first", "A");
    Run(1.5f);
    messages_->ErrorMessage("errortext", "second", "B");
    // Now 2.06 s have passed since "first" but only 0.56 s since "second", so an empty text proves
    // that the later message did not restart the timer.
    Run(0.56f);
    EXPECT_EQ(Text("errortext"), "");
    EXPECT_FALSE(messages_->IsInvoking("SetEmptyMessage"));
    Run(2.0f);
    EXPECT_EQ(Text("errortext"), "");
}

TEST_F(HudMessages, OnlyTheLastTimedTextIsCleared) {
    messages_->ErrorMessage("AIText", "weak to", "Fire");
    messages_->ErrorMessage("errortext", "this spell on cd", "Bolt");
    messages_->ErrorMessage("Banner", "Level", "2");
    // LastUI holds a single name, so "errortext" replaced "AIText" as the one to clear, and the
    // untimed "Banner" did not replace it in turn.
    EXPECT_EQ(messages_->LastUI, "errortext");
    Run(2.1f);
    EXPECT_EQ(Text("errortext"), "");
    EXPECT_EQ(Text("AIText"), "weak to{Fire}");
    EXPECT_EQ(Text("Banner"), "Level{2}");  // untimed texts keep their message
}

TEST_F(HudMessages, AMissingTextObjectShowsNothingAndSchedulesNothing) {
    messages_->ErrorMessage("Nowhere", "lost", "x");
    EXPECT_FALSE(messages_->IsInvoking("SetEmptyMessage"));
    EXPECT_EQ(messages_->LastUI, "");
}

TEST_F(HudMessages, ButtonsLoadTheirScenes) {
    std::vector<std::string> built;
    world_.RegisterScene("survival", [&](engine::World&) { built.push_back("survival"); });
    world_.RegisterScene("Menu", [&](engine::World&) { built.push_back("Menu"); });
    messages_->Restart();
    world_.Step(0.02f);
    EXPECT_EQ(world_.sceneName(), "survival");
    // The messages_ pointer belongs to the scene that was just left, so the second button is
    // pressed on a component made in the new scene.
    world_.CreateObject("UI")->AddComponent<UIMessages>()->Menu();
    world_.Step(0.02f);
    EXPECT_EQ(built, (std::vector<std::string>{"survival", "Menu"}));
}

}  // namespace

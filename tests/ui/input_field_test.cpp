/*
 * Drives an input field the way a player would, with scripted touches, keys and text fed in one
 * frame at a time, and checks what it stores, shows and reports. The fixture builds a small canvas
 * with a box, its text and its placeholder, and notes both finished edits and requests for the
 * on-screen keyboard. Scripted input takes effect when the world is stepped, so a step comes
 * between each action and its check. The last test needs no world: it checks the UTF-8 helpers
 * directly.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

struct InputFieldTest : ::testing::Test {
    testing_support::TestWorld world;
    Presentation presentation{world};
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* placeholder = nullptr;
    std::vector<std::string> ended;
    // One entry per call of the text input listener, true for open and false for closed, so a test
    // can check the order as well as the count.
    std::vector<bool> keyboard;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        Input::SetTextInputListener([&](bool open) { keyboard.push_back(open); });
        world.Build([&] {
            GameObject* canvas = world.CreateObject("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* box = world.CreateObject("Name", &canvas->transform());
            box->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {400, 60});
            box->AddComponent<Image>();
            field = box->AddComponent<InputField>();
            GameObject* t = world.CreateObject("Text", &box->transform());
            shown = t->AddComponent<Text>();
            GameObject* p = world.CreateObject("Placeholder", &box->transform());
            placeholder = p->AddComponent<Text>();
            placeholder->text = "Enter name...";
            field->textComponent = shown;
            field->placeholder = placeholder;
            field->characterLimit = 5;
        });
        // Added after Build because `field` is assigned inside it.
        field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
        world.Step(1 / 60.0f);
    }
    // The listener is static state and captures this fixture, so it must be gone before the
    // fixture is destroyed.
    void TearDown() override { Input::SetTextInputListener(nullptr); }

    // Press and release each get their own step, so the field sees a touch that begins in one
    // frame and ends in a later one.
    void Tap(Vec2 at) {
        Input::Script().TouchBegin(0, at);
        world.Step(1 / 60.0f);
        Input::Script().TouchEnd(0, at);
        world.Step(1 / 60.0f);
    }
};

}  // namespace

TEST_F(InputFieldTest, TapFocusesTypingIsCutAtTheLimitAndReturnEnds) {
    EXPECT_FALSE(field->isFocused());
    Tap({640, 360});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(keyboard, (std::vector<bool>{true}));
    EXPECT_EQ(field->gameObject().GetComponent<Image>()->stateTint, field->focusedTint);
    // Three characters but four bytes, as ë takes two: a limit counted in bytes would leave room
    // for one more character, not two.
    Input::Script().Text("Zoë").NextFrame();
    world.Step(1 / 60.0f);
    Input::Script().Text("-ÅÄÖ");  // only two more characters fit
    world.Step(1 / 60.0f);
    EXPECT_EQ(field->text(), "Zoë-Å");
    EXPECT_EQ(shown->text, "Zoë-Å");
    EXPECT_FALSE(placeholder->enabled);
    Input::Script().KeyDown(KeyCode::Backspace);
    world.Step(1 / 60.0f);
    EXPECT_EQ(field->text(), "Zoë-");  // a whole two-byte character went
    Input::Script().Text("\b\b\t");   // the key held down: two repeats; a tab is no text
    world.Step(1 / 60.0f);
    EXPECT_EQ(field->text(), "Zo");
    // Back to four characters, one under the limit, so the edit ends with text that was typed,
    // cut, erased and typed again.
    Input::Script().Text("ë-");
    world.Step(1 / 60.0f);
    Input::Script().KeyUp(KeyCode::Backspace).KeyDown(KeyCode::Return);
    world.Step(1 / 60.0f);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoë-"}));
    EXPECT_EQ(field->gameObject().GetComponent<Image>()->stateTint, Color::White());
    EXPECT_EQ(keyboard, (std::vector<bool>{true, false}));
}

TEST_F(InputFieldTest, TapElsewhereEndsTheEditOnce) {
    Tap({640, 360});
    Input::Script().Text("ab");
    world.Step(1 / 60.0f);
    Tap({50, 50});
    // The first tap outside has already ended the edit; this one finds no focus and must not add a
    // second entry to `ended`.
    Tap({60, 60});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
    // Typing without focus goes nowhere.
    Input::Script().Text("zz");
    world.Step(1 / 60.0f);
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(InputFieldTest, SetTextKeepsTheLimitAndPlaceholderShowsWhenEmpty) {
    field->SetText("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
    field->SetText("");
    world.Step(1 / 60.0f);
    EXPECT_TRUE(placeholder->enabled);
    // Zero means no limit: all 300 characters stay.
    field->characterLimit = 0;
    field->SetText(std::string(300, 'x'));
    EXPECT_EQ(field->text().size(), 300u);
}

TEST(Utf8, CountsAndCutsWholeCharacters) {
    // These characters take 1, 2, 3 and 4 bytes, so ten bytes count as four.
    EXPECT_EQ(Utf8Length("añ€😀"), 4u);
    EXPECT_EQ(Utf8Prefix("añ€😀", 3), "añ€");
    EXPECT_EQ(Utf8Prefix("ab", 5), "ab");
    std::string s = "a😀";
    Utf8PopBack(s);
    EXPECT_EQ(s, "a");
    Utf8PopBack(s);
    // The string is already empty here, and popping again must leave it so.
    Utf8PopBack(s);
    EXPECT_EQ(s, "");
}

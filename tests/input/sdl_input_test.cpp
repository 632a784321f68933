/*
 * Feeds hand-built SDL events to SdlInput::Translate and checks the engine event that comes back,
 * or that none does. Finger ids are remembered inside the SdlInput object, so each test makes its
 * own and the order of calls within a test matters. Mouse positions arrive in window points and
 * finger positions as fractions of the drawable size; both must come out as pixels with y counted
 * from the bottom.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/sdl_input.h"

using namespace engine;

namespace {

const Vec2 kScale{2, 2};       // high-DPI: two pixels per window point
const Vec2 kSize{1280, 720};   // drawable pixels

SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(SdlInput, MouseFromTouchIsDroppedAndPositionsAreBottomLeftPixels) {
    SdlInput in;
    EXPECT_FALSE(in.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 10, 10), kScale, kSize));
    // The point (100, 60) doubles to pixel (200, 120) from the top, and the flip makes y 720 - 120
    // = 600.
    const auto click = in.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 60), kScale, kSize);
    ASSERT_TRUE(click);
    EXPECT_EQ(click->type, InputEvent::Type::MouseDown);
    EXPECT_EQ(click->id, 0);
    EXPECT_EQ(click->position, (Vec2{200, 720 - 120}));
}

TEST(SdlInput, FingersGetSmallIdsThatAreReused) {
    SdlInput in;
    const auto a = in.Translate(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), kScale, kSize);
    const auto b = in.Translate(Finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f), kScale, kSize);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->id, 0);
    EXPECT_EQ(b->id, 1);
    // 0.5 of 1280 is 640, and a quarter down from the top leaves 0.75 of 720, which is 540.
    EXPECT_EQ(a->position, (Vec2{640, 540}));
    EXPECT_EQ(b->position, (Vec2{0, 0}));
    const auto up = in.Translate(Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f), kScale, kSize);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->type, InputEvent::Type::TouchUp);
    EXPECT_EQ(up->id, 0);
    // A move of a finger we never saw go down is dropped; a new finger takes the free id.
    EXPECT_FALSE(in.Translate(Finger(SDL_FINGERMOTION, 7, 0.1f, 0.1f), kScale, kSize));
    // Finger 42 still holds id 1, so only the id 0 given up by finger 9001 can be handed out here.
    EXPECT_EQ(in.Translate(Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f), kScale, kSize)->id, 0);
}

TEST(SdlInput, KeysTextAndRepeats) {
    SdlInput in;
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    EXPECT_EQ(in.Translate(key, kScale, kSize)->key, KeyCode::LeftArrow);
    // The same key marked as a repeat yields no event at all, unlike Backspace below.
    key.key.repeat = 1;
    EXPECT_FALSE(in.Translate(key, kScale, kSize));
    key.key.keysym.sym = SDLK_BACKSPACE;  // a held Backspace repeats as typed "\b"
    EXPECT_EQ(in.Translate(key, kScale, kSize)->text, "\b");
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_q), KeyCode::Q);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_7), KeyCode::Alpha7);
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_AC_BACK), KeyCode::Escape);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "é");
    EXPECT_EQ(in.Translate(text, kScale, kSize)->text, "é");
}

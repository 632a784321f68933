// What the state digest covers: every change of the state that decides how a fight goes on
// changes it, and nothing else does. Replays, reports and the score verifier compare runs by it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/player.h"
#include "engine/core/random.h"
#include "engine/replay/world_digest.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "modes/main.h"
#include "scenes/survival_autoplay.h"
#include "spells/effects/cooldown.h"
#include "tests/fight/survival_fight.h"

namespace {

using namespace engine;
using Arcwyn::Characters::Player;
using Arcwyn::Spells::Effects::Cooldown;

class WorldDigestTest : public fight_testing::SurvivalFight {
protected:
    // A fight under way: a spell cast and cooling down, a few seconds in.
    void SetUp() override {
        SurvivalFight::SetUp();
        DrawV();
        TapCast();
        world.Run(1.0f);
        // The cooldown change below needs the component a cast leaves on the player, so a cast
        // that failed stops the test here.
        ASSERT_EQ(casts.size(), 1u);
    }

public:
    // Public because the changes reach these through a WorldDigestTest&. The test body is in a
    // derived class, and C++ does not let that use protected members through a reference to the
    // base.
    Player& player() { return *Player::Instance; }
    template <class T>
    T& First() {
        T* found = world.FindObjectOfType<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }
};

// One change of state, and how to take it back.
struct Change {
    const char* what;
    std::function<std::function<void()>(WorldDigestTest&)> make;  // makes it, answers the undo
};

TEST_F(WorldDigestTest, EveryChangeOfTheStateThatMattersChangesItAndUndoingItGivesItBack) {
    const std::string untouched = WorldDigest(world);
    // Taking the digest must not itself alter the state, for instance by drawing a random number;
    // otherwise the comparisons below would mean nothing.
    EXPECT_EQ(WorldDigest(world), untouched) << "an untouched world keeps its digest";

    // The undo holds the field by reference, so the field has to outlive it, and the amount by
    // value. It takes the amount off again instead of restoring a saved copy, so the amount must
    // be one the field gives back exactly.
    const auto tweak = [](auto& field, auto by) {
        field += by;
        return [&field, by] { field -= by; };
    };
    const std::vector<Change> changes = {
        {"a text", [](WorldDigestTest& t) {
             Text& text = t.First<Text>();
             std::string was = text.text;
             text.text += "!";
             return std::function<void()>([&text, was] { text.text = was; });
         }},
        {"a fill amount", [](WorldDigestTest& t) {
             Image& image = t.First<Image>();
             const float was = image.fillAmount();
             // The step goes towards the middle, so the amount stays between 0 and 1: a full image
             // goes to 0.75, an empty one to 0.25. A step outwards could be clamped and change
             // nothing.
             image.SetFillAmount(was > 0.5f ? was - 0.25f : was + 0.25f);
             return std::function<void()>([&image, was] { image.SetFillAmount(was); });
         }},
        {"a transform", [](WorldDigestTest& t) {
             Transform& at = t.player().transform();
             // The old position is kept whole, because adding and then subtracting a small float
             // need not give the same bits back.
             const Vec3 was = at.localPosition();
             at.SetLocalPosition(was + Vec3{0.001f, 0, 0});
             return std::function<void()>([&at, was] { at.SetLocalPosition(was); });
         }},
        {"a score", [tweak](WorldDigestTest& t) { return std::function<void()>(tweak(t.player().score, 1)); }},
        {"a health", [tweak](WorldDigestTest& t) { return std::function<void()>(tweak(t.player().hp, -1.0f)); }},
        {"a cooldown", [tweak](WorldDigestTest& t) {
             Cooldown* cooldown = t.player().gameObject().GetComponent<Cooldown>();
             EXPECT_NE(cooldown, nullptr) << "the cast left its cooldown";
             return std::function<void()>(tweak(cooldown->duration, -0.02f));
         }},
        {"the shared random stream", [](WorldDigestTest&) {
             const Random::State was = Random::Save();
             // The number drawn is of no interest; drawing it moves the stream, and with it the
             // results of later draws.
             Random::Range(0, 100);
             return std::function<void()>([was] { Random::Restore(was); });
         }},
        {"a fresh generator's stream", [](WorldDigestTest&) {
             // Merely taking a generator moves the state that Save covers, so the saved copy is
             // made first and the generator itself is dropped.
             const Random::State was = Random::Save();
             (void)ClockSeededGenerator();
             return std::function<void()>([was] { Random::Restore(was); });
         }},
        {"a component switched off", [](WorldDigestTest&) {
             Main& main = *Main::Instance;
             main.enabled = false;
             return std::function<void()>([&main] { main.enabled = true; });
         }},
        {"the drawing under way", [](WorldDigestTest&) {
             Main& main = *Main::Instance;
             // One more point in the unfinished drawing is enough; removing it from the end
             // restores the list.
             main.points.push_back({1, 2, 0});
             return std::function<void()>([&main] { main.points.pop_back(); });
         }},
    };
    // Each change is undone before the next is made, and no frame runs in between, so all are
    // measured against the same digest. The check after the undo also catches a change that would
    // leak into the next one.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::function<void()> undo = change.make(*this);
        EXPECT_NE(WorldDigest(world), untouched);
        undo();
        EXPECT_EQ(WorldDigest(world), untouched);
    }
}

// The autoplay bot plays instead of the player; a replay runs without it and must meet the
// same digests.
TEST_F(WorldDigestTest, TheBotThatPlaysInsteadOfThePlayerIsNoPartOfIt) {
    const std::string without = WorldDigest(world);
    // The bot is added to an object already in the scene, and no frame runs before the second
    // digest. What is tested is therefore its mere presence, not anything it does.
    world.Find("Run Report")->AddComponent<autoplay::Bot>();
    EXPECT_EQ(WorldDigest(world), without);
}

}  // namespace

// The player character: combo chains, health and its HUD, received spells, the cooldown
// message and icons, and the registered instance.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "spells/effects/buff_effect.h"
#include "spells/effects/cooldown.h"
#include "spells/effects/poison_effect.h"
#include "spells/projetile.h"
#include "spells/spell_upgrade.h"
#include "tests/characters/player_test_scene.h"
#include "ui/ui_messages.h"

namespace {

using namespace Arcwyn::Spells;
using Arcwyn::Characters::Player;

// Each test starts with a full set of spells and a player that has run one frame and cast nothing.
// Casting takes the name of a gesture, not of a spell: "V" casts Bolt, id 1.
class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        auto& db = scene_.catalogue.spells();
        bolt_ = scene_.Spell(db.attackSpells, 1, "Bolt", "V", 0.5f);
        bolt_->SetDmg(7);
        shard_ = scene_.Spell(db.attackSpells, 2, "Shard", "Caret", 0.5f);
        rock_ = scene_.Spell(db.attackSpells, 3, "Rock", "Line", 0.5f);
        haste_ = scene_.Spell(db.buffSpells, 4, "Haste", "Arrow", 10.0f);
        haste_->SetProjetileSpeed(2.0f);
        haste_->SetDuration(5.0f);
        warp_ = scene_.Spell(db.buffSpells, 5, "Warp", "Spiral", 1.0f);
        // This buff resets a cooldown: casting it frees the spell cast just before it.
        warp_->SetCdr(true);
        warp_->SetDuration(0.5f);
        mend_ = scene_.Spell(db.healSpells, 6, "Mend", "Heart", 1.0f);
        mend_->SetHealAmount(30);
        venom_ = scene_.Spell(db.dotSpells, 7, "Venom", "Zigzag", 1.0f);
        venom_->SetDmg(3);
        venom_->SetSec(2.5f);
        // Ids 12 and 23 let two different chains join to the same digits, which the joined text
        // test needs.
        scene_.Spell(db.attackSpells, 12, "Twelve", "Square", 0.5f);
        scene_.Spell(db.attackSpells, 23, "Twenty-three", "Star", 0.5f);
        // The player is made once the spells are in the catalogue, and the frame lets its set-up
        // run before a test begins.
        player_ = scene_.MakePlayer();
        scene_.Frames(1);
    }
    // Combos are tried in the order they are added, so with equal chains the first one added wins.
    void AddCombo(const std::string& name, std::vector<int32_t> chain, std::vector<int32_t> castList) {
        auto combo = std::make_unique<Combos::Combo>();
        combo->SetComboName(name);
        combo->SetComboChain(std::move(chain));
        combo->SetCastList(std::move(castList));
        scene_.catalogue.combos().combos.push_back(std::move(combo));
    }
    void ExpectIdleChain() const {
        EXPECT_EQ(player_->lastCastTime, 0.0f);
        // The counter rests at 1, not 0, and is also 1 after a single cast. Only the empty list
        // and the zero time tell an idle chain from one just begun.
        EXPECT_EQ(player_->successCast, 1);
        EXPECT_TRUE(player_->comboList.empty());
    }

    // The scene owns the world and the catalogue that the pointers below lead into, so they are
    // valid only as long as it lives.
    player_tests::PlayerScene scene_;
    Attack* bolt_;
    Attack* shard_;
    Attack* rock_;
    Buff* haste_;
    Buff* warp_;
    Heal* mend_;
    Dot* venom_;
    Player* player_;
};

TEST_F(PlayerTest, SetUpRegistersAndLinksTheCaster) {
    EXPECT_EQ(Player::Instance.get(), player_);
    EXPECT_EQ(player_->GetPlayerCaster()->parent.get(), player_);
    EXPECT_EQ(player_->hp, 100.0f);
    EXPECT_EQ(player_->projSpeed, 100.0f);
    EXPECT_EQ(player_->ProjMult(), 1.0f);
    EXPECT_EQ(player_->DmgMult(), 1.0f);
    EXPECT_NE(player_->message.get(), nullptr);

    // The second player stays alive while the first is destroyed, which shows that the place is
    // neither taken over nor handed on.
    Player* second = scene_.MakePlayer("Second");
    scene_.Frames(1);
    EXPECT_EQ(Player::Instance.get(), player_);  // the first live player keeps the place
    scene_.world.Destroy(&player_->gameObject());
    scene_.Frames(1);
    EXPECT_FALSE(Player::Instance);  // gone with its object
    EXPECT_TRUE(second->GetPlayerCaster() != nullptr);
}

TEST_F(PlayerTest, ThreeQuickCastsFireTheFirstMatchingComboOnce) {
    AddCombo("Triad", {1, 2, 3}, {1});
    // Same chain, but two casts in the list instead of one, so the number of shots tells which
    // combo fired.
    AddCombo("Shadow Triad", {1, 2, 3}, {1, 1});
    // A marker text, so that a first cast which wrote anything here would be noticed.
    scene_.world.Find("Combo")->GetComponent<engine::Text>()->text = "before";
    player_->Casting("V");
    EXPECT_EQ(scene_.TextOf("Combo"), "before");  // the first cast of a chain leaves it
    scene_.Run(0.5f);
    player_->Casting("Caret");
    EXPECT_EQ(scene_.TextOf("Combo"), "Combo++");
    EXPECT_EQ(player_->comboList, (std::vector<int32_t>{1, 2}));
    scene_.Run(0.5f);
    player_->Casting("Line");
    EXPECT_EQ(scene_.TextOf("Combo"), "Triad");
    ExpectIdleChain();
    EXPECT_EQ(scene_.LiveShots(), 3);
    // The combo's own shot comes after a delay: three shots right after the third cast, four once
    // this time has passed.
    scene_.Run(1.1f);
    EXPECT_EQ(scene_.LiveShots(), 4);  // one combo shot, from the first combo only
    // The further wait would bring out a late shot from the second combo.
    scene_.Run(2.0f);
    EXPECT_EQ(scene_.LiveShots(), 4);
}

TEST_F(PlayerTest, ChainsCompareAsJoinedText) {
    // The empty cast list adds no shots, so the text alone shows the match. Both chains join to
    // "1234"; putting a separator between the ids would end this match.
    AddCombo("Joined", {12, 3, 4}, {});
    player_->Casting("V");       // 1
    player_->Casting("Star");    // 23
    player_->Casting("Arrow");   // 4: "1" "23" "4" reads as "12" "3" "4"
    EXPECT_EQ(scene_.TextOf("Combo"), "Joined");
}

TEST_F(PlayerTest, QuickCastsMatchingNoComboEndAsCombo) {
    AddCombo("Triad", {1, 2, 3}, {1});
    // The chain's ids in reverse: "321" is not "123", so order counts. Three casts end the chain
    // even without a match.
    player_->Casting("Line");
    player_->Casting("Caret");
    player_->Casting("V");
    EXPECT_EQ(scene_.TextOf("Combo"), "Combo");
    ExpectIdleChain();
}

TEST_F(PlayerTest, ALapsedChainStartsAgainWithTheNewCast) {
    player_->Casting("V");
    // This pause is long enough for the chain to lapse, while the half seconds in the combo test
    // are not. The new cast counts as the first of its own chain, so the list holds 2 and not 1,
    // 2.
    scene_.Run(3.1f);
    player_->Casting("Caret");
    EXPECT_EQ(scene_.TextOf("Combo"), "Combo");
    EXPECT_EQ(player_->successCast, 1);
    EXPECT_EQ(player_->comboList, (std::vector<int32_t>{2}));
}

TEST_F(PlayerTest, FailedCastsChangeNothing) {
    player_->Casting("V");
    // No time passes between the casts, so a changed value below could only come from a refused
    // cast.
    const float since = player_->lastCastTime;
    player_->Casting("V");         // cooling down
    player_->Casting("No match");  // no such spell
    EXPECT_EQ(player_->comboList, (std::vector<int32_t>{1}));
    EXPECT_EQ(player_->successCast, 1);
    EXPECT_EQ(player_->lastCastTime, since);
    EXPECT_EQ(player_->lastSpell, bolt_);
}

TEST_F(PlayerTest, NoCastWhileDisabledOrOutOfHealth) {
    // Each reason is tried alone: first disabled with 50 health, then enabled with none.
    for (const bool disabled : {true, false}) {
        player_->SetDisabled(disabled);
        player_->hp = disabled ? 50.0f : 0.0f;
        // A new capture for each round, so it holds only that round's lines. An empty log shows
        // that the cast is turned away before anything is reported.
        engine::LogCapture log;
        player_->Casting("V");
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(scene_.LiveShots(), 0);
        EXPECT_TRUE(player_->comboList.empty());
    }
}

TEST_F(PlayerTest, ACooldownRefusalShowsTheMessageForTwoSeconds) {
    player_->Casting("V");
    player_->Casting("V");
    EXPECT_EQ(scene_.TextOf("errortext"), "this spell on cd{Bolt}");
    // 1.9 s and then 0.2 s more fall on either side of the two seconds. The message outlasts
    // Bolt's cooldown of 0.5 s.
    scene_.Run(1.9f);
    EXPECT_EQ(scene_.TextOf("errortext"), "this spell on cd{Bolt}");
    scene_.Run(0.2f);
    EXPECT_EQ(scene_.TextOf("errortext"), "");
}

TEST_F(PlayerTest, EveryHeldMultiShotCopyFires) {
    SpellUpgrade split;
    split.spellID = 1;
    split.isMultiShot = true;
    split.multiShotCount = 1;
    SpellUpgrade otherSpell = split;
    otherSpell.spellID = 2;
    player_->AddToUpgradesList(&split);
    // The same upgrade is added twice and both count: one plain shot and two extra make three. The
    // upgrade for spell 2 adds nothing to Bolt.
    player_->AddToUpgradesList(&split);
    player_->AddToUpgradesList(&otherSpell);
    player_->Casting("V");
    scene_.Run(0.5f);
    EXPECT_EQ(scene_.LiveShots(), 3);
}

TEST_F(PlayerTest, CastRelayRaisesOnCastWithTheSpellBeforeTheCastEnds) {
    std::vector<BaseSpells*> seen;
    std::vector<BaseSpells*> lastSpellAtEvent;
    player_->OnCast.Subscribe([&](BaseSpells* s) {
        seen.push_back(s);
        // The spell remembered at the moment of the event is still the previous one: none for the
        // first cast, Bolt for the second. Listeners may rely on that order.
        lastSpellAtEvent.push_back(player_->lastSpell);
    });
    player_->Casting("V");
    player_->Casting("Caret");
    EXPECT_EQ(seen, (std::vector<BaseSpells*>{bolt_, shard_}));
    EXPECT_EQ(lastSpellAtEvent, (std::vector<BaseSpells*>{nullptr, bolt_}));
    // Raised straight on the caster with a name no spell has: the relay still passes the event on,
    // with null, so listeners must be ready for it.
    player_->GetPlayerCaster()->OnCast.Raise("V", "Unknown");
    EXPECT_EQ(seen.back(), nullptr);
}

TEST_F(PlayerTest, DamageShowsItsNumberAndTheBarThenEndsTheGameOnce) {
    // Scored before the fatal hit, because the text at the end of the game is expected to carry
    // these points.
    player_->GiveScore(7);
    EXPECT_EQ(scene_.TextOf("Score"), "Score: 7");
    player_->TakeDamage(97);
    EXPECT_EQ(scene_.TextOf("Values"), "3 / 100 hp");
    // 3 of 100 health left fills 0.03 of the bar.
    EXPECT_NEAR(scene_.world.Find("Bar")->GetComponent<engine::Image>()->fillAmount(), 0.03f, 1e-6);
    engine::GameObject* number = scene_.world.Find("DamageNumber(Clone)");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->transform().parent()->gameObject().name, "Canvas");
    EXPECT_EQ(number->GetComponentInChildren<engine::Text>()->text, "97");
    scene_.Run(1.1f);
    EXPECT_EQ(scene_.world.Find("DamageNumber(Clone)"), nullptr);

    player_->TakeDamage(5);
    // Health is not held at zero: 3 - 5 gives -2, and the text shows it as it is, while the bar
    // stops at 0.
    EXPECT_EQ(player_->hp, -2.0f);
    EXPECT_EQ(scene_.TextOf("Values"), "-2 / 100 hp");
    EXPECT_EQ(scene_.world.Find("Bar")->GetComponent<engine::Image>()->fillAmount(), 0.0f);
    EXPECT_EQ(scene_.TextOf("Yourscore"), "Your score: 7");
    EXPECT_TRUE(player_->IsDead());
    EXPECT_EQ(scene_.gameOverShown, 1);

    // Once dead, neither another hit nor a direct Die may lower health or announce the end a
    // second time.
    player_->TakeDamage(5);
    player_->Die();
    EXPECT_EQ(player_->hp, -2.0f);
    EXPECT_EQ(scene_.gameOverShown, 1);
    player_->Casting("V");
    EXPECT_EQ(scene_.LiveShots(), 0);
}

TEST_F(PlayerTest, HealingStopsAtMaxHealth) {
    player_->TakeDamage(10);
    // 90 + 30 would be 120, so the cap at 100 is what is seen.
    player_->Casting("Heart");
    EXPECT_EQ(player_->hp, 100.0f);
    EXPECT_EQ(scene_.TextOf("Values"), "100 / 100 hp");
    EXPECT_EQ(scene_.LiveShots(), 1);  // the heal flies off all the same
}

TEST_F(PlayerTest, BuffsChangeTheNextCastsAndEndOnTime) {
    player_->Casting("Arrow");
    EXPECT_EQ(player_->ProjMult(), 2.0f);
    EXPECT_EQ(player_->gameObject().GetComponents<Effects::BuffEffect>().size(), 1u);
    player_->Casting("V");
    Projetile* last = nullptr;
    // The loop keeps the last object it gets, so the check relies on the newest shot coming last
    // in the search.
    for (Projetile* p : scene_.world.FindObjectsOfType<Projetile>()) last = p;
    ASSERT_NE(last, nullptr);
    // The base speed of 100 times the buff's 2.
    EXPECT_EQ(last->Speed, 200.0f);
    player_->NegateProj();
    // Past the buff's 5 s, and past Bolt's cooldown too, so the next cast is allowed. Speed is
    // then 100 times 1 with the sign turned.
    scene_.Run(5.1f);
    EXPECT_EQ(player_->ProjMult(), 1.0f);
    player_->Casting("V");
    for (Projetile* p : scene_.world.FindObjectsOfType<Projetile>()) last = p;
    EXPECT_EQ(last->Speed, -100.0f);
}

TEST_F(PlayerTest, CooldownResetEndsThePreviousSpellsCooldownAndIcon) {
    engine::GameObject* container = scene_.world.Find("mycdcontainer");
    player_->Casting("Spiral");  // nothing cast before: nothing to reset
    scene_.Frames(1);
    EXPECT_EQ(player_->gameObject().GetComponents<Effects::Cooldown>().size(), 1u);
    // Waits out Warp's own cooldown of 1 s, so that it can be cast again below.
    scene_.Run(1.1f);

    player_->Casting("V");
    // The order matters: Shard is cast last, so Warp frees Shard and leaves Bolt cooling.
    player_->Casting("Caret");
    scene_.Frames(1);
    ASSERT_EQ(container->transform().childCount(), 2);
    EXPECT_NE(container->transform().GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite, nullptr);
    player_->Casting("Spiral");  // resets Caret, the spell cast just before
    scene_.Frames(1);
    const Arcwyn::Characters::Cast* caster = player_->GetPlayerCaster();
    EXPECT_TRUE(caster->IsOnCd(bolt_));
    EXPECT_FALSE(caster->IsOnCd(shard_));
    EXPECT_EQ(container->transform().childCount(), 2);  // Bolt's and Warp's icons
    // Half a second on top of the frames already run ends Bolt's cooldown, while Warp's 1 s still
    // has time left.
    scene_.Run(0.5f);
    EXPECT_EQ(container->transform().childCount(), 1);  // Bolt's ended with its cd
}

TEST_F(PlayerTest, ADotThatHitsThePlayerPoisonsAndHurtsAtOnce) {
    player_->TakeSpell(venom_, {});
    // The hit itself takes 3 at once, and the ticks come on top: 100 - 3 - 9 = 88 at the end.
    EXPECT_EQ(player_->hp, 97.0f);
    EXPECT_EQ(player_->gameObject().GetComponents<Effects::PoisonEffect>().size(), 1u);
    scene_.Run(3.0f);
    EXPECT_EQ(player_->hp, 88.0f);  // three ticks of 3
}

TEST_F(PlayerTest, TakeSpellLogsAndIgnoresNothing) {
    engine::LogCapture log;
    player_->TakeSpell(nullptr, {});
    player_->TakeSpell(bolt_, {});
    // The line is logged before the null check takes effect, so both calls count, but only Bolt
    // takes its 7 health.
    EXPECT_EQ(log.Count("TakeSpell Player"), 2u);
    EXPECT_EQ(player_->hp, 93.0f);
}

}  // namespace

namespace {

TEST(PlayerSceneChange, ALoadTearsDownRunningEffectsAndForgetsThePlayer) {
    player_tests::PlayerScene scene;
    auto& db = scene.catalogue.spells();
    // The 5 s cooldowns and the 4 s poison are far longer than the two frames run before the load,
    // so they are still active when the scene goes.
    scene.Spell(db.attackSpells, 1, "Bolt", "V", 5.0f);
    scene.Spell(db.dotSpells, 2, "Venom", "Zigzag", 5.0f)->SetSec(4.0f);
    Player* player = scene.MakePlayer();
    scene.Frames(1);
    player->Casting("V");
    player->Casting("Zigzag");
    player->TakeSpell(db.dotSpells[0].get(), {});
    scene.Frames(2);
    // The title object proves that the new scene was built, and the absent icon container that the
    // old one was cleared.
    scene.world.RegisterScene("Menu", [](engine::World& w) { w.CreateObject("Title"); });
    ASSERT_TRUE(scene.world.LoadScene("Menu"));
    scene.Frames(2);
    EXPECT_FALSE(Player::Instance);
    EXPECT_NE(scene.world.Find("Title"), nullptr);
    EXPECT_EQ(scene.world.Find("mycdcontainer"), nullptr);
}

}  // namespace

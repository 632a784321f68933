// The journey's shop in its real scene, tapped through the real input path: a purchase with
// enough gold is kept across a restart, shows in the Character window and helps in the next
// journey fight (never in survival); one without enough gold is refused with a line saying so
// and changes nothing; the player file still reads in the BinaryFormatter peer.
#include <filesystem>
#include <fstream>

#include "characters/enemy/enemy.h"
#include "engine/ui/button.h"
#include "modes/journey/ingame_menu.h"
#include "modes/journey/journey_boons.h"
#include "modes/journey/shop.h"
#include "modes/journey/shop_catalogue.h"
#include "modes/talent_manager.h"
#include "services/player_data/purchases_file.h"
#include "services/player_data/purchases_handler.h"
#include "spells/database/spell_upgrade_database.h"
#include "tests/journey/formatter_peer.h"
#include "tests/journey/journey_fight_support.h"

using Arcwyn::Maps::ShopCatalogue;
using journey_testing::JourneyFight;
using journey_testing::Peer;
using journey_testing::Survive;

namespace {

// Fixture for tests that touch two files: the player record, which holds the gold, and the
// purchases file, which holds what is owned and any purchase still pending. The helpers write
// either file directly and read it back from disk, so the checks see what was saved and not what
// the scene has in memory. Files a test prepares must be written before the scene that reads them
// is loaded.
class Shop : public JourneyFight {
protected:
    // The base class finishes with the world first, and only then is the shop catalogue dropped,
    // so that the next test loads it anew.
    void TearDown() override {
        JourneyFight::TearDown();
        ShopCatalogue::Unload();
    }

    // Replaces the whole player record, not just its gold. The one finished level is there so that
    // a test can see a purchase leave the levels alone.
    static void GiveGold(int32_t money) {
        PlayerData record;
        record.money = money;
        record.levels = std::vector<LevelInfo>{{1, 3}};
        WriteRecord(record);
    }
    // The journey screen with its shop open, as a player opens it.
    void OpenShop() {
        world.LoadSceneNow("journey");
        world.Frames(2);
        Tap("ShopButton");
        world.Run(0.5f);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later checks would still run and fail too.
        ASSERT_TRUE(IsOpen("Shop"));
    }
    static std::string PurchasesBytes() {
        std::string bytes;
        // The result of the read is ignored, so a missing file is not told apart from an empty one
        // here; a test that cares asks the file system.
        engine::ReadFile(PurchasesHandler::FilePath(), bytes);
        return bytes;
    }
    static PurchaseRecord Purchases() {
        std::string error;
        const auto record = PurchasesFile::Decode(PurchasesBytes(), error);
        EXPECT_TRUE(record) << error;
        // A file that does not decode fails the test but still yields an empty record, so callers
        // can go on without dereferencing an empty optional.
        return record.value_or(PurchaseRecord{});
    }
    static void WritePurchases(const PurchaseRecord& record) {
        ASSERT_TRUE(engine::WriteFileAtomically(PurchasesHandler::FilePath(), PurchasesFile::Encode(record)));
    }
};

TEST_F(Shop, APurchaseIsKeptAcrossARestartAndHelpsTheNextJourneyFightOnly) {
    GiveGold(500);
    OpenShop();
    EXPECT_EQ(TextOf("Purse"), "Gold: 500");
    Tap("Buy stout_heart");
    world.Frames(1);
    EXPECT_EQ(TextOf("Shop Message"), "Bought Stout Heart for 100 gold.");
    EXPECT_EQ(TextOf("Purse"), "Gold: 400");
    // The label is a text on a child of the button, while interactable belongs to the button
    // itself, hence the two different lookups.
    EXPECT_EQ(world.Find("Buy stout_heart")->GetComponentInChildren<engine::Text>()->text, "Owned");
    EXPECT_FALSE(world.Find("Buy stout_heart")->GetComponent<engine::Button>()->interactable);
    // Tapping what is owned buys nothing more.
    Tap("Buy stout_heart");
    EXPECT_EQ(TextOf("Purse"), "Gold: 400");

    // A new run on the same data folder: the purchase and the gold it cost are kept.
    EXPECT_EQ(Purchases().owned, (std::vector<std::string>{"stout_heart"}));
    // With nothing pending, the purchase went through to its end: the item is recorded as owned
    // and 500 - 100 = 400 gold is saved.
    EXPECT_FALSE(Purchases().pending);
    EXPECT_EQ(Record().money, 400);
    EXPECT_EQ(Record().levels, (std::vector<LevelInfo>{{1, 3}}));
    const std::string data = world.dataDir;
    {
        // The second world lives only inside this block, so it is gone before the first world is
        // used again.
        journey_testing::NewRun run(data, "journey");
        testing_support::TestWorld& restarted = run.world;
        restarted.FindObjectOfType<IngameMenu>()->Character();
        restarted.Run(0.5f);
        auto text = [&](const char* name) { return restarted.FindIncludingInactive(name)->GetComponent<engine::Text>()->text; };
        EXPECT_EQ(text("Record Gold"), "Gold: 400");
        EXPECT_EQ(text("Record Bought"), "Bought: Stout Heart");
        EXPECT_EQ(text("Record Boons"), "In journey fights: +25 health");
    }
    // NewRun set the engine's data folder for itself. Setting it again makes the fight below read
    // the purchase saved above.
    engine::SetDataFolder(data);

    // The next journey fight starts with the extra health, shown on the HUD.
    UseMaps({Survive(60)});
    Fight(1);
    // 100 health of the player's own plus 25 from Stout Heart. Current health rises with the
    // maximum, so the fight does not start with a wounded player.
    EXPECT_EQ(player->maxHp, 125.0f);
    EXPECT_EQ(player->hp, 125.0f);
    EXPECT_EQ(TextOf("Values"), "125 / 125 hp");
    EXPECT_TRUE(log.Contains("journey fight: the shop's Stout Heart go with the player (+25 health)"));

    // Survival's runs start equal.
    world.LoadSceneNow("survival");
    world.Frames(3);
    EXPECT_EQ(Arcwyn::Characters::Player::Instance->maxHp, 100.0f);
    // The survival scene has no component that applies the boons, so the saved purchase cannot
    // reach the player there.
    EXPECT_EQ(world.FindObjectOfType<JourneyBoons>(), nullptr);
}

TEST_F(Shop, APurchaseWithoutEnoughGoldIsRefusedWithALineAndChangesNothing) {
    // 150 lies between the two prices used here: too little for the feather at 200, enough for the
    // heart at 100, which leaves 50.
    GiveGold(150);
    const std::string record = FileBytes();
    OpenShop();
    Tap("Buy phoenix_feather");
    world.Frames(1);
    EXPECT_EQ(TextOf("Shop Message"), "Not enough gold: Phoenix Feather costs 200 and you have 150.");
    EXPECT_EQ(TextOf("Purse"), "Gold: 150");
    EXPECT_EQ(FileBytes(), record);
    // The refusal comes before anything is written: the player file keeps its bytes and no
    // purchases file is created, not even one with a pending entry.
    EXPECT_FALSE(std::filesystem::exists(PurchasesHandler::FilePath()));
    // What the gold does reach is sold as ever.
    Tap("Buy stout_heart");
    EXPECT_EQ(TextOf("Shop Message"), "Bought Stout Heart for 100 gold.");
    EXPECT_EQ(Record().money, 50);
}

TEST_F(Shop, ThePlayerFileStillReadsInTheFormatterAfterAPurchase) {
    // A successful write answers with nothing, while a failure gives a text starting with "exit".
    // The ASSERT stops here because the rest needs this file: level 3, 400 gold and two finished
    // levels.
    ASSERT_EQ(Peer("write " + CharacterDataHandler::FilePath() + " 3 400 1:3 2:2"), "");
    OpenShop();
    Tap("Buy sharpened_bolts");
    EXPECT_EQ(TextOf("Shop Message"), "Bought Sharpened Bolts for 250 gold.");
    // 400 - 250 = 150. The current level and both star entries must come back as the peer wrote
    // them.
    EXPECT_EQ(Peer("read " + CharacterDataHandler::FilePath()), "currentLevel=3 money=150 levels=1:3,2:2");
}

// Everything bought: each item's help is there as the fight starts, the talent point opens the
// talent panel at once, and a fall is turned once.
TEST_F(Shop, TheWholeShopGoesIntoAJourneyFight) {
    PurchaseRecord all;
    // Takes the ids from the catalogue itself, so an item added to the shop joins this test and
    // may change the totals expected below.
    for (const auto& item : ShopCatalogue::Instance()->items) all.owned.push_back(item->id);
    WritePurchases(all);
    UseMaps({Survive(60)});
    Fight(1);
    EXPECT_EQ(player->maxHp, 175.0f);
    EXPECT_EQ(player->hp, 175.0f);
    std::vector<std::string> held;
    for (const SpellUpgrade* u : player->GetUpgradesList()) held.push_back(u->name);
    // The order counts as well as the names, since whole lists are compared.
    EXPECT_EQ(held, (std::vector<std::string>{"Hotter Flames", "Sharper Shards", "Heavy Knuckles", "Biting Wind",
                                              "Potent Venom", "Splitting Fire"}));
    // The unspent talent point holds the enemies from the start, before the panel has finished
    // opening.
    EXPECT_TRUE(SurvivalMotor::Instance->AIPause());
    world.Run(0.5f);
    EXPECT_TRUE(IsOpen("UpgradeUI"));
    EXPECT_EQ(TalentManager::Instance->spendablePoints, 1);
    Tap("Choose1");
    world.Run(0.5f);
    EXPECT_FALSE(IsOpen("UpgradeUI"));
    // The six bought upgrades plus the one just chosen.
    EXPECT_EQ(player->GetUpgradesList().size(), 7u);

    // 500 is far more than the 175 health, so without the second chance this hit would kill. The
    // player is left with 50 instead, and the next hit of 60 exceeds that and kills, which shows
    // the chance is used up.
    player->TakeDamage(500);
    EXPECT_FALSE(player->IsDead());
    EXPECT_EQ(player->hp, 50.0f);
    EXPECT_EQ(TextOf("AIText"), "Second chance!");
    player->TakeDamage(60);
    EXPECT_TRUE(player->IsDead());
    world.Run(0.5f);
    EXPECT_TRUE(IsOpen("GameOver"));
}

// A crash between the purchase's two writes leaves it pending: the next load settles it by the
// gold the player file holds, to bought-and-paid or to neither.
TEST_F(Shop, APendingPurchaseIsSettledByThePlayersGold) {
    struct Case {
        int32_t money;
        bool owned;
    };
    // The pending entry says 400 gold before and a price of 180. A purse of 220 means the price
    // was paid, so the item is owned; 400 means it was not. 50 fits neither amount and counts as
    // not bought.
    for (const Case c : {Case{400 - 180, true}, Case{400, false}, Case{50, false}}) {
        GiveGold(c.money);
        PurchaseRecord pending;
        pending.owned = {"stout_heart"};
        pending.pending = PurchaseRecord::Pending{"scholars_tome", 400, 180};
        WritePurchases(pending);
        // Loading the scene is what settles the entry, so both files have to be in place by now.
        world.LoadSceneNow("journey");
        world.Frames(2);
        const PurchaseRecord settled = Purchases();
        EXPECT_FALSE(settled.pending) << c.money;
        EXPECT_EQ(settled.Owns("scholars_tome"), c.owned) << c.money;
        EXPECT_TRUE(settled.Owns("stout_heart"));
        // Settling changes only the purchases file; the gold stays as it was found and is neither
        // charged nor refunded.
        EXPECT_EQ(Record().money, c.money);
        EXPECT_TRUE(log.Contains(std::string("A purchase of scholars_tome left pending is settled: ") +
                                 (c.owned ? "bought" : "not bought")));
    }
}

TEST_F(Shop, APlayerFileThatCannotBeWrittenLosesNeitherGoldNorThePurchase) {
    GiveGold(300);
    OpenShop();
    // The player file cannot be replaced while the shop is open: a folder with something in it
    // stands in its place.
    const std::string path = CharacterDataHandler::FilePath();
    std::filesystem::rename(path, path + ".kept");
    // The folder has to have something in it: an empty directory can be easier to replace or
    // remove, while a file cannot be renamed over a filled one.
    std::filesystem::create_directories(path + "/in the way");
    Tap("Buy stout_heart");
    EXPECT_EQ(TextOf("Shop Message"), "Could not save the purchase; no gold was spent.");
    EXPECT_EQ(TextOf("Purse"), "Gold: 300");
    // The folder must go before the real file can take its name back.
    std::filesystem::remove_all(path);
    std::filesystem::rename(path + ".kept", path);
    EXPECT_EQ(Record().money, 300);
    EXPECT_FALSE(Purchases().Owns("stout_heart"));
    // The failed save also takes back the pending entry, so a later load has nothing left to
    // settle.
    EXPECT_FALSE(Purchases().pending);
}

TEST_F(Shop, ADamagedOrOversizedPurchasesFileIsKeptAsideAndNothingCounts) {
    const std::string path = PurchasesHandler::FilePath();
    // One case for each kind of refusal: text that is not JSON, an unknown version, an id with
    // capitals and a space, and a file one byte over the size limit.
    const std::string cases[] = {"{not json", R"({"version": 2, "owned": []})", R"({"version": 1, "owned": ["Bad Id"]})",
                                 std::string(PurchasesFile::kMaxFileBytes + 1, ' ')};
    for (const std::string& bytes : cases) {
        // Clears the copy set aside in the round before, so that the comparison below can only see
        // this round's bytes.
        std::filesystem::remove_all(path + ".damaged");
        { std::ofstream(path) << bytes; }
        world.LoadSceneNow("journey");
        world.Frames(2);
        EXPECT_FALSE(std::filesystem::exists(path)) << bytes.substr(0, 40);
        std::string aside;
        engine::ReadFile(path + ".damaged", aside);
        // The bytes are kept unchanged, even those of the oversized file.
        EXPECT_EQ(aside, bytes);
        EXPECT_TRUE(world.FindObjectOfType<PurchasesHandler>()->Purchases()->owned.empty());
    }
}

TEST(PurchasesFile, KeepsItsLimitsAndReadsWhatItWrites) {
    PurchaseRecord record;
    // The second id stands for an item the shop does not sell. It must survive the round trip, so
    // decoding checks the form of an id and not whether the catalogue knows it.
    record.owned = {"stout_heart", "an_item_of_a_later_version"};
    record.pending = PurchaseRecord::Pending{"giants_heart", 900, 360};
    std::string error;
    EXPECT_EQ(PurchasesFile::Decode(PurchasesFile::Encode(record), error), record) << error;

    const auto read = PurchasesFile::Decode(R"({"version": 1, "owned": ["a", "b", "a"]})", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->owned, (std::vector<std::string>{"a", "b"}));  // a repeat is read once

    std::string many = R"({"version": 1, "owned": [)";
    // The <= is deliberate: it writes ids i0 to i256, which is 257 of them and one more than the
    // limit of 256. Only the first goes without a leading comma.
    for (size_t i = 0; i <= PurchasesFile::kMaxOwned; ++i) many += (i ? ",\"i" : "\"i") + std::to_string(i) + "\"";
    const std::pair<std::string, const char*> refused[] = {
        {many + "]}", "more than 256 items owned"},
        {R"({"version": 1, "owned": [")" + std::string(65, 'a') + "\"]}", "is not an item id"},
        {R"({"version": 1, "owned": [], "pending": {"item": "a", "goldBefore": -1, "price": 5}})", "goldBefore is out of range"},
        {R"({"version": 1, "owned": [], "pending": {"item": "a", "goldBefore": 9, "price": 2.5}})", "price is not a whole number"},
        {R"({"owned": []})", "not version 1"},
        {R"({"version": 1, "owned": {}})", "owned is not a list"},
    };
    for (const auto& [text, says] : refused) {
        EXPECT_FALSE(PurchasesFile::Decode(text, error)) << text.substr(0, 60);
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

TEST(ShopCatalogueData, TheShippedShopSellsWhatTheGameHas) {
    const ShopCatalogue* shop = ShopCatalogue::Instance();
    ASSERT_NE(shop, nullptr);
    EXPECT_GE(shop->items.size(), 4u);
    // Builds a record owning every item and adds up its boons, so the checks hold for the shop as
    // a whole, whichever item gives what.
    const Arcwyn::Maps::Boons all = [&] {
        PurchaseRecord every;
        for (const auto& item : shop->items) every.owned.push_back(item->id);
        return Arcwyn::Maps::BoonsOf(every, *shop);
    }();
    EXPECT_GT(all.health, 0);
    EXPECT_GT(all.talentPoints, 0);
    EXPECT_GT(all.secondChances, 0);
    // Items refer to upgrades by name only, so a renamed upgrade would leave an item pointing at
    // nothing; this lookup catches that.
    for (const std::string& name : all.upgrades) EXPECT_NE(SpellUpgradeDatabase::Instance()->FindByName(name), nullptr) << name;
    // This test has no fixture to unload the catalogue for it.
    ShopCatalogue::Unload();
}

TEST(ShopCatalogueData, RefusesAnItemThatIsNotOneNamingIt) {
    // Several values sit just past their limit, such as price 0 where 1 is the least and 11 talent
    // points where 10 is the most. Each text is matched as a part of the error.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"items": [{"id": "Big Heart", "name": "A", "price": 5, "health": 5}]})", "an id is 1 to 64"},
        {R"({"items": [{"id": "a", "name": "A", "price": 0, "health": 5}]})", "shop item \"a\": price 0 is not 1 to 1000000"},
        {R"({"items": [{"id": "a", "name": "A", "price": 5}]})", "shop item \"a\": it does nothing"},
        {R"({"items": [{"id": "a", "name": "A", "price": 5, "health": -5}]})", "health -5 is not 0 to 1000"},
        {R"({"items": [{"id": "a", "name": "A", "price": 5, "talentPoints": 11}]})", "talentPoints 11 is not 0 to 10"},
        {R"({"items": [{"id": "a", "name": "A", "price": 5, "health": 1}, {"id": "a", "name": "B", "price": 5, "health": 1}]})",
         "shop item \"a\" is listed twice"},
    };
    for (const auto& [text, says] : cases) {
        std::string error;
        EXPECT_EQ(ShopCatalogue::FromJson(text, &error), nullptr) << text;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

}  // namespace

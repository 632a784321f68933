#pragma once
// The journey fight in its real scene, with a map catalogue the test chooses and the player
// record in the world's data folder: fight a level, defeat enemies, read the record back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/platform/data_folder.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/journey/level_choice.h"
#include "modes/journey/level_goal.h"
#include "modes/journey/map_database.h"
#include "modes/survival_motor.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/player_data_file.h"
#include "tests/support/scene_test.h"

namespace journey_testing {

using Arcwyn::Maps::Map;
using Arcwyn::Maps::MapType;

inline Map Survive(float seconds) {
    Map m;
    m.mapType = MapType::Survival;
    m.survivalTime = seconds;
    return m;
}
inline Map Defeat(int enemies) {
    Map m;
    m.mapType = MapType::ZombiAmount;
    m.zombiAmount = enemies;
    return m;
}

// A new run of the game: a world of its own on the data folder a run before played in (nothing
// else shared), with `scene` loaded.
struct NewRun {
    NewRun(const std::string& dataDir, const std::string& scene) {
        engine::SetDataFolder(dataDir);
        engine::RegisterAllScenes(world);
        world.LoadSceneNow(scene);
        world.Frames(2);
    }
    testing_support::TestWorld world;
};

class JourneyFight : public testing_support::SceneTest {
protected:
    LevelGoal* goal = nullptr;
    Arcwyn::Characters::Player* player = nullptr;

    void TearDown() override {
        SceneTest::TearDown();
        Arcwyn::Maps::Database::MapDatabase::Unload();  // the next user reads the shipped catalogue again
    }

    // Replaces the catalogue's maps; level n is the n-th.
    static void UseMaps(const std::vector<Map>& maps) {
        auto& list = Arcwyn::Maps::Database::MapDatabase::Instance()->maps;
        list.clear();
        for (size_t i = 0; i < maps.size(); ++i) {
            list.push_back(std::make_unique<Map>(maps[i]));
            list.back()->name = "Map " + std::to_string(i + 1);
            list.back()->level = static_cast<int32_t>(i + 1);
        }
    }

    // Chooses the level as the level select does and loads its fight.
    void Fight(int level) {
        Arcwyn::Maps::ChooseLevel(level);
        world.LoadSceneNow(Arcwyn::Maps::kFightScene);
        world.Frames(2);
        Found();
    }
    // The goal and the player of the fight now loaded.
    void Found() {
        goal = world.FindObjectOfType<LevelGoal>();
        player = Arcwyn::Characters::Player::Instance.get();
        ASSERT_NE(goal, nullptr);
        ASSERT_NE(player, nullptr);
    }
    // Steps frames until the fight is won, for at most `seconds`.
    void FightUntilWon(float seconds) {
        for (int frames = static_cast<int>(seconds * 60); frames > 0 && !goal->won(); --frames) world.Frames(1);
        ASSERT_TRUE(goal->won());
        world.Run(0.5f);  // the victory panel opens
    }

    // An enemy of the survival driver's, brought down by the player.
    void DefeatOne() {
        SurvivalMotor::Instance->SpawnEnemy();
        world.Frames(1);
        for (auto* enemy : world.FindObjectsOfType<Arcwyn::Characters::Enemy::Enemy>())
            if (!enemy->IsDead()) {
                enemy->Die();
                break;
            }
        world.Frames(1);
    }

    static std::string FileBytes() {
        std::string bytes;
        engine::ReadFile(CharacterDataHandler::FilePath(), bytes);
        return bytes;
    }
    static PlayerData Record() {
        std::string error;
        const auto record = PlayerDataFile::Decode(FileBytes(), error);
        EXPECT_TRUE(record) << error;
        return record.value_or(PlayerData{});
    }
    static void WriteRecord(const PlayerData& record) {
        ASSERT_TRUE(engine::WriteFileAtomically(CharacterDataHandler::FilePath(), PlayerDataFile::Encode(record)));
    }

    std::string TextOf(const std::string& name) const {
        engine::GameObject* o = world.FindIncludingInactive(name);
        const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "<no text " + name + ">";
    }
    bool IsOpen(const std::string& window) const {
        engine::GameObject* o = world.FindIncludingInactive(window);
        return o && o->GetComponent<engine::Window>() && o->GetComponent<engine::Window>()->isOpen();
    }
};

}  // namespace journey_testing

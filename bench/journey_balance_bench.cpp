// The journey's balance, measured: the autoplay bot with a human handicap
// (autoplay::Handicap::Human(): 0.35–0.8 s to react, about a second to draw a shape, 0.15–0.35 s
// to reach the cast control, loose shapes of which some are "No match", one cast in ten of a
// bolt picked without reading the weakness) fights every map of the shipped journey, in the real
// "ingamefight" scene through the real input path, with nothing bought and with the whole shop
// bought. Each row is one map and one shop: counter "won_pct" is the share of fights won,
// "no_match_pct" the share of the bot's drawings that cast nothing, "seconds" the mean length of
// a fight, "gold_per_win" what a won fight pays (its score, and the stars of a first win). After the runs it prints the table of win rates per map.
//
//   build/release/bench/journey_balance_bench                 # 100 fights per row, seeds 1..100
//   ARCWYN_BALANCE_RUNS=40 build/release/bench/journey_balance_bench --benchmark_filter='/1$'
//
// The goals the shipped data is tuned to: map 1 won at least 95 % of the time with nothing
// bought, map 12 at most 30 % with nothing and at least 60 % with the whole shop, and the rates
// falling map by map. A fight that lasts ARCWYN_BALANCE_MAX_SECONDS (default 1200) of game time
// counts as lost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/render/screen.h"
#include "engine/ui/presentation.h"
#include "modes/journey/level_choice.h"
#include "modes/journey/level_goal.h"
#include "modes/journey/map_database.h"
#include "modes/journey/shop_catalogue.h"
#include "scenes/survival_autoplay.h"
#include "services/player_data/purchases_file.h"
#include "services/player_data/purchases_handler.h"
#include "tests/support/test_support.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

struct Fight {
    bool won = false;
    double seconds = 0;
    int drawings = 0, noMatch = 0;
    int gold = 0;  // a won fight's pay, with the stars as a first win pays them
};

// A data folder of its own, holding the whole shop or nothing (removed when the program ends).
std::string DataFolderWith(bool wholeShop) {
    const std::string dir = testing_support::MakeTempDir(wholeShop ? "balance-shop" : "balance-bare");
    if (dir.empty()) {
        std::fprintf(stderr, "journey_balance_bench: no temporary folder could be made\n");
        std::exit(1);
    }
    if (wholeShop) {
        PurchaseRecord all;
        for (const auto& item : Arcwyn::Maps::ShopCatalogue::Instance()->items) all.owned.push_back(item->id);
        engine::WriteFileAtomically(dir + "/Purchases.json", PurchasesFile::Encode(all));
    }
    return dir;
}

Fight FightOnce(int level, uint64_t seed, double maxSeconds) {
    // Every fight is a first win's: no record of earlier ones.
    std::filesystem::remove(engine::DataFolder() + "/PlayerInfo.dat");
    engine::Random::Seed(seed);
    engine::RunReport::Clear();
    engine::World world;
    engine::Presentation presentation(world);
    engine::RegisterAllScenes(world);
    Arcwyn::Maps::ChooseLevel(level);
    world.LoadSceneNow(Arcwyn::Maps::kFightScene);
    Fight fight;
    const LevelGoal* goal = world.FindObjectOfType<LevelGoal>();
    int frame = 0;
    for (; goal && frame < maxSeconds * 60; ++frame) {
        world.Step(kFrame);
        const auto* player = Arcwyn::Characters::Player::Instance.get();
        if (goal->won() || (player && player->IsDead())) break;
    }
    fight.won = goal && goal->won();
    if (fight.won) fight.gold = goal->result().gold;
    fight.seconds = frame * static_cast<double>(kFrame);
    const nlohmann::json& report = engine::RunReport::All();
    fight.drawings = report.value("casts", 0);
    fight.noMatch = report.value("no_match", 0);
    return fight;
}

std::map<std::pair<int, bool>, double>& Table() {
    static std::map<std::pair<int, bool>, double> table;
    return table;
}

void BM_JourneyMap(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const bool wholeShop = state.range(1) != 0;
    const int runs = EnvInt("ARCWYN_BALANCE_RUNS", 100);
    const double maxSeconds = EnvInt("ARCWYN_BALANCE_MAX_SECONDS", 1200);
    engine::SetLogToStderr(false);
    engine::Screen::SetSize(1280, 720);
    engine::SetDataFolder(DataFolderWith(wholeShop));
    autoplay::SetRequested(true);
    autoplay::SetHandicap(autoplay::Handicap::Human());
    int won = 0, drawings = 0, noMatch = 0, gold = 0;
    double seconds = 0;
    for (auto _ : state)
        for (int seed = 1; seed <= runs; ++seed) {
            const Fight f = FightOnce(level, static_cast<uint64_t>(seed), maxSeconds);
            won += f.won;
            seconds += f.seconds;
            drawings += f.drawings;
            noMatch += f.noMatch;
            gold += f.gold;
        }
    autoplay::SetRequested(false);
    autoplay::SetHandicap({});
    const double pct = 100.0 * won / runs;
    Table()[{level, wholeShop}] = pct;
    state.counters["won_pct"] = pct;
    state.counters["runs"] = runs;
    state.counters["seconds"] = seconds / runs;
    state.counters["no_match_pct"] = drawings ? 100.0 * noMatch / drawings : 0;
    state.counters["gold_per_win"] = won ? static_cast<double>(gold) / won : 0;
}

void PrintTable() {
    std::printf("\nJourney balance: share of fights won (handicap: human; %d fights per cell, seeds 1..%d)\n\n",
                EnvInt("ARCWYN_BALANCE_RUNS", 100), EnvInt("ARCWYN_BALANCE_RUNS", 100));
    std::printf("| map | nothing bought | whole shop |\n|---|---|---|\n");
    std::map<int, std::pair<std::string, std::string>> rows;
    for (const auto& [key, pct] : Table()) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "%.0f %%", pct);
        (key.second ? rows[key.first].second : rows[key.first].first) = cell;
    }
    for (const auto& [level, cells] : rows)
        std::printf("| %d | %s | %s |\n", level, cells.first.empty() ? "-" : cells.first.c_str(),
                    cells.second.empty() ? "-" : cells.second.c_str());
}

void Maps(benchmark::internal::Benchmark* b) {
    const auto* maps = Arcwyn::Maps::Database::MapDatabase::Instance();
    const int count = maps ? static_cast<int>(maps->maps.size()) : 0;
    for (int level = 1; level <= count; ++level)
        for (int shop : {0, 1}) b->Args({level, shop});
}
BENCHMARK(BM_JourneyMap)->Apply(Maps)->ArgNames({"map", "shop"})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}

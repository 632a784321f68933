// "demo": a small scene that shows the engine core working headless: falling bodies on a
// ground, a trigger zone that counts entries, a repeating timer and a routine.
#include "engine/core/log.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using namespace engine;

// Counts entries only, so a body that leaves and comes back is counted again.
class TriggerCounter : public ComponentT<TriggerCounter> {
public:
    int entries = 0;
    void OnTriggerEnter(Collider2D& other) override {
        ++entries;
        RunReport::Set("trigger_entries", entries);
        Log("trigger entered by " + other.gameObject().name);
    }
};

// Drops a copy of the crate template once a second, starting after half a second, while a routine
// logs the running total beside it.
class Spawner : public ComponentT<Spawner> {
public:
    Ref<GameObject> crate;
    int spawned = 0;
    Spawner() { BindMethod("SpawnCrate", &Spawner::SpawnCrate); }
    void OnStart() override {
        InvokeRepeating("SpawnCrate", 0.5f, 1.0f);
        StartRoutine(Announce());
    }
    void SpawnCrate() {
        // With no template set the timer keeps ticking, but nothing is made and the count stays
        // put.
        if (!crate) return;
        // The remainder spreads the drops over five columns: crates 0 to 4 fall at x = -2 to 2,
        // and crate 5 starts again at -2.
        world().Instantiate(*crate, {-2.0f + static_cast<float>(spawned % 5), 6.0f, 0}, Quat::Identity());
        RunReport::Set("crates", ++spawned);
    }
    Routine Announce() {
        // The loop has no end of its own. The logged time is i * 2 because each wait lasts two
        // seconds, so the two numbers must change together; the second round logs "4 s".
        for (int i = 1;; ++i) {
            co_await WaitForSeconds{2.0f};
            Log("demo: " + std::to_string(i * 2) + " s, " + std::to_string(spawned) + " crates");
        }
    }
};

void BuildDemo(World& w) {
    GameObject* crate = w.CreateTemplate("Crate");
    crate->AddComponent<Rigidbody2D>()->mass = 1.0f;
    crate->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};

    GameObject* ground = w.CreateObject("Ground");
    ground->transform().SetPosition({0, -4, 0});
    ground->AddComponent<BoxCollider2D>()->size = {20, 1};

    // The zone lies between the drop height of 6 and the ground at -4, and spans x from -5 to 5,
    // wider than the crate columns. Being a trigger, it reports crates without stopping them.
    GameObject* zone = w.CreateObject("Zone");
    zone->transform().SetPosition({0, 0, 0});
    auto* zc = zone->AddComponent<BoxCollider2D>();
    zc->size = {10, 1};
    zc->isTrigger = true;
    zone->AddComponent<TriggerCounter>();

    GameObject* spawner = w.CreateObject("Spawner");
    spawner->AddComponent<Spawner>()->crate = crate;
}

}  // namespace

ARCWYN_SCENE("demo", BuildDemo);

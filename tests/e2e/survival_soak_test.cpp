// Thirty game minutes of autoplay in-process: enemies, projectiles, effects and whole runs
// come and go, and what stays alive does not grow with them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/presentation.h"
#include "scenes/survival_autoplay.h"
#include "tests/support/test_support.h"

namespace {

// AddressSanitizer keeps freed memory in quarantine, so resident size says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeTells = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kResidentSizeTells = false;
#else
constexpr bool kResidentSizeTells = true;
#endif
#else
constexpr bool kResidentSizeTells = true;
#endif

struct Footprint {
    size_t components = 0;
    size_t objects = 0;
    long rssKb = 0;
    int casts = 0;
};

size_t CountTree(const engine::GameObject& o) {
    size_t n = 1;
    for (const engine::Transform* child : o.transform().children()) n += CountTree(child->gameObject());
    return n;
}

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

Footprint Measure(const engine::World& w) {
    Footprint f;
    for (const engine::Component* c : w.components()) f.components += c != nullptr;
    for (const auto& root : w.roots()) f.objects += CountTree(*root);
    f.rssKb = ResidentKb();
    f.casts = engine::RunReport::All().value("casts", 0);
    return f;
}

}  // namespace

TEST(SurvivalSoak, ThirtyGameMinutesOfAutoplayKeepTheFootprintFlat) {
    testing_support::TestWorld w;
    engine::Presentation presentation{w};
    engine::RegisterAllScenes(w);
    engine::RunReport::Clear();
    engine::Random::Seed(3);
    autoplay::SetRequested(true);
    w.LoadSceneNow("survival");

    // The live count swings with the enemies on screen, so each mark is the busiest moment of
    // the minute before it.
    auto busiestMinuteUpTo = [&](float minutes) {
        w.Run(minutes * 60.0f - 60.0f - static_cast<float>(w.time().unscaledTime));
        Footprint busiest;
        for (int i = 0; i < 12; ++i) {
            w.Run(5.0f);
            const Footprint now = Measure(w);
            if (now.components >= busiest.components) busiest = now;
        }
        return busiest;
    };
    const Footprint at10 = busiestMinuteUpTo(10);
    const Footprint at30 = busiestMinuteUpTo(30);
    autoplay::SetRequested(false);

    const auto& facts = engine::RunReport::All();
    std::printf("soak: at 10 min %zu components, %zu objects, %ld kB; at 30 min %zu components, %zu objects, "
                "%ld kB; casts %d then %d; runs %d\n",
                at10.components, at10.objects, at10.rssKb, at30.components, at30.objects, at30.rssKb, at10.casts,
                at30.casts, facts.value("runs", 0));
    // Far more came and went in the last twenty minutes than is alive at any moment.
    EXPECT_GT(at30.casts - at10.casts, 1000);
    EXPECT_LT(at30.components, at10.components * 3 / 2 + 100);
    EXPECT_LT(at30.objects, at10.objects * 3 / 2 + 50);
    if (kResidentSizeTells) {
        EXPECT_LT(at30.rssKb - at10.rssKb, 16 * 1024);
    }
}

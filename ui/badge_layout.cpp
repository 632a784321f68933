#include "ui/badge_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "ui/weakness_badge.h"

namespace Arcwyn::UI {

namespace {

// Steps to the right and rows up from where a badge wants to be, cheapest first: three rows up
// cost less than a step aside, so the badges of enemies that stand together (at the player) stack
// in a column over them before they spread.
struct Slot {
    int right, up;
};
constexpr int kRows = 4;
constexpr int kSteps = 9;

const std::array<Slot, kRows * kSteps>& Slots() {
    static const auto slots = [] {
        std::array<Slot, kRows * kSteps> all{};
        size_t n = 0;
        for (int right = 0; right < kSteps; ++right)
            for (int up = 0; up < kRows; ++up) all[n++] = {right, up};
        std::stable_sort(all.begin(), all.end(), [](Slot a, Slot b) {
            return a.right * 1.0f + a.up * 0.3f < b.right * 1.0f + b.up * 0.3f;
        });
        return all;
    }();
    return slots;
}

struct Placed {
    engine::Vec2 centre;
    float radius;
};

}  // namespace

void BadgeLayout::OnUpdate() {
    struct Wanting {
        WeaknessBadge* badge;
        engine::Vec2 home;
    };
    std::vector<Wanting> badges;
    for (WeaknessBadge* badge : WeaknessBadge::Live()) {
        engine::Vec2 home;
        if (&badge->world() == &world() && badge->Wanted(home)) badges.push_back({badge, home});
    }
    std::stable_sort(badges.begin(), badges.end(), [](const Wanting& a, const Wanting& b) { return a.home.x < b.home.x; });

    std::vector<Placed> placed;
    placed.reserve(badges.size());
    for (const Wanting& w : badges) {
        const float radius = w.badge->diameter / 2;
        const float pitch = w.badge->diameter + gap;
        auto at = [&](int slot) {
            const Slot s = Slots()[static_cast<size_t>(slot)];
            return engine::Vec2{w.home.x + s.right * pitch, w.home.y + s.up * pitch};
        };
        auto free = [&](engine::Vec2 c) {
            for (const Placed& p : placed) {
                const float reach = radius + p.radius + gap;
                if (std::fabs(c.x - p.centre.x) < reach && std::fabs(c.y - p.centre.y) < reach) return false;
            }
            return true;
        };
        // Home when it is free, else the slot it had (so badges do not hop), else the cheapest
        // free one; a crowd past every slot takes the last, even if it touches.
        const int count = static_cast<int>(Slots().size());
        const int previous = std::clamp(w.badge->slot, 0, count - 1);
        int chosen = count - 1;
        if (free(at(0))) chosen = 0;
        else if (free(at(previous))) chosen = previous;
        else
            for (int slot = 1; slot < count; ++slot)
                if (free(at(slot))) {
                    chosen = slot;
                    break;
                }
        w.badge->slot = chosen;
        w.badge->Place(at(chosen), w.home);
        placed.push_back({at(chosen), radius});
    }
}

}  // namespace Arcwyn::UI

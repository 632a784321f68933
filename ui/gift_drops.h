#pragma once
// Gifts that come into a fight now and then. Each falls from the top of the screen onto the
// ground at a place drawn for it, lies there for lifeSeconds (blinking over the last seconds)
// and is gone. A tap opens it: GiftBehaviour removes it, and what it held goes into the bag,
// named for a moment where it lay. The gifts' clock runs with the fight: not while the game is
// paused nor while the talent panel is open, and no gift comes once the player has fallen or
// stood down after a won journey level.
//
// Where and what is drawn from a generator of the gifts' own, seeded from the run's seed and the
// frame the scene started in, so a run plays the same again and the fight's own draws are
// untouched.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "ui/gift_bag.h"

namespace engine {
class GameObject;
}

namespace Arcwyn::UI {

class GiftDrops : public engine::ComponentT<GiftDrops> {
public:
    engine::Ref<engine::GameObject> giftTemplate;  // a UI object: an image, a Button, a GiftBehaviour
    engine::Ref<engine::GameObject> container;     // the gifts' layer of the HUD, under its panels
    engine::Ref<GiftBag> bag;
    std::vector<GiftBag::Content> contents;        // what a gift may hold, each as likely
    float firstSeconds = 20;   // of fight time before the first gift
    float everySeconds = 35;   // between gifts
    float lifeSeconds = 10;    // on the ground before it is gone
    float fallSeconds = 1.0f;
    float blinkSeconds = 3;    // at the end of its life
    float groundY = 112;       // canvas units from the bottom: the middle of a gift lying on the grass
    float fromX = 0.3f, toX = 0.7f;  // where along the screen's width it may land

    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;
    void DigestState(engine::StateDigest& digest) const override;

    // The gifts lying (or falling) now, oldest first.
    std::vector<engine::GameObject*> Lying() const;

private:
    struct Gift {
        engine::Ref<engine::GameObject> object;
        GiftBag::Content content;
        float age = 0;
    };
    bool FightRuns() const;
    void Drop();
    void Open(engine::GameObject& gift);
    void Place(Gift& gift) const;

    std::vector<Gift> gifts_;
    float clock_ = 0;
    float nextAt_ = 0;
    engine::Rng rng_;
};

}  // namespace Arcwyn::UI

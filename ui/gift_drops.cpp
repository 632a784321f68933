/*
 * Drops gifts into a running fight, moves them and hands over what they hold. OnUpdate first
 * forgets the gifts that are gone, then, while the fight runs, ages and places the rest and calls
 * Drop when the clock reaches nextAt_. Drop draws place and content from rng_, creates the object
 * and wires its button to Open, which moves the content into the bag. A gift leaves gifts_ when
 * opened, or on the update after its object's removal was requested.
 */
#include "ui/gift_drops.h"

#include <algorithm>
#include <cmath>

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/sound_cues.h"
#include "modes/survival_motor.h"
#include "ui/floating_number.h"

namespace Arcwyn::UI {

namespace {
constexpr uint64_t kGiftStream = 0x6a09e667f3bcc909ULL;  // keeps the gifts' numbers apart from every other stream
constexpr float kFallHeight = 560;  // canvas units above the ground a gift starts at
}  // namespace

void GiftDrops::VisitRefs(engine::RefVisitor& v) {
    v(giftTemplate);
    v(container);
    v(bag);
    for (Gift& g : gifts_) v(g.object);
}

void GiftDrops::OnStart() {
    // The frame number is mixed in so that scenes started at different frames of one run get
    // different gifts.
    rng_ = engine::Rng(engine::Random::runSeed() ^ (engine::Time::frameCount() * 0x9e3779b97f4a7c15ULL), kGiftStream);
    nextAt_ = firstSeconds;
}

bool GiftDrops::FightRuns() const {
    const Characters::Player* player = Characters::Player::Instance.get();
    if (!player || player->IsDead() || player->disabled) return false;
    // A scene without a motor counts as not paused, so there the player alone decides.
    const SurvivalMotor* motor = SurvivalMotor::Instance.get();
    return !(motor && motor->AIPause());
}

std::vector<engine::GameObject*> GiftDrops::Lying() const {
    std::vector<engine::GameObject*> lying;
    for (const Gift& g : gifts_)
        if (engine::GameObject* o = g.object.get(); o && !o->destroyRequested()) lying.push_back(o);
    return lying;
}

void GiftDrops::OnUpdate() {
    // Done before the fight check, so removed gifts are cleared even while the fight stands still.
    // The loop below relies on it when it uses g.object unchecked.
    std::erase_if(gifts_, [](const Gift& g) { return !g.object || g.object->destroyRequested(); });
    if (!FightRuns()) return;
    const float dt = engine::Time::deltaTime();  // 0 while paused
    clock_ += dt;
    for (Gift& g : gifts_) {
        g.age += dt;
        if (g.age >= lifeSeconds) engine::Destroy(g.object.get());
        else Place(g);
    }
    if (clock_ >= nextAt_) {
        // Added to the planned time and not to clock_, so a late frame does not shift the
        // schedule: with the defaults, gifts are due at 20, 55 and 90 seconds.
        nextAt_ += everySeconds;
        Drop();
    }
}

void GiftDrops::Drop() {
    engine::GameObject* parent = container.get();
    if (!giftTemplate || !parent || contents.empty()) return;
    // The order of the two draws, place and then content, is part of what makes a run repeat;
    // swapping them would change its gifts.
    const float across = rng_.Range(fromX, toX);
    const GiftBag::Content content = contents[static_cast<size_t>(rng_.Range(0, static_cast<int>(contents.size())))];
    engine::GameObject* gift = engine::Instantiate(*giftTemplate, &parent->transform());
    // Both anchors sit on one point of the bottom edge, `across` being a fraction of the parent's
    // width.
    if (auto* rect = gift->GetComponent<engine::RectTransform>()) rect->anchorMin = rect->anchorMax = {across, 0};
    if (auto* button = gift->GetComponent<engine::Button>()) {
        const engine::Ref<GiftDrops> self(this);
        const engine::Ref<engine::GameObject> opened(gift);
        // Open refuses a gift whose removal has been requested, so this listener has to run before
        // the one in GiftBehaviour for the content to reach the bag.
        button->onClick.AddListener([self, opened] {
            if (GiftDrops* drops = self.get(); drops && opened) drops->Open(*opened);
        });
    }
    gifts_.push_back({gift, content, 0});
    Place(gifts_.back());
}

void GiftDrops::Place(Gift& g) const {
    engine::GameObject* gift = g.object.get();
    if (!gift) return;
    // Falls with a little bounce at the end, then lies still; blinks when its time runs out.
    const float t = fallSeconds > 0 ? std::min(g.age / fallSeconds, 1.0f) : 1.0f;
    // Fast at first and slowing towards the ground: halfway through the fall t is 0.5 and drop
    // 0.75, so the gift is 140 of its 560 units above groundY.
    const float drop = 1 - (1 - t) * (1 - t);
    if (auto* rect = gift->GetComponent<engine::RectTransform>()) rect->anchoredPosition = {0, groundY + kFallHeight * (1 - drop)};
    if (auto* group = gift->GetComponent<engine::CanvasGroup>()) {
        const float left = lifeSeconds - g.age;
        // Dim for 0.2 of every half second near the end: with 2.6 seconds left the remainder is
        // 0.1 and alpha 0.35, with 2.4 left it is 0.4 and alpha 1.
        group->alpha = left < blinkSeconds && std::fmod(left, 0.5f) < 0.2f ? 0.35f : 1.0f;
    }
}

// What the gift held goes into the bag and is named where it lay; GiftBehaviour removes it.
void GiftDrops::Open(engine::GameObject& gift) {
    const auto it = std::find_if(gifts_.begin(), gifts_.end(), [&](const Gift& g) { return g.object.get() == &gift; });
    if (it == gifts_.end() || gift.destroyRequested()) return;
    // Copied before the erase, which invalidates `it`. Once erased, the gift cannot be opened a
    // second time.
    const GiftBag::Content content = it->content;
    gifts_.erase(it);
    if (GiftBag* b = bag.get()) b->Add(content);
    engine::Log("gift: " + GiftBag::NameOf(content));
    Sound::TalentTaken();
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Vec2 at = engine::ScreenRectOf(gift).center();
        FloatingNumber::Spawn(camera->ScreenToWorldPoint({at.x, at.y, 0}), "+1 " + GiftBag::NameOf(content),
                              {34, engine::Color::Rgb(255, 226, 120), 1.4f});
    }
}

void GiftDrops::DigestState(engine::StateDigest& digest) const {
    digest.Value(clock_);
    digest.Value(nextAt_);
    digest.Generator(rng_);
    digest.Value(static_cast<uint64_t>(gifts_.size()));
    for (const Gift& gift : gifts_) {
        digest.Value(gift.content.spellId);
        digest.Value(gift.age);
    }
}

}  // namespace Arcwyn::UI

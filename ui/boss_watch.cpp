/*
 * A static slot links the two sides: a boss puts itself there with Announce, and each frame
 * OnUpdate compares the slot with the boss it already follows. A different, living boss is
 * adopted, which restarts the banner's clock and fixes what counts as full health. The bar then
 * follows that boss's health and death, while the banner runs on its own age alone.
 */
#include "ui/boss_watch.h"

#include <algorithm>
#include <string>

#include "characters/enemy/enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "modes/fight_driver.h"

namespace Arcwyn::UI {

namespace {

// One slot serves the whole process, so a later announcement replaces one not yet picked up.
engine::Ref<Characters::Enemy::Enemy>& Announced() {
    static engine::Ref<Characters::Enemy::Enemy> boss;
    return boss;
}

}  // namespace

void BossWatch::Announce(Characters::Enemy::Enemy& boss) { Announced() = &boss; }

void BossWatch::VisitRefs(engine::RefVisitor& v) {
    v(banner);
    v(bannerName);
    v(bar);
    v(barFill);
    v(barName);
    v(boss_);
    v(driver);
}

void BossWatch::OnUpdate() {
    Characters::Enemy::Enemy* announced = Announced().get();
    // OnUpdate leaves the slot filled, so the comparison with boss_ is what stops the same boss
    // from restarting its banner every frame.
    if (announced && announced != boss_.get() && !announced->IsDead()) {
        boss_ = announced;
        // Health at adoption is the full mark; the floor of 1 keeps the fill's division away from
        // zero.
        fullHp_ = std::max(announced->Hp(), 1.0f);
        bannerAge_ = 0;
        if (engine::Text* t = bannerName.get()) t->text = announced->KindName();
        if (engine::Text* t = barName.get()) t->text = announced->KindName();
    }

    const FightDriver* fight = driver.get();
    const float clear = fight && !fight->points.empty() ? kOverDrawing : 1.0f;
    const Characters::Enemy::Enemy* boss = boss_.get();
    const bool standing = boss && !boss->IsDead();
    if (engine::GameObject* b = bar.get()) {
        if (b->activeSelf() != standing) b->SetActive(standing);
        if (auto* group = b->GetComponent<engine::CanvasGroup>()) group->alpha = clear;
    }
    if (engine::Image* fill = barFill.get(); fill && standing) fill->SetFillAmount(std::max(boss->Hp(), 0.0f) / fullHp_);

    engine::GameObject* b = banner.get();
    if (!b) return;
    // A negative age means no banner has been asked for, so the clock stays put until a boss is
    // adopted.
    if (bannerAge_ >= 0) bannerAge_ += engine::Time::deltaTime();
    const bool showing = bannerAge_ >= 0 && bannerAge_ < kBannerSeconds;
    if (b->activeSelf() != showing) b->SetActive(showing);
    if (!showing) return;
    // In quickly from a little higher up, a moment still, then out.
    const float in = std::clamp(bannerAge_ / 0.25f, 0.0f, 1.0f);
    const float out = std::clamp((kBannerSeconds - bannerAge_) / 0.5f, 0.0f, 1.0f);
    // The smaller ramp wins: at 2.15 s in is 1 and out is 0.5, so the banner is half faded.
    if (auto* group = b->GetComponent<engine::CanvasGroup>()) group->alpha = std::min(in, out) * clear;
    if (auto* rect = b->GetComponent<engine::RectTransform>()) rect->anchoredPosition.y = bannerY + 40 * (1 - in);
}

}  // namespace Arcwyn::UI

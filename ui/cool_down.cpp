/*
 * Keeps a cooldown as a start time and a length, from which each update derives the overlay's fill
 * and then isCoolDown. A click goes through Cooldown, which starts this button and broadcasts to
 * the tree under the root, where GlobalCooldown receives it.
 */
#include "ui/cool_down.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

// The name must match the string that Cooldown broadcasts.
CoolDown::CoolDown() { BindMethod("GlobalCooldown", &CoolDown::GlobalCooldown); }

void CoolDown::VisitRefs(engine::RefVisitor& v) { v(overlay); }

void CoolDown::OnStart() {
    if (engine::Button* button = gameObject().GetComponent<engine::Button>()) {
        const engine::Ref<CoolDown> self(this);
        button->onClick.AddListener([self] {
            if (CoolDown* cooldown = self.get()) cooldown->OnClick();
        });
    }
}

void CoolDown::OnClick() { Cooldown(kOwnCooldown, kGlobalCooldown); }

void CoolDown::OnUpdate() {
    engine::Image* image = overlay.get();
    if (!image) return;
    const float elapsed = engine::Time::time() - coolDownInitTime;
    // Halfway through 3 seconds the fill is 0.5. The comparison also avoids dividing by a zero
    // length.
    const float fill = elapsed < coolDownDuration ? engine::Clamp01(1.0f - elapsed / coolDownDuration) : 0.0f;
    image->SetFillAmount(fill);
    isCoolDown = image->fillAmount() > 0;
}

void CoolDown::Cooldown(float coolDown, float globalCoolDown) {
    // A second call for the same click ends here.
    if (isCoolDown) return;
    coolDownDuration = coolDown;
    coolDownInitTime = engine::Time::time();
    // Set before the broadcast, which reaches this button too: otherwise GlobalCooldown would
    // replace its 3 seconds with 1.5.
    isCoolDown = true;
    transform().root()->gameObject().BroadcastMessage("GlobalCooldown", globalCoolDown);
}

void CoolDown::GlobalCooldown(float coolDown) {
    const float now = engine::Time::time();
    // For any start time above 0 the second test reads "the running cooldown is shorter".
    if (!isCoolDown || now + coolDownInitTime * coolDownDuration < now + coolDownInitTime * coolDown) {
        coolDownDuration = coolDown;
        coolDownInitTime = now;
    }
}

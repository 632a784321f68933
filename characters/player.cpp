/*
 * Takes a gesture through to its spell and combo, and a blow through to the fall. Casting hands
 * the gesture to the Cast component, adds the spell's ID to comboList and lets CheckCombo judge
 * the chain; TakeDamage lowers hp, refreshes the HUD and at zero goes to FallOrRise, which calls
 * Die or spends a second chance. TakeSpell turns a spell that reaches the player into damage,
 * effects or healing. OnStart has to run first, since it finds the Cast component without which
 * Casting does nothing.
 */
#include "characters/player.h"

#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/constants.h"
#include "game/sound_cues.h"
#include "spells/base_spells.h"
#include "spells/cast.h"
#include "spells/combos/combo.h"
#include "spells/database/combo_database.h"
#include "spells/database/spell_database.h"
#include "spells/effects/buff_effect.h"
#include "spells/effects/cooldown.h"
#include "spells/effects/poison_effect.h"
#include "spells/message_line.h"
#include "spells/spell_upgrade.h"

namespace Arcwyn::Characters {

using Constant::Constants;
using engine::FormatFloat;

engine::Ref<Player> Player::Instance;
namespace {
const engine::ProcessReset kResetPlayer{"Player::Instance", [] { Player::Instance = nullptr; }};
}  // namespace

namespace {

constexpr float kDamageNumberRise = 50.0f;      // screen pixels above the player
constexpr float kDamageNumberSeconds = 1.0f;

engine::Text* TextOf(const char* objectName) {
    engine::GameObject* object = engine::Find(objectName);
    return object ? object->GetComponentInChildren<engine::Text>() : nullptr;
}

std::string JoinedIds(const std::vector<int32_t>& ids) {
    std::string joined;
    for (const int32_t id : ids) joined += std::to_string(id);
    return joined;
}

}  // namespace

Player::Player() {
    // Raising the event never meets an empty list.
    OnCast.Subscribe([](Spells::BaseSpells*) {});
}

void Player::OnStart() {
    isDead = false;
    side = false;
    name.clear();
    if (engine::GameObject* hud = engine::Find("UI")) message = hud->GetComponent<Spells::MessageLine>();
    pCast = gameObject().GetComponent<Cast>();
    projMult = 1.0f;
    dmgMult = 1.0f;
    if (Cast* caster = pCast.get()) caster->SetParent(this);
    if (projSpeed == 0.0f) projSpeed = 100.0f;
    // Health is set here whatever it was before, so StartWithHealth only holds when called after
    // OnStart.
    hp = 100.0f;
    maxHp = 100.0f;
    if (Cast* caster = pCast.get()) {
        // The callback keeps a Ref instead of a bare pointer, so a cast that arrives after the
        // player is gone finds null and does nothing.
        const engine::Ref<Player> self(this);
        caster->OnCast.Subscribe([self](const std::string& gesture, const std::string& spellName) {
            if (Player* player = self.get()) player->PCast_OnCast(gesture, spellName);
        });
    }
    // The first player to start keeps the slot; a later one takes it only when it reads empty.
    if (!Instance) Instance = this;
}

Cast* Player::GetPlayerCaster() const { return pCast.get(); }

void Player::VisitRefs(engine::RefVisitor& visitor) {
    visitor(GameOver);
    visitor(Win);
    visitor(pCast);
    visitor(anim);
}

void Player::PCast_OnCast(const std::string& /*gesture*/, const std::string& spellName) {
    const auto* db = Spells::database::SpellDatabase::Instance();
    // Subscribers must accept null, which is what they get when there is no database.
    OnCast.Raise(db ? db->FindSpellByName(spellName) : nullptr);
}

void Player::Casting(const std::string& gestureName) {
    if (disabled || hp <= 0.0f) return;
    Cast* caster = pCast.get();
    if (!caster) return;
    bool ok = false;
    // Success and the spell come back separately and are tested apart: ok drives the animation and
    // the combo count, a non-null spell extends the chain.
    Spells::BaseSpells* spell = caster->Casting(gestureName, projSpeed * projMult, dmgMult, ok);
    if (ok) {
        if (engine::Animator* animator = anim.get()) {
            animator->ResetTrigger("skill_1");
            animator->SetTrigger("skill_1");
        }
        const float now = engine::Time::time();
        // The first cast of a chain only stores its time. After a cast at 10 s, one at 12.5 s
        // raises the count to 2 and shows "Combo++", while one at 13 s is already too late and
        // starts over.
        if (lastCastTime != 0.0f) {
            if (lastCastTime > now - kComboWindowSeconds) {
                ++successCast;
                SetComboText("Combo" + std::string(static_cast<size_t>(successCast), '+'));
            } else {
                SetComboText("Combo");
                successCast = 1;
                // Emptied before this cast's spell is added below, so the late spell becomes the
                // first of the new chain.
                comboList.clear();
            }
        }
        lastCastTime = now;
    }
    if (spell) comboList.push_back(spell->ID());
    CheckCombo();
    if (spell) {
        // A copy: a multi-shot never changes the list, but talents may while we walk it.
        const std::vector<SpellUpgrade*> held = upgradeList;
        for (SpellUpgrade* upgrade : held)
            if (upgrade->spellID == spell->ID() && upgrade->isMultiShot) caster->CastMulti(upgrade);
        // Set last, so while the cast is still running lastSpell names the spell before it.
        // TakeSpell uses it to pick which cooldowns a buff removes.
        lastSpell = spell;
    }
}

void Player::CheckCombo() {
    // One or two spells leave the chain open for the next cast.
    if (comboList.size() != 3) return;
    const std::string cast = JoinedIds(comboList);
    if (const auto* db = Spells::database::ComboDatabase::Instance()) {
        for (const auto& combo : db->combos) {
            // Order counts: casts of 1, 2, 3 do not match a chain of 3, 2, 1. The first match in
            // database order ends the search.
            if (cast == JoinedIds(combo->ComboChain())) {
                SetComboText(combo->ComboName());
                Sound::ComboFired();
                if (Cast* caster = pCast.get()) caster->ComboCasting(combo.get());
                break;
            }
            // Reached only after a miss, so a later match still replaces this plain label with the
            // combo's name.
            SetComboText("Combo");
        }
    }
    // Match or not, the third spell closes the chain. A zero time keeps the next cast from being
    // measured against this one.
    lastCastTime = 0.0f;
    successCast = 1;
    comboList.clear();
}

void Player::SetComboText(const std::string& text) const {
    if (engine::Text* combo = TextOf("Combo")) combo->text = text;
}

void Player::TakeDamage(float amount) {
    if (isDead) return;
    hp -= amount;
    // A blow of zero or less skips the hurt count, sound and event, but still shows its number and
    // refreshes the bar.
    if (amount > 0.0f) {
        ++hitsTaken;
        Sound::PlayerHurt();
        OnHurt.Raise(amount);
    }
    ShowDamageNumber(amount);
    UpdateHpBar();
    if (hp <= 0.0f) FallOrRise();
}

void Player::FallOrRise() {
    if (secondChances <= 0) {
        Die();
        return;
    }
    // isDead stays false on this path, so later blows still count and OnDied is not raised.
    --secondChances;
    // Capped by the maximum: with 50 to give and a maximum of 30, the player rises with 30.
    hp = std::min(secondChanceHp, maxHp);
    UpdateHpBar();
    Sound::PlayerRose();
    engine::Log("The player rises again with " + FormatFloat(hp) + " health (" + std::to_string(secondChances) +
                " second chances left)");
    OnSecondChance.Raise();
}

void Player::ShowDamageNumber(float amount) const {
    const engine::GameObject* numberTemplate = DmgObject.get();
    engine::GameObject* canvas = engine::Find("Canvas");
    if (!numberTemplate || !canvas) return;
    const engine::Camera* camera = engine::Camera::main();
    // Only the player's x is projected, with world height 0, so jumping or standing higher does
    // not move the number.
    const engine::Vec3 screen =
        camera ? camera->WorldToScreenPoint({transform().position().x, 0.0f, 0.0f}) : engine::Vec3{};
    engine::GameObject* number = engine::Instantiate(*numberTemplate, &canvas->transform());
    const engine::Vec2 at{screen.x, screen.y + kDamageNumberRise};
    if (auto* rect = number->GetComponent<engine::RectTransform>()) {
        // Screen pixels to canvas units, from the canvas' bottom-left corner.
        const auto* canvasComponent = canvas->GetComponent<engine::Canvas>();
        // With a scale factor of 2, the screen point 400, 250 becomes 200, 125 in canvas units.
        const float scale = canvasComponent ? canvasComponent->scaleFactor() : 1.0f;
        rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
        rect->anchoredPosition = {at.x / scale, at.y / scale};
    } else {
        number->transform().SetPosition({at.x, at.y, 0.0f});
    }
    if (auto* text = number->GetComponentInChildren<engine::Text>(true)) text->text = FormatFloat(amount);
    engine::Destroy(number, kDamageNumberSeconds);
}

void Player::UpdateHpBar() {
    // Looked up on first use and again whenever the reference reads empty, so the bar may appear
    // later than the player.
    if (!hpBarValue)
        if (engine::GameObject* bar = engine::Find(Constants::HP_BAR)) hpBarValue = bar->GetComponent<engine::Image>();
    if (!hpBarText) hpBarText = TextOf(Constants::M_HP_BAR_TEXT);
    // maxHp must be above zero here; 75 of 150 fills half the bar.
    if (engine::Image* bar = hpBarValue.get()) bar->SetFillAmount(hp / maxHp);
    if (engine::Text* text = hpBarText.get()) text->text = FormatFloat(hp) + " / " + FormatFloat(maxHp) + " hp";
}

void Player::GiveScore(int32_t points) {
    // The score stops at the fall: the game-over panel has shown it and it may be sent.
    if (isDead) return;
    score += points;
    UpdateScoreText();
}

void Player::UpdateScoreText() {
    if (!scoreText) scoreText = TextOf(Constants::SCORE);
    if (engine::Text* text = scoreText.get()) text->text = "Score: " + std::to_string(score);
}

void Player::Die() {
    // Sound, event and final score belong to the first call only. isDead is set last and the score
    // text is written after the event, so points given by an OnDied subscriber still count and are
    // shown.
    if (!isDead) {
        Sound::PlayerFell();
        OnDied.Raise();
        if (engine::Text* text = TextOf("Yourscore")) text->text = "Your score: " + std::to_string(score);
        CancelInvoke();
    }
    isDead = true;
}

void Player::TakeSpell(Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& /*upgrades*/) {
    engine::Log("TakeSpell Player");
    if (!spell) return;
    // Does not return, so a spell that also is one of the types below is handled as that too.
    if (dynamic_cast<Spells::Dot*>(spell)) {
        auto* poison = gameObject().AddComponent<Spells::Effects::PoisonEffect>();
        poison->SetParent(this);
        poison->SetSpell(spell);
    }
    if (auto* attack = dynamic_cast<Spells::Attack*>(spell)) {
        TakeDamage(attack->Dmg());
        return;
    }
    if (auto* buff = dynamic_cast<Spells::Buff*>(spell)) {
        auto* effect = gameObject().AddComponent<Spells::Effects::BuffEffect>();
        // Zero leaves a multiplier as it is. Other values replace it and do not stack: 1.5 after 2
        // gives 1.5.
        if (buff->ProjetileSpeed() != 0.0f) projMult = buff->ProjetileSpeed();
        if (buff->BonusDmg() != 0.0f) dmgMult = buff->BonusDmg();
        // Lifts the cooldowns of the last cast spell only; before any cast there is nothing to
        // match.
        if (buff->Cdr() && lastSpell)
            for (auto* cooldown : gameObject().GetComponents<Spells::Effects::Cooldown>())
                if (cooldown->GetSpellID() == lastSpell->ID()) engine::Destroy(cooldown);
        effect->SetBuff(buff);
        return;
    }
    if (auto* heal = dynamic_cast<Spells::Heal*>(spell)) RefillHp(heal->HealAmount());
}

void Player::StartWithHealth(float health) {
    maxHp = health;
    hp = health;
    UpdateHpBar();
}

void Player::RefillHp(float amount) {
    // Health above the maximum is lost: 70 plus 50 with a maximum of 100 gives 100.
    hp = std::min(hp + amount, maxHp);
    UpdateHpBar();
}

void Player::DigestState(engine::StateDigest& digest) const {
    Character::DigestState(digest);
    digest.Value(hp);
    digest.Value(maxHp);
    digest.Value(projSpeed);
    digest.Value(score);
    digest.Value(hitsTaken);
    digest.Value(isDead);
    digest.Value(disabled);
    digest.Value(side);
    digest.Values(comboList);
    digest.Value(lastCastTime);
    digest.Value(successCast);
}

}  // namespace Arcwyn::Characters

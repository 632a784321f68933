/*
 * Moves a launched spell and settles what its hits do. The caster fills in the fields first;
 * OnStart then spawns the launch effect and starts the lifetime timer, and OnFixedUpdate does the
 * pushing. OnTriggerEnter runs a hit from start to end: it finds the spell, walks the caster's
 * upgrades, passes the spell on through HandOver and finishes in CollisionDestroy unless an
 * upgrade pierces.
 */
#include "spells/projetile.h"

#include "characters/character.h"
#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/constants.h"
#include "spells/base_spells.h"
#include "spells/cast.h"
#include "spells/database/spell_database.h"
#include "spells/spell_upgrade.h"

namespace Arcwyn::Spells {

using Characters::Character;
using Constant::Constants;

namespace {

const engine::Quat kQuarterTurnAboutY = engine::Quat::Euler(0, 90, 0);

// Stands in for the upgrade list when the caster is gone. The static lifetime keeps the returned
// reference valid.
const std::vector<SpellUpgrade*>& NoUpgrades() {
    static const std::vector<SpellUpgrade*> none;
    return none;
}

std::string Describe(const Character* character) {
    return character ? character->gameObject().name + " (Character)" : "Null";
}

// A released trail or particle child stays where the hit was, stops emitting, and goes once
// what it already drew has faded.
void Release(engine::GameObject& child) {
    // Detaching comes first, because a child still under the projectile would be destroyed with
    // it.
    child.transform().SetParent(nullptr, true);
    float linger = 0.0f;
    if (auto* particles = child.GetComponent<engine::ParticleSystem>()) {
        particles->Stop();
        linger = particles->main.startLifetime;
    }
    if (auto* trail = child.GetComponent<engine::TrailRenderer>()) {
        trail->emitting = false;
        linger = std::max(linger, trail->time);
    }
    // The longer of the two fade times wins: particles of 0.5 s and a trail of 0.8 s give 0.8 s.
    // With neither, the child goes after 1 s.
    engine::Destroy(&child, linger > 0.0f ? linger : 1.0f);
}

}  // namespace

engine::GameObject* SpawnTimedEffect(const engine::GameObject& effect, engine::Vec3 position, engine::Quat rotation) {
    engine::GameObject* copy = engine::Instantiate(effect, position, rotation);
    auto* particles = copy->GetComponent<engine::ParticleSystem>();
    if (!particles && copy->transform().childCount() > 0)
        particles = copy->transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>();
    engine::Destroy(copy, particles ? particles->main.duration : 1.0f);
    return copy;
}

void Projetile::SetCaster(Character* c) { caster = c; }

Character* Projetile::GetCaster() const { return caster.get(); }

void Projetile::OnStart() {
    rb = gameObject().GetComponent<engine::Rigidbody2D>();
    const engine::Vec3 position = transform().position();
    if (const engine::GameObject* flashTemplate = flash.get()) {
        engine::GameObject* effect = SpawnTimedEffect(*flashTemplate, position, kQuarterTurnAboutY);
        // Replaces the quarter turn given at the spawn, so the flash faces along the projectile's
        // own forward axis.
        effect->transform().SetForward(transform().forward());
    }
    // Only z changes here. The flash was spawned before this and keeps the original depth.
    transform().SetPosition({position.x, position.y, ZIndex});
    engine::Destroy(&gameObject(), kLifetimeSeconds);
}

void Projetile::OnFixedUpdate() {
    // The axis is stored in direction, so a non-zero result is kept even if the object turns
    // later.
    if (direction.x == 0.0f && direction.y == 0.0f) direction = transform().right().XY();
    if (engine::Rigidbody2D* body = rb.get()) {
        const float step = engine::Time::fixedDeltaTime();
        // With Speed 500, direction (1, 0) and a step of 0.02 s the force is (10, 0). The
        // direction is not normalised here, so a longer vector pushes harder.
        body->AddForce({Speed * direction.x * step, Speed * direction.y * step});
    }
}

void Projetile::OnCollisionEnter(engine::Collider2D& /*other*/) { engine::Log("collision entered"); }

void Projetile::OnTriggerEnter(engine::Collider2D& other) {
    engine::GameObject& otherObject = other.gameObject();
    if (otherObject.GetComponent<Projetile>()) return;
    Character* target = otherObject.GetComponent<Character>();
    engine::Log(Describe(target));
    // Objects without a Character neither stop the projectile nor use it up. The caster is
    // recognised by its stored instance id, which still works when the caster reference is empty.
    if (!target || target->GetInstanceID() == parentInstanceID) return;

    // The lookup by ID is needed only when no spell was set. Its result is kept, so a piercing
    // projectile does not search again on its next hit.
    if (!spell)
        if (auto* db = database::SpellDatabase::Instance()) spell = db->FindSpellByID(ID);
    if (!spell) {
        engine::Log("projectile without a spell: id " + std::to_string(ID));
        return;
    }

    Character* casterCharacter = caster.get();
    const std::vector<SpellUpgrade*>& upgrades = casterCharacter ? casterCharacter->GetUpgradesList() : NoUpgrades();
    bool piercing = false;
    float radius = 0.0f;
    // Copy: a hit event may add to the caster's list while we walk it.
    const std::vector<SpellUpgrade*> held = upgrades;
    for (SpellUpgrade* upgrade : held) {
        // Only upgrades for this spell shape the hit, yet the whole list is passed on to the
        // target.
        if (upgrade->spellID != spell->ID()) continue;
        // Runs once per matching upgrade and trigger hit, before any damage is handed over, and
        // not once per enemy in the radius.
        if (!DisableEventCall) CollisionEvent(upgrade, target);
        if (upgrade->isPiercing) piercing = true;
        // Radii add up, and a copy held twice counts twice: two entries of 1.5 give a radius of 3.
        if (upgrade->isRadiusBonus) radius += upgrade->radiusBonus;
    }

    if (radius != 0.0f) {
        // The circle is centred on the struck character, not on the projectile. That character
        // gets no separate hand-over; like the others, it must be found by the overlap and be on
        // the enemy layer.
        const engine::Vec2 centre = target->transform().position().XY();
        for (engine::Collider2D* collider : engine::PhysicsWorld::Of(world()).OverlapCircleAll(centre, radius)) {
            engine::GameObject& struck = collider->gameObject();
            if (struck.layer != Constants::LAYER_ENEMY) continue;
            if (Character* enemy = struck.GetComponent<Character>()) HandOver(*enemy, held);
        }
    } else {
        HandOver(*target, held);
    }

    // With a piercing upgrade the projectile stays alive and can hit further characters until its
    // lifetime ends.
    if (!piercing) CollisionDestroy(other);
}

void Projetile::HandOver(Character& target, const std::vector<SpellUpgrade*>& upgrades) {
    target.ReceiveSpell(spell, upgrades, dmgMult);
}

void Projetile::CollisionEvent(SpellUpgrade* upgr, Character* /*target*/) {
    engine::Log("CollisionEvent");
    const int draw = engine::Random::Range(0, 100);
    // The comparison is strict: a chance of 25 passes on a draw of 24 but not on 25, and a chance
    // of 0 never passes.
    if (!(upgr->triggerChance > static_cast<float>(draw))) return;
    engine::Log("CollisionEvent triggerChance GOOD");
    if (!upgr->isRaining) return;
    engine::Log("True");
    // The rain is cast by the player's caster, whichever character fired this projectile.
    Characters::Player* player = Characters::Player::Instance.get();
    if (!player || !player->GetPlayerCaster()) {
        engine::Log("no player caster for the rain");
        return;
    }
    player->GetPlayerCaster()->CastRain(upgr);
}

void Projetile::CollisionDestroy(engine::Collider2D& /*collision*/) {
    if (const engine::GameObject* hitTemplate = hit.get()) {
        engine::GameObject* effect = SpawnTimedEffect(*hitTemplate, transform().position(), kQuarterTurnAboutY);
        // The projectile's own rotation takes precedence over rotationOffset. With the flag off
        // and a zero offset, the effect keeps the quarter turn from its spawn.
        if (UseFirePointRotation)
            effect->transform().SetRotation(transform().rotation() * kQuarterTurnAboutY);
        else if (!(rotationOffset == engine::Vec3{}))
            effect->transform().SetEulerAngles(rotationOffset);
    }
    // Must come before the Destroy below, so that trails and particles can fade out after the
    // projectile is gone.
    for (auto& child : Detached)
        if (engine::GameObject* object = child.get()) Release(*object);
    engine::Destroy(&gameObject());
}

void Projetile::VisitRefs(engine::RefVisitor& visitor) {
    visitor(caster);
    visitor(rb);
    visitor(Detached);
}

void Projetile::DigestState(engine::StateDigest& digest) const {
    digest.Value(Speed);
    digest.Value(ID);
    digest.Value(direction);
    digest.Value(DisableEventCall);
    digest.Value(dmgMult);
}

}  // namespace Arcwyn::Spells

/*
 * Turns JSON look data into loose template objects, with a default for each optional value left
 * out. A spell's root gets its sprite, physics parts and Projetile first, since the later steps
 * store the effects and the trail and particle children in that Projetile. Launch and hit effects
 * are separate templates whose ownership goes to the keep callback. A malformed colour or vector,
 * or a value of the wrong JSON type, throws, and the partly built root is freed by its unique_ptr.
 */
#include "spells/spell_template_builder.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "spells/falling_rotate.h"
#include "spells/projetile.h"

namespace Arcwyn::Spells {

namespace {

using nlohmann::json;

engine::Color ReadColor(const json& j, const char* key, engine::Color fallback) {
    if (!j.contains(key)) return fallback;
    const auto& c = j.at(key);
    // Three numbers give an opaque colour, so [1, 0.5, 0] becomes (1, 0.5, 0, 1); numbers after
    // the fourth are ignored.
    if (!c.is_array() || c.size() < 3) throw std::runtime_error(std::string("colour \"") + key + "\" needs 3 or 4 numbers");
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() > 3 ? c[3].get<float>() : 1.0f};
}

engine::Vec3 ReadVec3(const json& j, const char* key) {
    // A missing key means a zero vector, which Projetile reads as no rotation offset.
    if (!j.contains(key)) return {};
    const auto& v = j.at(key);
    if (!v.is_array() || v.size() != 3) throw std::runtime_error(std::string("\"") + key + "\" needs 3 numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

void AddSprite(engine::GameObject& object, const json& look) {
    // Without a sprite no renderer is added, and the look's color and sortingOrder are then not
    // read.
    if (!look.contains("sprite")) return;
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->sprite = engine::Sprite::Load(look.at("sprite").get<std::string>());
    renderer->color = ReadColor(look, "color", engine::Color::White());
    renderer->sortingOrder = look.value("sortingOrder", 5);
}

void AddParticles(engine::GameObject& object, const json& p) {
    auto* particles = object.AddComponent<engine::ParticleSystem>();
    particles->main.duration = p.value("duration", 1.0f);
    particles->main.loop = p.value("loop", false);
    particles->main.startLifetime = p.value("lifetime", 0.5f);
    particles->main.startSpeed = p.value("speed", 2.0f);
    particles->main.startSize = p.value("size", 0.15f);
    particles->main.startColor = ReadColor(p, "color", engine::Color::White());
    particles->main.gravityModifier = p.value("gravity", 0.0f);
    particles->emission.rateOverTime = p.value("rate", 0.0f);
    // The burst fires at time 0. Rate and burst both default to 0, so a look has to give one of
    // them for particles to be emitted.
    if (const int burst = p.value("burst", 0); burst > 0) particles->emission.bursts.push_back({0.0f, burst});
    particles->shape.radius = p.value("radius", 0.0f);
    particles->shape.angle = p.value("angle", 180.0f);
    particles->colorOverLifetime.enabled = true;
    // By default particles fade towards transparent white.
    particles->colorOverLifetime.endColor = ReadColor(p, "endColor", {1, 1, 1, 0});
    particles->colorOverLifetime.endSize = p.value("endSize", 0.3f);
    // The default orders are 4 for a trail, 5 for a sprite and 6 for particles, which keeps them
    // layered in that sequence.
    particles->sortingOrder = p.value("sortingOrder", 6);
}

std::unique_ptr<engine::GameObject> BuildEffect(const std::string& name, const json& look) {
    auto effect = engine::World::MakeLooseTemplate(name);
    const float scale = look.value("scale", 1.0f);
    effect->transform().SetLocalScale({scale, scale, scale});
    AddSprite(*effect, look);
    // The particles sit on the effect object itself, where SpawnTimedEffect looks first, so their
    // "duration" also sets how long the effect stays. An effect without particles stays 1 s.
    if (look.contains("particles")) AddParticles(*effect, look.at("particles"));
    return effect;
}

}  // namespace

// IconSprite later reads the renderer added here; a look without a sprite leaves the icon without
// one, and IconSprite then returns null.
std::unique_ptr<engine::GameObject> BuildIconTemplate(const std::string& name, const json& look) {
    auto icon = engine::World::MakeLooseTemplate(name);
    AddSprite(*icon, look);
    return icon;
}

std::unique_ptr<engine::GameObject> BuildSpellTemplate(const std::string& name, const json& look,
                                                       const KeepTemplate& keep) {
    auto root = engine::World::MakeLooseTemplate(name);
    const float scale = look.value("scale", 1.0f);
    // Only x and y are scaled, unlike an effect, which is scaled on all three axes.
    root->transform().SetLocalScale({scale, scale, 1.0f});
    AddSprite(*root, look);

    auto* body = root->AddComponent<engine::Rigidbody2D>();
    body->mass = look.value("mass", 0.2f);
    body->linearDrag = look.value("linearDrag", 0.0f);
    body->gravityScale = look.value("gravityScale", 0.0f);
    // Physics must not turn the body, because the object's rotation can supply the flight
    // direction and the rotation of the hit effect.
    body->freezeRotation = true;
    auto* collider = root->AddComponent<engine::CircleCollider2D>();
    // Hits are handled in OnTriggerEnter; a solid contact would only reach the logging
    // OnCollisionEnter.
    collider->isTrigger = true;
    collider->radius = look.value("radius", 0.3f);

    auto* projectile = root->AddComponent<Projetile>();
    projectile->ZIndex = look.value("zIndex", 0.0f);
    projectile->UseFirePointRotation = look.value("useFirePointRotation", false);
    projectile->rotationOffset = ReadVec3(look, "rotationOffset");
    projectile->DisableEventCall = look.value("disableEventCall", false);
    // The effects are not children of the root, so keep takes them over and returns the pointer
    // that the projectile refers to.
    if (look.contains("flash")) projectile->flash = keep(BuildEffect(name + " Flash", look.at("flash")));
    if (look.contains("hit")) projectile->hit = keep(BuildEffect(name + " Hit", look.at("hit")));

    if (look.contains("trail")) {
        const json& t = look.at("trail");
        engine::GameObject* child = engine::World::AddTemplateChild(*root, "Trail");
        auto* trail = child->AddComponent<engine::TrailRenderer>();
        trail->time = t.value("time", 0.3f);
        trail->startWidth = t.value("startWidth", 0.3f);
        trail->endWidth = t.value("endWidth", 0.0f);
        trail->startColor = ReadColor(t, "color", engine::Color::White());
        trail->endColor = ReadColor(t, "endColor", {1, 1, 1, 0});
        trail->sortingOrder = t.value("sortingOrder", 4);
        // The root owns the child; this entry makes a hit release it instead of letting it vanish
        // with the projectile.
        projectile->Detached.push_back(child);
    }
    if (look.contains("particles")) {
        engine::GameObject* child = engine::World::AddTemplateChild(*root, "Particles");
        AddParticles(*child, look.at("particles"));
        projectile->Detached.push_back(child);
    }
    // Only stored here: the tilt takes effect when SetRotation is called on a copy.
    if (look.contains("fallingRotate")) root->AddComponent<FallingRotate>()->rotation = ReadVec3(look, "fallingRotate");
    return root;
}

}  // namespace Arcwyn::Spells

/*
 * Assembles the fight's characters in code: templates for the player, three ordinary enemies and a
 * boss, plus the ground they stand on. An enemy starts as a row of figures in a look record, from
 * which one builder derives its collider, animation, weakness badges and overhead parts, so the
 * kinds share all behaviour set here. Character sprites and colliders are measured from the soles,
 * which lets the heights be counted up from the feet. The badges are templates of their own that
 * the enemy component refers to, while the health bar and the aura are children of the enemy.
 */
#include "scenes/survival_characters.h"

#include <cctype>
#include <memory>
#include <string>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/constants.h"
#include "scenes/survival_enemy_bar.h"
#include "scenes/survival_player_pose.h"
#include "scenes/survival_sprites.h"
#include "spells/cast.h"
#include "spells/damage_types.h"
#include "engine/render/particle_system.h"
#include "ui/badge_layout.h"
#include "ui/enemy_feel.h"
#include "ui/hit_flash.h"
#include "ui/player_feel.h"
#include "ui/weakness_badge.h"

using namespace engine;
using Arcwyn::Spells::DamageTypes;

namespace survival {

namespace {

// Character art stands on its feet: the pivot sits at the soles.
constexpr Vec2 kFeet{0.5f, 0.07f};
// Drawing order from back to front: ground 0, boss aura 9, characters 10, badge stems 19, badges
// and bar frames 20, bar fills 21.
constexpr int kCharacterSorting = 10;
constexpr int kBadgeSorting = 20;
constexpr float kBadgeAboveBar = 0.3f;  // from the badge height to the badge's centre, above the health bar

// Frames are file names inside the folder, and a name given twice holds that pose longer. Three
// frames at 6 per second last half a second.
AnimationClip Clip(const std::string& folder, std::initializer_list<const char*> frames, float fps, bool loop) {
    AnimationClip clip;
    clip.name = folder;
    for (const char* f : frames) clip.frames.push_back(LoadSprite(folder + "/" + f, kFeet));
    clip.frameRate = fps;
    clip.loop = loop;
    return clip;
}

// The triggers the enemies set: walking, running, standing to attack, two attacks, two hit
// flinches and death. Hits return to whatever the enemy is doing next.
AnimatorControllerPtr EnemyController(const std::string& folder) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("walk", Clip(folder, {"walk_0", "walk_1"}, 4, true))
        .AddState("run", Clip(folder, {"run_0", "run_1"}, 6, true))
        .AddState("idle_1", Clip(folder, {"idle_0", "idle_1"}, 2, true))
        .AddState("skill_1", Clip(folder, {"idle_0", "skill_1", "skill_1"}, 6, false))
        .AddState("skill_2", Clip(folder, {"idle_1", "skill_2", "skill_2"}, 6, false))
        .AddState("hit_1", Clip(folder, {"hit_1", "hit_1"}, 8, false))
        .AddState("hit_2", Clip(folder, {"hit_2", "hit_2"}, 8, false))
        .AddState("death", Clip(folder, {"hit_2", "death_0", "death_1"}, 6, false));
    // Death can start from any state and no transition leads out of it, so the fallen enemy stays
    // down.
    c->AddAnyStateTransition("death", "death");
    // The hit states are left out of this list, so a flinch has no transition into another flinch.
    for (const char* from : {"walk", "run", "idle_1", "skill_1", "skill_2"}) {
        c->AddTransition(from, "hit_1", "hit_1");
        c->AddTransition(from, "hit_2", "hit_2");
    }
    // Both attacks start only from idle_1 and return there when their clip ends, so an enemy must
    // stand before it can strike. There is no direct way from running back to walking.
    c->AddTransition("walk", "run", "run")
        .AddTransition("walk", "idle_1", "idle_1")
        .AddTransition("run", "idle_1", "idle_1")
        .AddTransition("idle_1", "skill_1", "skill_1")
        .AddTransition("idle_1", "skill_2", "skill_2")
        .AddExitTransition("skill_1", "idle_1")
        .AddExitTransition("skill_2", "idle_1");
    // A flinch can give way to running or walking when that is triggered; otherwise it ends in the
    // standing pose.
    for (const char* hit : {"hit_1", "hit_2"}) {
        c->AddTransition(hit, "run", "run");
        c->AddTransition(hit, "walk", "walk");
        c->AddExitTransition(hit, "idle_1");
    }
    return c;
}

AnimatorControllerPtr PlayerController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("idle", Clip("player", {"idle_0", "idle_1"}, 2, true))
        .AddState("skill_1", Clip("player", {"skill_1_0", "skill_1_1", "skill_1_1"}, 10, false))
        .AddState("hit", Clip("player", {"hit_0", "hit_0"}, 8, false))
        .AddState("death", Clip("player", {"hit_0", "death_0"}, 4, false));
    // A cast can start from a flinch as well as from idle, so being hit does not hold up the
    // casting animation.
    c->AddTransition("idle", "skill_1", "skill_1").AddTransition("hit", "skill_1", "skill_1");
    c->AddExitTransition("skill_1", "idle");
    c->AddExitTransition("hit", "idle");
    return c;
}

// A weakness badge over an enemy whose head is at the given height; the scene's BadgeLayout
// places it from there.
GameObject* Badge(World& world, const std::string& kind, DamageTypes type, float height, float diameter) {
    std::string file = Arcwyn::Spells::DamageTypeName(type);
    // The lower-cased type name is used in the icon's path and the template's name. The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    GameObject* badge = world.CreateTemplate(kind + " " + file + " weakness");
    // For the goblin this is 1.6 + 0.3 = 1.9 above the feet.
    badge->transform().SetLocalPosition({0, height + kBadgeAboveBar, 0});
    auto* sprite = badge->AddComponent<SpriteRenderer>();
    sprite->sortingOrder = kBadgeSorting;
    auto* look = badge->AddComponent<Arcwyn::UI::WeaknessBadge>();
    look->type = type;
    look->icon = LoadSprite("weakness/" + file);
    look->diameter = diameter;
    GameObject* stem = World::AddTemplateChild(*badge, "Badge Stem");
    auto* line = stem->AddComponent<LineRenderer>();
    line->width = 0.04f;
    line->color = Color::Rgb(255, 240, 200, 170);
    line->sortingOrder = kBadgeSorting - 1;
    // The stem starts hidden, and the badge component keeps a pointer to it so that it can be
    // shown later.
    line->enabled = false;
    look->stem = line;
    return badge;
}

// A thin bar between the enemy's head and its badge: a dark frame and a fill that shrinks.
void AddHealthBar(GameObject& enemy, float height) {
    GameObject* bar = World::AddTemplateChild(enemy, "Health Bar");
    bar->transform().SetLocalPosition({0, height, 0});
    bar->transform().SetLocalScale({0.28f, 0.4f, 1});
    auto* frame = bar->AddComponent<SpriteRenderer>();
    frame->sprite = LoadSprite("hud/bar_frame");
    frame->sortingOrder = kBadgeSorting;
    GameObject* fill = World::AddTemplateChild(*bar, "Health Fill");
    // The fill is a child of the bar and shares its scale, so this offset of about -2.36 comes to
    // about -0.66 in the enemy's own units.
    fill->transform().SetLocalPosition({-170.0f / 72.0f, 0, 0});  // the left end of the frame's well
    auto* f = fill->AddComponent<SpriteRenderer>();
    // The pivot is on the left edge, so scaling the fill in x shrinks it towards the left end and
    // leaves that end in place.
    f->sprite = LoadSprite("hud/bar_fill", {0.0f, 0.5f});
    f->sortingOrder = kBadgeSorting + 1;
    auto* c = enemy.AddComponent<EnemyBar>();
    c->bar = bar;
    c->fill = fill;
}

// The records are filled by position in BuildEnemyTemplates, so the order of the fields matters.
// The boss flag comes last with a default, which lets ordinary kinds leave it out.
struct EnemyLook {
    const char* name;
    const char* folder;
    Vec2 body;         // collider size in world units
    float badgeHeight; // above the feet
    float scale;
    bool boss = false;  // larger badges, an aura, and its health bar on the HUD instead of over it
};

// Dark embers rising round a boss, behind it.
void AddAura(GameObject& boss) {
    GameObject* aura = World::AddTemplateChild(boss, "Aura");
    aura->transform().SetLocalPosition({0, 0.9f, 0.1f});
    auto* p = aura->AddComponent<ParticleSystem>();
    p->main.duration = 2.0f;
    p->main.startLifetime = 1.3f;
    p->main.startSpeed = 0.7f;
    p->main.startSize = 0.22f;
    p->main.startColor = Color::Rgb(255, 90, 60, 200);
    // Particles live in the aura's own space, so those already in the air travel with the boss.
    p->main.worldSpace = false;
    // At 16 a second and 1.3 seconds of life, about 21 embers are alive at once.
    p->emission.rateOverTime = 16;
    p->shape.radius = 0.8f;
    p->shape.angle = 20;
    p->colorOverLifetime.enabled = true;
    p->colorOverLifetime.startColor = Color::White();
    p->colorOverLifetime.endColor = Color::Rgb(90, 20, 120, 0);
    p->colorOverLifetime.endSize = 0.4f;
    p->sortingOrder = kCharacterSorting - 1;
}

GameObject* BuildEnemy(World& world, const EnemyLook& look) {
    GameObject* enemy = world.CreateTemplate(look.name);
    enemy->layer = Arcwyn::Constant::Constants::LAYER_ENEMY;
    // Children take on this scale too: the boss's aura, set at 0.9, ends up 0.9 * 1.3 = 1.17 above
    // its feet.
    enemy->transform().SetLocalScale({look.scale, look.scale, 1});
    auto* sprite = enemy->AddComponent<SpriteRenderer>();
    sprite->sprite = LoadSprite(std::string(look.folder) + "/walk_0", kFeet);
    sprite->sortingOrder = kCharacterSorting;
    enemy->AddComponent<Animator>()->controller = EnemyController(look.folder);
    auto* body = enemy->AddComponent<Rigidbody2D>();
    // A kinematic body is moved by code and not by forces, and the trigger box reports overlaps
    // without pushing, so enemies do not shove the player or each other.
    body->bodyType = BodyType::Kinematic;
    body->gravityScale = 0;
    auto* box = enemy->AddComponent<BoxCollider2D>();
    box->size = look.body;
    // Half the height upwards puts the bottom of the box at the soles, since the origin is at the
    // feet.
    box->offset = {0, look.body.y * 0.5f};
    box->isTrigger = true;
    auto* e = enemy->AddComponent<Arcwyn::Characters::Enemy::Enemy>();
    const std::string kind = look.name;
    const float badge = look.boss ? 1.45f : 1.17f;  // world units
    // One badge template is made for each damage type, even though a given enemy's weakness picks
    // among them. A new type needs its own line here and a field on the enemy.
    e->physicalWeakness = Badge(world, kind, DamageTypes::Physical, look.badgeHeight, badge);
    e->fireWeakness = Badge(world, kind, DamageTypes::Fire, look.badgeHeight, badge);
    e->iceWeakness = Badge(world, kind, DamageTypes::Ice, look.badgeHeight, badge);
    e->coldWeakness = Badge(world, kind, DamageTypes::Cold, look.badgeHeight, badge);
    e->poisonWeakness = Badge(world, kind, DamageTypes::Poison, look.badgeHeight, badge);
    // An ordinary enemy's bar sits below its badge: for the goblin at 1.6 - 0.48 = 1.12, against
    // 1.9 for the badge's centre.
    if (look.boss) AddAura(*enemy);
    else AddHealthBar(*enemy, look.badgeHeight - 0.48f);
    enemy->AddComponent<Arcwyn::UI::HitFlash>();
    enemy->AddComponent<Arcwyn::UI::EnemyFeel>()->numberHeight = look.badgeHeight - 0.3f;
    return enemy;
}

}  // namespace

GameObject* BuildPlayerTemplate(World& world, GameObject* damageNumber) {
    GameObject* player = world.CreateTemplate("Player");
    player->tag = "Player";
    auto* sprite = player->AddComponent<SpriteRenderer>();
    sprite->sprite = LoadSprite("player/idle_0", kFeet);
    sprite->sortingOrder = kCharacterSorting;
    auto* animator = player->AddComponent<Animator>();
    animator->controller = PlayerController();
    // The driver creates the player above the ground; it drops onto it and stays upright.
    auto* body = player->AddComponent<Rigidbody2D>();
    body->freezeRotation = true;
    body->mass = 60;
    auto* box = player->AddComponent<BoxCollider2D>();
    // The offset is half the height, so the box rests on the ground exactly at the soles.
    box->size = {0.6f, 1.4f};
    box->offset = {0, 0.7f};
    player->AddComponent<Arcwyn::Characters::Cast>();
    auto* p = player->AddComponent<Arcwyn::Characters::Player>();
    player->AddComponent<PlayerPose>();
    player->AddComponent<Arcwyn::UI::HitFlash>()->color = Color::Rgb(255, 70, 60);
    player->AddComponent<Arcwyn::UI::PlayerFeel>();
    p->anim = animator;
    // The damage number object comes from the caller and is only referred to here.
    p->DmgObject = damageNumber;
    return player;
}

EnemyTemplates BuildEnemyTemplates(World& world) {
    EnemyTemplates t;
    // The layout is a live object in the scene, unlike the templates around it. Each call adds
    // another, so call this once per scene.
    world.CreateObject("Badge Layout")->AddComponent<Arcwyn::UI::BadgeLayout>();
    // The position in kinds is the index by which a kind can be picked, so adding or reordering
    // entries shifts it. The boss is kept apart from them.
    t.kinds.push_back(BuildEnemy(world, {"Goblin", "goblin", {0.7f, 1.0f}, 1.6f, 1.0f}));
    t.kinds.push_back(BuildEnemy(world, {"Skeleton", "skeleton", {0.6f, 1.4f}, 1.95f, 1.0f}));
    t.kinds.push_back(BuildEnemy(world, {"Golem", "golem", {1.0f, 1.2f}, 1.8f, 1.05f}));
    t.boss = BuildEnemy(world, {"Demon Lord", "demon", {1.4f, 2.3f}, 2.95f, 1.3f, true});
    return t;
}

void BuildGround(World& world) {
    GameObject* ground = world.CreateObject("Ground");
    // The box is 1 high, so a centre half a unit down puts its top surface exactly at kGroundY. It
    // reaches from x = -30 to 30.
    ground->transform().SetPosition({0, kGroundY - 0.5f, 0});
    auto* box = ground->AddComponent<BoxCollider2D>();
    box->size = {60, 1};
    GameObject* look = world.CreateObject("Ground Sprite");
    // The art hangs from its top edge, 0.25 above the walking surface, so feet appear to stand
    // within the strip and not on its rim. It is a separate object so that its 1.3 stretch leaves
    // the collider alone.
    look->transform().SetPosition({0, kGroundY + 0.25f, 5});
    auto* sprite = look->AddComponent<SpriteRenderer>();
    sprite->sprite = LoadSprite("scenery/ground", {0.5f, 1.0f});
    sprite->sortingOrder = 0;
    look->transform().SetLocalScale({1.3f, 1.0f, 1});
}

}  // namespace survival

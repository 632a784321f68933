/*
 * Builds the small world the player tests run in: templates for shots, icons and damage numbers,
 * and a canvas with the texts and images the tests read by name. MakePlayer adds a caster and a
 * player on one object and counts the player's deaths. The remaining methods read the result back
 * from the world.
 */
#include "tests/characters/player_test_scene.h"

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "spells/projetile.h"
#include "ui/ui_messages.h"

namespace player_tests {

using Arcwyn::Characters::Cast;
using Arcwyn::Characters::Player;

PlayerScene::PlayerScene() {
    shot = spell_tests::MakeShotTemplate(world, "Shot");
    icon = world.CreateTemplate("Icon");
    icon->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromImage(engine::Image2D(8, 8));
    dmgNumber = world.CreateTemplate("DamageNumber");
    dmgNumber->AddComponent<engine::RectTransform>();
    // The text sits on a child, so the number is read with a search through the children.
    engine::World::AddTemplateChild(*dmgNumber, "Label")->AddComponent<engine::Text>();

    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    for (const char* name : {"Combo", "Values", "Score", "Yourscore", "errortext", "AIText", "Banner"})
        world.CreateObject(name, &canvas->transform())->AddComponent<engine::Text>();
    world.CreateObject("Bar", &canvas->transform())->AddComponent<engine::Image>();
    world.CreateObject("mycdcontainer", &canvas->transform())->AddComponent<engine::RectTransform>();
    world.CreateObject("UI")->AddComponent<Arcwyn::UI::UIMessages>();
}

PlayerScene::~PlayerScene() {
    // The instance is static and outlives this scene, so it is cleared here or the next test could
    // start with this one's player in place.
    Player::Instance.reset();
}

Player* PlayerScene::MakePlayer(const std::string& objectName) {
    engine::GameObject* object = world.CreateObject(objectName);
    // The caster is added first, so it is already on the object when the player links to it.
    object->AddComponent<Cast>();
    auto* player = object->AddComponent<Player>();
    player->DmgObject = dmgNumber;
    // The listener holds this scene by pointer, so the scene must outlive the player's events.
    player->OnDied.Subscribe([this] { ++gameOverShown; });
    return player;
}

std::string PlayerScene::TextOf(const std::string& objectName) const {
    engine::GameObject* object = world.Find(objectName);
    // The marker tells an absent object from an empty text. An object that is found must carry a
    // Text.
    return object ? object->GetComponent<engine::Text>()->text : "<missing>";
}

// Counts projectiles of every kind, so a heal that flies off is included.
int PlayerScene::LiveShots() const { return static_cast<int>(world.FindObjectsOfType<Arcwyn::Spells::Projetile>().size()); }

}  // namespace player_tests

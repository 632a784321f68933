#include "scenes/survival_gifts.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "scenes/hud_kit.h"
#include "scenes/survival_hud.h"
#include "scenes/ui_kit.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"
#include "spells/spell_icon.h"
#include "ui/cool_down.h"
#include "ui/gift_bag.h"
#include "ui/gift_behaviour.h"
#include "ui/gift_count.h"
#include "ui/gift_drops.h"
#include "ui/handed_layout.h"

using namespace engine;
using Arcwyn::UI::GiftBag;

namespace survival {

namespace {

constexpr float kGiftSize = 112;  // a thumb's tap, and a little more for a target that blinks
constexpr float kDraughtY = 400;  // from the bottom: the height of CAST

// A gift as it falls and lies: the present, a button on it, and what removes it when tapped.
GameObject* BuildGiftTemplate(World& w) {
    GameObject* gift = w.CreateTemplate("Gift");
    auto* rect = gift->AddComponent<RectTransform>();
    rect->sizeDelta = {kGiftSize, kGiftSize};
    auto* image = gift->AddComponent<Image>();
    image->sprite = Sprite::Load(hud_kit::HudSprite("gift"));
    image->preserveAspect = true;
    gift->AddComponent<Button>();
    gift->AddComponent<CanvasGroup>();
    gift->AddComponent<GiftBehaviour>();
    return gift;
}

// A round button with the draught's spell icon, its count, and the cooldown overlay that empties
// as it rests. A tap drinks a draught while the button is ready and the bag holds one.
void BuildDraughtButton(World& w, Transform& canvas, const Ref<GiftBag>& bag, int spellId, float x, Arcwyn::UI::HandedLayout& handed) {
    const auto* db = Arcwyn::Spells::database::SpellDatabase::Instance();
    const Arcwyn::Spells::BaseSpells* spell = db ? db->FindSpellByID(spellId) : nullptr;
    if (!spell) return;
    const float touch = hud_kit::kTouch;
    Image* face = ui_kit::Picture(w, canvas, "Draught " + spell->SpellName(), "", {{1, 0}, {x, kDraughtY}, {touch, touch}, {1, 0}});
    face->sprite = Arcwyn::Spells::IconSprite(spell);
    handed.Add(*face->gameObject().GetComponent<RectTransform>());  // beside CAST for either hand
    auto* button = face->gameObject().AddComponent<Button>();
    Image* overlay = ui_kit::Picture(w, face->transform(), "Draught Overlay", "", {{0.5f, 0.5f}, {0, 0}, {touch, touch}},
                                     {0, 0, 0, 0.62f});
    overlay->fillMethod = FillMethod::Radial360;
    overlay->SetFillAmount(0);
    overlay->raycastTarget = false;
    auto* cooldown = face->gameObject().AddComponent<CoolDown>();
    cooldown->overlay = overlay;
    Text* count = ui_kit::Label(w, face->transform(), "Draught Count", "", 30, {{1, 0}, {6, -6}, {70, 40}, {1, 0}},
                                TextAnchor::MiddleRight, hud_kit::kCream);
    count->outlineWidth = 2;
    count->raycastTarget = false;
    Text* name = ui_kit::Label(w, face->transform(), "Draught Name", spell->SpellName(), 29, {{0.5f, 0}, {0, -2}, {150, 36}, {0.5f, 1}},
                               TextAnchor::MiddleCenter, hud_kit::kGold);
    name->outlineWidth = 2;
    name->raycastTarget = false;
    auto* shown = face->gameObject().AddComponent<Arcwyn::UI::GiftCount>();
    shown->bag = bag;
    shown->content = {spellId};
    shown->button = button;
    shown->label = count;
    shown->caption = "\xC3\x97";  // ×
    // Bound before the cooldown listens, so a tap finds the button as it was: ready or resting.
    const Ref<CoolDown> rest(cooldown);
    button->onClick.AddListener([bag, rest, spellId] {
        GiftBag* b = bag.get();
        if (b && rest && !rest->IsCoolDown()) b->DrinkDraught(spellId);
    });
}

}  // namespace

Ref<GiftBag> BuildGifts(World& w, Hud& hud) {
    Transform& canvas = hud.canvas->transform();
    auto* bag = w.CreateObject("Gift Bag")->AddComponent<GiftBag>();
    const Ref<GiftBag> handle(bag);
    // Built before the panels, so that gifts lie under their dims.
    GameObject* layer = ui_kit::Panel(w, canvas, "Gifts");
    auto* drops = layer->AddComponent<Arcwyn::UI::GiftDrops>();
    drops->giftTemplate = BuildGiftTemplate(w);
    drops->container = layer;
    drops->bag = handle;
    drops->contents = {{kMendDraught}, {kHasteDraught}, GiftBag::kTalentPoint};
    // Beside CAST, in reach of the same thumb, high above the enemies and their badges.
    BuildDraughtButton(w, canvas, handle, kMendDraught, -346, *hud.handed);
    BuildDraughtButton(w, canvas, handle, kHasteDraught, -226, *hud.handed);
    hud.gifts = handle;
    return handle;
}

}  // namespace survival

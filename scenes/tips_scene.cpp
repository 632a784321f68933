// "tips": one tip window at a time, each a short lesson about this game with a picture row
// (gesture drawings, weakness badges, spell icons) taken from the game's own art and catalogue.
#include <cctype>
#include <vector>

#include "engine/core/float_text.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/window.h"
#include "game/sound_cues.h"
#include "scenes/book_page.h"
#include "scenes/hud_kit.h"
#include "spells/database/combo_database.h"
#include "spells/database/spell_database.h"
#include "spells/spell_icon.h"
#include "ui/book_spells.h"
#include "ui/gesture_sketch.h"
#include "ui/tips_menu.h"

using namespace engine;
using Arcwyn::Spells::BaseSpells;
using Arcwyn::Spells::database::ComboDatabase;
using Arcwyn::Spells::database::SpellDatabase;
using book_page::kCream;
using book_page::kDim;
using book_page::kGold;

namespace {

// Measured from the window's centre. A picture covers -72 to -168, just below the body text, whose
// box ends at 140 - 200 = -60.
constexpr float kPictureY = -120;
constexpr float kPictureSize = 96;
constexpr float kCaptionHeight = 72;  // two lines

// One picture of a tip's row and the caption under it.
struct Picture {
    SpritePtr sprite;
    std::string caption;
};

// The content of one window, without any UI objects. The picture list may be empty, and the window
// then has text only.
struct Tip {
    std::string title;
    std::string body;
    std::vector<Picture> pictures;
};

// The sketch is made from the gesture's name alone. The catalogue only adds the spell's name as a
// second caption line; without a catalogue or a matching spell the caption is just the gesture.
Picture GesturePicture(const std::string& gesture) {
    const SpellDatabase* catalogue = SpellDatabase::Instance();
    const BaseSpells* spell = catalogue ? catalogue->FindSpellByGesture(gesture) : nullptr;
    return {Arcwyn::UI::GestureSketch(gesture), spell ? gesture + "\n" + spell->SpellName() : gesture};
}

// The caption is left to the caller because the rows differ: one shows cooldowns, the others spell
// names.
Picture SpellPicture(const BaseSpells* spell, const std::string& caption) {
    return {Arcwyn::Spells::IconSprite(spell), caption};
}

// Makes one badge for each damage type by counting from 0, so the enum's values must run without
// gaps up to kDamageTypeCount.
std::vector<Picture> WeaknessBadges() {
    std::vector<Picture> badges;
    for (int i = 0; i < Arcwyn::Spells::kDamageTypeCount; ++i) {
        const std::string name = Arcwyn::Spells::DamageTypeName(static_cast<Arcwyn::Spells::DamageTypes>(i));
        std::string file = name;
        // The file name is the type's name in lower case, so a type called Fire would load
        // fire.png. The cast to unsigned char is needed because std::tolower is undefined for
        // negative char values.
        for (char& ch : file) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        badges.push_back({Sprite::Load("sprites/weakness/" + file + ".png"), name});
    }
    return badges;
}

// Looks its examples up by name. A spell that is renamed or removed drops out of the row without
// an error, and with no catalogue the row is empty.
std::vector<Picture> CooldownExamples() {
    std::vector<Picture> pictures;
    const SpellDatabase* catalogue = SpellDatabase::Instance();
    if (!catalogue) return pictures;
    for (const char* name : {"Fireball", "Meteor", "Time Warp"})
        if (const BaseSpells* spell = catalogue->FindSpellByName(name))
            pictures.push_back(SpellPicture(spell, "CD: " + engine::FormatFloat(spell->Cd())));
    return pictures;
}

// The first combo of the catalogue is the example: its chain as icons, its name in the text.
Tip ComboTip() {
    // The body is put together in up to three parts: this fixed text, an example if both
    // catalogues are there and a combo exists, and a closing sentence that is added in either
    // case.
    Tip tip{"Chain combos",
            "Cast three spells in a combo's order, each within 3 seconds of the one before, and the combo casts "
            "extra spells for free.",
            {}};
    const ComboDatabase* combos = ComboDatabase::Instance();
    const SpellDatabase* spells = SpellDatabase::Instance();
    // The test for an empty list must come before front(), which is undefined on an empty vector.
    if (combos && spells && !combos->combos.empty()) {
        const auto& combo = *combos->combos.front();
        std::string chain;
        for (const int32_t id : combo.ComboChain()) {
            const BaseSpells* spell = spells->FindSpellByID(id);
            // An id without a spell is left out of both the sentence and the pictures, so the two
            // still match.
            if (!spell) continue;
            // The comma goes before each name except the first: spells A, B and C give "A", then
            // "A, B", then "A, B, C".
            chain += (chain.empty() ? "" : ", ") + spell->SpellName();
            tip.pictures.push_back(SpellPicture(spell, spell->SpellName()));
        }
        tip.body += " " + chain + " fires " + combo.ComboName() + ".";
    }
    tip.body += " The combo book shows every chain.";
    return tip;
}

// Gathers buffs, then debuffs, then healing spells, all of them, so the row grows with the
// catalogue. PictureRow only narrows its spacing once, so a long list can become wider than the
// page.
std::vector<Picture> SupportSpells() {
    std::vector<Picture> pictures;
    const SpellDatabase* catalogue = SpellDatabase::Instance();
    if (!catalogue) return pictures;
    for (const auto& s : catalogue->buffSpells) pictures.push_back(SpellPicture(s.get(), s->SpellName()));
    for (const auto& s : catalogue->debuffSpells) pictures.push_back(SpellPicture(s.get(), s->SpellName()));
    for (const auto& s : catalogue->healSpells) pictures.push_back(SpellPicture(s.get(), s->SpellName()));
    return pictures;
}

// Returns the tips in the order they are shown and numbered. The figures in the texts are written
// by hand, so a change to the game's rules has to be repeated here. The multiplication sign is
// split from the digit after it because a hex escape takes in every hex digit that follows, and
// "\x97" joined to "3" would be read as one number.
std::vector<Tip> Tips() {
    return {
        {"Draw to cast",
         "Draw a shape anywhere on the battlefield with your finger or the mouse, then tap CAST. The spell whose "
         "gesture is closest to your drawing is cast. Lift your finger between strokes for shapes of two strokes, "
         "like the Cross. Size and direction do not matter; the outline does.",
         {GesturePicture("V"), GesturePicture("Circle"), GesturePicture("Cross")}},
        {"Strike the weakness",
         "Every enemy wears a badge with its weakness. A spell of that damage type hits for three times its damage "
         "(\xC3\x97" "3); any other type deals only half (\xC3\x97" "0.5). Read the badge, then pick your spell: the "
         "spell book lists each spell's damage type.",
         WeaknessBadges()},
        {"Mind the cooldowns",
         "Each cast starts that spell's cooldown (CD in the spell book). Quick bolts are ready again after a second, "
         "heavy spells take longer. The icons under your score count down; a spell that is still cooling is not "
         "cast, and the game tells you so. Time Warp ends the cooldown of the spell you cast just before it.",
         CooldownExamples()},
        ComboTip(),
        {"Buffs and healing",
         "Not every spell flies at the enemy. Buffs make your own spells faster or stronger for a few seconds, and "
         "Mend gives back health. Enemies that reach you hit you every 2 seconds: heal in time, or keep them away.",
         SupportSpells()},
        {"Level up, choose a talent",
         "The level rises every 30 seconds at first, a little slower each time. At every level-up you choose one of "
         "two talents that strengthen a spell: more damage, a rain of projectiles, extra shots, piercing or "
         "splashing hits. Every fifth level brings a boss.",
         {}},
        {"Take a breath",
         "Tap the pause button at the top right to stop the fight, and tap it again to go on. While you choose a "
         "talent the enemies stop walking, but those already at you keep hitting, so choose quickly.",
         {{Sprite::Load("sprites/hud/pause.png"), "Pause"}}},
        {"Climb the leaderboard",
         "Every enemy you defeat scores its level, a boss 5 more. When your health runs out, enter your name on the "
         "game-over panel and send your score to the online leaderboard.",
         {}},
    };
}

void PictureRow(World& w, Transform& window, const std::vector<Picture>& pictures) {
    // Needed before the sum below: size() is unsigned, so 0 - 1 would wrap to a huge number.
    if (pictures.empty()) return;
    const float spacing = pictures.size() > 4 ? 200.0f : 230.0f;
    // Centres the row on the window. Three pictures at 230 apart start at -230 and end at 230;
    // five at 200 apart run from -400 to 400.
    const float first = -spacing * static_cast<float>(pictures.size() - 1) / 2;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const float x = first + spacing * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        // A picture that did not load is skipped, but its caption still appears and the others
        // keep their places.
        if (pictures[i].sprite) {
            Image* image = ui_kit::Picture(w, window, "Picture " + n, "", {{0.5f, 0.5f}, {x, kPictureY}, {kPictureSize, kPictureSize}});
            // The sprite is already loaded in the tip, so it is set directly and the helper gets
            // an empty name.
            image->sprite = pictures[i].sprite;
            image->preserveAspect = true;
        }
        // The caption hangs from its top edge 6 units under the picture. Its width is 10 less than
        // the spacing, 220 or 190 units, so neighbouring captions do not touch.
        Text* caption = ui_kit::Label(w, window, "Picture Caption " + n, pictures[i].caption, hud_kit::kMinText,
                                      {{0.5f, 0.5f}, {x, kPictureY - kPictureSize / 2 - 6}, {spacing - 10, kCaptionHeight}, {0.5f, 1}},
                                      TextAnchor::UpperCenter, kDim);
        caption->wrap = true;
    }
}

// Builds one tip as a full panel with its own Window. The index counts from 0 and the names and
// the page number from 1, so index 0 of 8 reads "Tip 1 of 8".
Window* TipWindow(World& w, Transform& page, const Tip& tip, size_t index, size_t count) {
    GameObject* root = ui_kit::Panel(w, page, "Tip " + std::to_string(index + 1));
    root->AddComponent<CanvasGroup>();
    auto* window = root->AddComponent<Window>();
    root->SetActive(false);  // the tips screen opens the first one
    Transform& t = root->transform();
    ui_kit::Label(w, t, "Tip Title", tip.title, 50, {{0.5f, 0.5f}, {0, 186}, {1000, 70}}, TextAnchor::MiddleCenter, kGold);
    // The pivot is at the top, so a longer text grows downwards from 140 and has 200 units before
    // it nears the pictures.
    ui_kit::Label(w, t, "Tip Text", tip.body, 30, {{0.5f, 0.5f}, {0, 140}, {1000, 200}, {0.5f, 1}}, TextAnchor::UpperCenter,
                  kCream);
    PictureRow(w, t, tip.pictures);
    // Under the page, between Back and Next.
    ui_kit::Label(w, t, "Tip Number", "Tip " + std::to_string(index + 1) + " of " + std::to_string(count), 32,
                  {{0.5f, 0}, {0, -6}, {300, hud_kit::kTouch}, {0.5f, 1}}, TextAnchor::MiddleCenter, kCream);
    return window;
}

// The page comes first because the windows are placed in its frame, and the menu before the
// buttons because they need a Ref to it.
void BuildTips(World& w) {
    Arcwyn::Sound::MenuMusic();
    const book_page::Page page = book_page::Build(w, "TIPS");
    auto* menu = w.CreateObject("TipsMenu")->AddComponent<TipsMenu>();
    const std::vector<Tip> tips = Tips();
    // Windows are added in the order of the list, so the menu's order agrees with the printed
    // numbers, and the total follows the list's size.
    for (size_t i = 0; i < tips.size(); ++i)
        menu->tips.push_back(TipWindow(w, page.frame->transform(), tips[i], i, tips.size()));
    book_page::Buttons(w, page.canvas->transform(), Ref<TipsMenu>(menu));
}

}  // namespace

ARCWYN_SCENE("tips", BuildTips);

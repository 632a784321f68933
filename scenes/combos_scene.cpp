// "combos": the combo book. The combo's name and description, the chain of spells to cast
// and, under it, the spells the combo casts in return. There are as many icon slots as the
// longest combo of the catalogue needs.
#include <algorithm>

#include "engine/core/scene_registry.h"
#include "game/constants.h"
#include "game/sound_cues.h"
#include "scenes/book_page.h"
#include "scenes/hud_kit.h"
#include "spells/database/combo_database.h"
#include "ui/combos_menu.h"

using namespace engine;
using Arcwyn::Constant::Constants;
using Arcwyn::Spells::database::ComboDatabase;
using book_page::kCream;
using book_page::kDim;
using book_page::kGold;

namespace {

constexpr size_t kMinSlots = 3;  // combos fire on three casts

struct SlotCounts {
    size_t chain = kMinSlots;
    size_t cast = kMinSlots;
};

SlotCounts CountSlots() {
    SlotCounts counts;
    if (const ComboDatabase* catalogue = ComboDatabase::Instance()) {
        for (const auto& combo : catalogue->combos) {
            counts.chain = std::max(counts.chain, combo->ComboChain().size());
            counts.cast = std::max(counts.cast, combo->CastList().size());
        }
    }
    return counts;
}

// A centred row of `count` icon slots named prefix1, prefix2, ..., with arrows between them.
void IconRow(World& w, Transform& page, const std::string& prefix, size_t count, float y, float icon, float spacing) {
    const float first = -spacing * static_cast<float>(count - 1) / 2;
    for (size_t i = 0; i < count; ++i) {
        const float x = first + spacing * static_cast<float>(i);
        book_page::IconSlot(w, page, prefix + std::to_string(i + 1), {x, y}, icon);
        if (i + 1 == count) continue;
        ui_kit::Label(w, page, prefix + "arrow " + std::to_string(i + 1), "\xE2\x86\x92", 40,
                      {{0.5f, 0.5f}, {x + spacing / 2, y}, {spacing - icon, 60}}, TextAnchor::MiddleCenter, kDim);
    }
}

void BuildCombos(World& w) {
    Arcwyn::Sound::MenuMusic();
    const book_page::Page page = book_page::Build(w, "COMBO BOOK");
    Transform& p = page.frame->transform();
    const SlotCounts slots = CountSlots();

    ui_kit::Label(w, p, Constants::SKILL_NAME, "", 56, {{0.5f, 0.5f}, {0, 196}, {1000, 76}}, TextAnchor::MiddleCenter, kGold);
    ui_kit::Label(w, p, Constants::SKILL_DESC, "", 30, {{0.5f, 0.5f}, {0, 128}, {1000, 80}}, TextAnchor::MiddleCenter, kCream);

    ui_kit::Label(w, p, "Chain Caption", "Cast these in order, each within 3 seconds:", hud_kit::kMinText, {{0.5f, 0.5f}, {0, 72}, {1000, 36}},
                  TextAnchor::MiddleCenter, kDim);
    IconRow(w, p, "skill_", slots.chain, -12, 96, 170);
    ui_kit::Label(w, p, "Cast Caption", "and the combo casts:", hud_kit::kMinText, {{0.5f, 0.5f}, {0, -106}, {1000, 36}},
                  TextAnchor::MiddleCenter, kDim);
    IconRow(w, p, "cast_", slots.cast, -186, 84, 150);

    auto* menu = w.CreateObject("CombosMenu")->AddComponent<CombosMenu>();
    book_page::Buttons(w, page.canvas->transform(), Ref<CombosMenu>(menu));
}

}  // namespace

ARCWYN_SCENE("combos", BuildCombos);

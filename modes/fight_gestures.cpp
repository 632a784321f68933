/*
 * Builds the template list a fight matches drawings against. FightTrainingSet starts from the text
 * resources and appends the learned files, passing each through FightTemplateOf, which swaps the
 * spell's name for its gesture name. Both loaders keep what they read before a failure, so one bad
 * entry shortens the list but does not empty it.
 */
#include "modes/fight_gestures.h"

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/resources.h"
#include "engine/replay/run_files.h"
#include "gesture/acceptance.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"

namespace fight_gestures {

namespace {
// A fight reads the player's learned drawings at its start: its recordings carry them.
const engine::CarriedFiles g_learnedDrawings{"*.xml"};
}  // namespace

using Arcwyn::Gestures::GestureDrawing;
using Arcwyn::Gestures::GestureTemplate;
using Arcwyn::Gestures::TrainingSet;

TrainingSet ShippedTemplates() {
    TrainingSet set;
    for (const auto& asset : engine::Resources::LoadAllText("xmls")) {
        std::string error;
        auto t = Arcwyn::Gestures::ReadGestureFromText(asset.text, &error);
        if (!t) {
            engine::Log(asset.path + ": " + error);
            // If the third of five resources fails, the first two are still returned.
            break;
        }
        set.push_back(std::move(*t));
    }
    return set;
}

std::vector<LearnedDrawing> LearnedDrawings() {
    std::vector<LearnedDrawing> out;
    for (const std::string& path : engine::ListFiles(engine::DataFolder(), "*.xml")) {
        std::string error;
        auto drawing = Arcwyn::Gestures::ReadGestureDrawingFile(path, &error);
        if (!drawing) {
            engine::Log(error);
            break;  // the files after an unreadable one stay unlisted
        }
        out.push_back({path, std::move(*drawing)});
    }
    return out;
}

std::optional<GestureTemplate> FightTemplateOf(const GestureDrawing& learned) {
    const auto* db = Arcwyn::Spells::database::SpellDatabase::Instance();
    const Arcwyn::Spells::BaseSpells* spell = db ? db->FindSpellByName(learned.name) : nullptr;
    // A missing catalogue ends here just like an unknown name, so the drawing gets no template.
    if (!spell) return std::nullopt;
    // Flips a copy, so the caller's drawing keeps its own direction: y 30 becomes -30 and x stays.
    std::vector<Arcwyn::Gestures::Point> upright = learned.points;
    for (Arcwyn::Gestures::Point& p : upright) p.y = -p.y;
    return Arcwyn::Gestures::TemplateFromDrawing(upright, spell->GestureName());
}

TrainingSet FightTrainingSet() {
    TrainingSet set = ShippedTemplates();
    // A drawing without a template is skipped and the loop goes on.
    for (const LearnedDrawing& learned : LearnedDrawings())
        if (auto t = FightTemplateOf(learned.drawing)) set.push_back(std::move(*t));
    return set;
}

}  // namespace fight_gestures

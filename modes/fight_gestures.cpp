#include "modes/fight_gestures.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/resources.h"
#include "engine/replay/carried_state.h"
#include "gesture/acceptance.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"

namespace fight_gestures {

using Arcwyn::Gestures::GestureDrawing;
using Arcwyn::Gestures::GestureTemplate;
using Arcwyn::Gestures::TrainingSet;

namespace {

// What a recording carries of the learned drawings, and what a replay takes from one (which may
// come from anywhere): plain ".xml" names in the data folder, within these sizes.
constexpr size_t kMostCarriedFiles = 256;
constexpr size_t kMostCarriedBytes = 1u << 20;

bool IsPlainGestureFileName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name.ends_with(".xml") && name.front() != '.' &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// "<name length>:<name><content length>:<content>" for every learned file, in listing order;
// empty when the player has learned nothing.
std::string SaveLearnedFiles() {
    std::string out;
    for (const std::string& path : engine::ListFiles(engine::DataFolder(), "*.xml")) {
        std::string content;
        if (!engine::ReadFile(path, content)) continue;
        const std::string name = std::filesystem::path(path).filename().string();
        out += std::to_string(name.size()) + ":" + name + std::to_string(content.size()) + ":" + content;
    }
    return out;
}

// One "<length>:<bytes>" piece of `text` at `at`, moving `at` past it.
std::optional<std::string_view> TakePiece(std::string_view text, size_t& at) {
    const size_t colon = text.find(':', at);
    if (colon == std::string_view::npos) return std::nullopt;
    size_t length = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + colon, length);
    if (error != std::errc() || end != text.data() + colon || length > text.size() - colon - 1) return std::nullopt;
    at = colon + 1 + length;
    return text.substr(colon + 1, length);
}

// Writes the carried files into the data folder, where the fight about to be built reads them.
// Anything that is not a plain gesture file name, or more than the sizes above, stops it.
void RestoreLearnedFiles(const std::string& carried) {
    if (carried.size() > kMostCarriedBytes) {
        engine::Log("replay: the recording's learned drawings are larger than allowed; none are used");
        return;
    }
    size_t at = 0, files = 0;
    while (at < carried.size()) {
        const auto name = TakePiece(carried, at);
        const auto content = name ? TakePiece(carried, at) : std::nullopt;
        if (!content || !IsPlainGestureFileName(*name) || ++files > kMostCarriedFiles) {
            engine::Log("replay: the recording's learned drawings cannot be read; the rest are not used");
            return;
        }
        engine::WriteFileAtomically(engine::DataFolder() + "/" + std::string(*name), std::string(*content));
    }
}

// The drawings the player learned join the fight's training set, so they decide what a drawing
// casts: every scene load of a recording carries them, and a replay writes them into its own
// data folder before the scene is built.
const engine::CarriedState g_carriedDrawings{"learned_drawings", SaveLearnedFiles, RestoreLearnedFiles};

}  // namespace

TrainingSet ShippedTemplates() {
    TrainingSet set;
    for (const auto& asset : engine::Resources::LoadAllText("xmls")) {
        std::string error;
        auto t = Arcwyn::Gestures::ReadGestureFromText(asset.text, &error);
        if (!t) {
            engine::Log(asset.path + ": " + error);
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
    if (!spell) return std::nullopt;
    std::vector<Arcwyn::Gestures::Point> upright = learned.points;
    for (Arcwyn::Gestures::Point& p : upright) p.y = -p.y;
    return Arcwyn::Gestures::TemplateFromDrawing(upright, spell->GestureName());
}

TrainingSet FightTrainingSet() {
    TrainingSet set = ShippedTemplates();
    for (const LearnedDrawing& learned : LearnedDrawings())
        if (auto t = FightTemplateOf(learned.drawing)) set.push_back(std::move(*t));
    return set;
}

}  // namespace fight_gestures

#pragma once
// The gestures a fight compares drawings with: the shipped templates (text resources under
// "xmls/"), then the drawings the player recorded on the learning screen (gesture files in the
// data folder), each under the gesture name of the spell it was recorded for and turned the way
// the fight draws (the learning screen stores y growing downwards, the fight upwards).
#include <optional>
#include <string>
#include <vector>

#include "gesture/gesture_file.h"
#include "gesture/gesture_template.h"

namespace fight_gestures {

// The shipped templates in resource order, up to the first that cannot be read (logged).
Arcwyn::Gestures::TrainingSet ShippedTemplates();

struct LearnedDrawing {
    std::string path;
    Arcwyn::Gestures::GestureDrawing drawing;  // named by the spell's name, y down
};

// The learned files in listing order, up to the first that cannot be read (logged): what the
// learning screen lists.
std::vector<LearnedDrawing> LearnedDrawings();

// A learned drawing as the fight uses it: under the gesture name of the spell whose spell name
// it carries, y turned up, built from evenly spaced points. None when no spell has that name.
std::optional<Arcwyn::Gestures::GestureTemplate> FightTemplateOf(const Arcwyn::Gestures::GestureDrawing& learned);

// The shipped templates, then every learned drawing that names a spell.
Arcwyn::Gestures::TrainingSet FightTrainingSet();

}  // namespace fight_gestures

#pragma once
// The list half of the gesture learning screen: one row per learned drawing (spell name and
// icon, with a button that deletes the drawing's file), and the switch that hides or shows the
// spell-book window (the canvas group of the object named "Canvas").
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

class TrainingUI : public engine::ComponentT<TrainingUI> {
public:
    engine::Ref<engine::GameObject> scrollContent;        // parent of the rows
    engine::Ref<engine::GameObject> scrollContentSample;  // row template: a text, an image, a button
    engine::Ref<engine::GameObject> skillsWindow;

    // `sprite` is the spell's icon object; null leaves the row's image empty.
    void AddGestureToView(const std::string& text, const std::string& spellName, const engine::GameObject* sprite);
    // Deletes the file and the row, then raises onRemoved with the path; a file already gone
    // leaves the row as it is.
    void RemoveSpell(const std::string& path, const engine::Ref<engine::GameObject>& g);
    // Takes away the rows of that file, leaving the file alone (it is about to be replaced).
    void DropRow(const std::string& path);
    void ToggleSkills();

    engine::Multicast<const std::string&> onRemoved;

private:
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> rows_;  // file, row
};

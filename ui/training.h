#pragma once
// The drawing half of the gesture learning screen. While the drawing panel is open the player
// draws in the left two thirds of the screen (one line per stroke), tests the drawing against
// the drawings learned on this device ("Recognize") and stores it for the spell shown in the
// book ("Learn") as "<data folder>/<spell name>.xml".
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect.h"
#include "gesture/gesture_template.h"
#include "gesture/point.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine
class SkillsMenu;
class TrainingUI;

class Training : public engine::ComponentT<Training> {
public:
    engine::Ref<engine::GameObject> gestureOnScreenPrefab;  // stroke line template (a LineRenderer)
    engine::Ref<SkillsMenu> menu;
    engine::Ref<TrainingUI> UiHandler;
    Arcwyn::Gestures::TrainingSet trainingSet;
    std::vector<Arcwyn::Gestures::Point> points;
    int strokeId = -1;
    engine::Vec3 virtualKeyPosition{};
    engine::Rect drawArea;
    bool platform = false;  // true on phones and tablets: only the first finger draws
    int vertexCount = 0;
    std::vector<engine::Ref<engine::LineRenderer>> gestureLinesRenderer;
    engine::Ref<engine::LineRenderer> currentGestureLineRenderer;
    bool canDraw = false;
    std::string message;
    bool recognized = false;
    std::string newGestureName;

    void OnStart() override;
    void OnUpdate() override;
    void OnGui() override;

    // Bound to the scene's controls.
    void ShowDrawPanel();
    void BackToMenu();

    // The panel's buttons, as OnGui runs them.
    void Recognize();
    void Learn();
    void Back();

    // The file a drawing for this spell name is stored in.
    static std::string GesturePath(const std::string& spellName);

private:
    void LoadLearnedGestures();
    void AddRow(const std::string& path, const std::string& gestureName);
    void ReadPointer();
    bool InDrawArea(engine::Vec3 screen) const;
    void StartDrawingAgain();
    void StartStroke();
    void AddPoint();
};

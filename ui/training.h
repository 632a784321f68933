#pragma once
// The drawing half of the gesture learning screen. While the drawing panel is open the player
// draws in the left two thirds of the screen (one line per stroke), tests the drawing
// ("Recognize": the result line names the nearest gesture's spell and the recognizer's score,
// and the line above it says whether a fight would cast the drawing) and stores it for the
// spell shown in the book ("Learn") as "<data folder>/<spell name>.xml". The
// stored drawings join the fights' gestures under their spell's gesture name; a drawing learned
// or deleted here counts in Recognize at once. Learning a spell again replaces its drawing. The
// panel names the spell it records for; it opens on a clean drawing, and after Learn the drawing
// stays in sight until the next press starts a new one.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect.h"
#include "gesture/acceptance.h"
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
    // What Recognize compares with: the fight's gestures (the shipped templates, then the
    // learned drawings that name a spell, as the fight sees them).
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
    std::string message;  // the result line: "<spell> <score>"
    std::string hint;     // the line above it: what a fight makes of the drawing, or what Learn saved
    bool recognized = false;
    std::string newGestureName;
    // The spell the open panel records for (its name, shown on the panel).
    std::string recordingFor;

    void OnStart() override;
    void OnUpdate() override;
    void OnGui() override;
    void OnDestroy() override;

    // Bound to the scene's controls.
    void ShowDrawPanel();
    void BackToMenu();

    // The panel's buttons, as OnGui runs them.
    void Recognize();
    void Learn();
    void Back();

    // The file a drawing for this spell name is stored in.
    static std::string GesturePath(const std::string& spellName);

    // What the panel says it records for.
    static std::string RecordingLine(const std::string& spellName) { return "Recording: " + spellName; }

    // The panel's rectangles (pixels from the top-left), sized for a thumb on a phone.
    struct Layout {
        engine::Rect message, recognize, learn, back, hint, spell;
        int fontSize = 0;
    };
    static Layout PanelLayout();

    // The line for the player about a judged drawing.
    static std::string FightVerdict(const Arcwyn::Gestures::Judgement& judgement, const Arcwyn::Gestures::AcceptanceRules& rules);

private:
    struct LearnedRow {
        std::string path;
        std::vector<Arcwyn::Gestures::Point> drawing;  // as stored: y down
        std::string spellName;
    };

    void LoadLearnedGestures();
    void AddRow(const std::string& path, const std::string& gestureName);
    void Forget(const std::string& path);
    void RebuildTrainingSet();
    std::string SpellNameOfGesture(const std::string& gestureName) const;
    void ReadPointer();
    bool InDrawArea(engine::Vec3 screen) const;
    void StartDrawingAgain();
    void StartStroke();
    void AddPoint();

    Arcwyn::Gestures::TrainingSet shipped_;
    std::vector<LearnedRow> learned_;  // one per listed file, in list order
    int removedToken_ = 0;
    bool freshAfterLearn_ = false;  // the next press starts a new drawing
};

#include "scenes/learning_screen.h"

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_list.h"
#include "scenes/hud_kit.h"
#include "scenes/survival_sprites.h"
#include "scenes/ui_kit.h"
#include "ui/training.h"
#include "ui/training_ui.h"

using namespace engine;
using book_page::kCream;
using book_page::kGold;

namespace learning_screen {

namespace {

constexpr float kRowHeight = 116.0f;  // a thumb-sized delete button fits in a row
constexpr int kListSorting = -1;  // under the book's window, which hides it while shown

// The strokes are world lines, so the drawing panel needs a camera and a backdrop of its own.
void BuildStage(World& w) {
    Camera::CreateMain(w)->backgroundColor = Color::Rgb(28, 42, 90);

    GameObject* sky = w.CreateObject("Drawing Backdrop");
    sky->transform().SetPosition({0, 0.6f, 20});
    sky->transform().SetLocalScale({1.32f, 1.32f, 1});
    auto* sprite = sky->AddComponent<SpriteRenderer>();
    sprite->sprite = survival::LoadSprite("scenery/background");
    sprite->color = {0.55f, 0.55f, 0.7f, 1};  // dimmed, so the strokes stand out
    sprite->sortingOrder = -20;
}

GameObject* BuildStrokeTemplate(World& w) {
    GameObject* stroke = w.CreateTemplate("Stroke Line");
    auto* line = stroke->AddComponent<LineRenderer>();
    line->width = 0.12f;
    line->color = Color::Rgb(255, 240, 170);
    line->sortingOrder = 40;
    return stroke;
}

// The list of learned drawings in the right third, under the drawing panel's column of buttons
// (Training::PanelLayout, 354 units down from the top). The row template waits, inactive, in
// the list: icon, spell name, delete button.
void BuildList(World& w, TrainingUI& ui) {
    GameObject* canvas = ui_kit::Canvas(w, "Learned Canvas", kListSorting);
    Transform& c = canvas->transform();
    constexpr float kTop = 366, kHeight = 720 - kTop - 6;
    GameObject* panel = ui_kit::Panel(w, c, "Learned Panel", {{1, 1}, {-6, -kTop}, {414, kHeight}, {1, 1}});
    Image* plate = ui_kit::Picture(w, panel->transform(), "Learned Plate", "", {}, {0.05f, 0.03f, 0.1f, 0.6f});
    plate->gameObject().GetComponent<RectTransform>()->Stretch();
    ui_kit::Label(w, panel->transform(), "Learned Title", "Your drawings", 30, {{0.5f, 1}, {0, -4}, {400, 40}, {0.5f, 1}},
                  TextAnchor::MiddleCenter, kGold);

    GameObject* view = ui_kit::Panel(w, panel->transform(), "Learned List", {{0.5f, 1}, {0, -50}, {406, kHeight - 54}, {0.5f, 1}});
    GameObject* content = ui_kit::Panel(w, view->transform(), "Learned Rows", {{0.5f, 1}, {0, 0}, {406, kHeight - 54}, {0.5f, 1}});
    view->AddComponent<ScrollList>()->content = content->GetComponent<RectTransform>();

    GameObject* row = ui_kit::Panel(w, content->transform(), "Row", {{0.5f, 1}, {0, 0}, {402, kRowHeight}, {0.5f, 1}});
    Transform& r = row->transform();
    // A name as long as "Glacier Spike" fits one line beside a Delete with room round its label.
    ui_kit::Picture(w, r, "Row Icon", "", {{0, 0.5f}, {2, 0}, {64, 64}, {0, 0.5f}})->preserveAspect = true;
    ui_kit::Label(w, r, "Row Name", "", 30, {{0, 0.5f}, {72, 0}, {200, kRowHeight}, {0, 0.5f}}, TextAnchor::MiddleLeft, kCream);
    ui_kit::TextButton(w, r, "Row Delete", "Delete", "sprites/hud/button_blue.png", {{1, 0.5f}, {-2, 0}, {124, 108}, {1, 0.5f}},
                       [] {}, 30);
    row->SetActive(false);

    ui.scrollContent = content;
    ui.scrollContentSample = row;
}

}  // namespace

void Build(World& w, const book_page::Page& book) {
    BuildStage(w);
    // The book's window: ToggleSkills fades it out while the drawing panel is open.
    book.canvas->AddComponent<CanvasGroup>();

    GameObject* screen = w.CreateObject("Training");
    auto* training = screen->AddComponent<Training>();
    auto* ui = screen->AddComponent<TrainingUI>();
    training->gestureOnScreenPrefab = BuildStrokeTemplate(w);
    ui->skillsWindow = book.canvas;
    BuildList(w, *ui);

    ui_kit::TextButton(w, book.frame->transform(), "Record", "Record", "sprites/hud/button_gold.png",
                       {{0.5f, 0.5f}, {420, -198}, {240, hud_kit::kTouch}}, [training = Ref<Training>(training)] {
                           if (training) training->ShowDrawPanel();
                       }, 30);
}

}  // namespace learning_screen

/*
 * Turns the frame's touches and mouse state into presses, drags, clicks, hover, wheel steps and
 * typing. Process lists the pointers and sends each through Begin, Hold or End, which share one
 * Press per pointer id, kept in a static State together with the hovered button and the focused
 * field. A press that meets no UI goes to the colliders in the world instead. Hover, wheel and
 * typing follow the pointers, so they see what the presses of the same frame changed.
 */
#include "engine/ui/event_system.h"

#include <map>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {

// Shares the key space of the presses map with touch fingers, which are numbered from 0, so the
// mouse needs a negative id.
constexpr int kMousePointer = -1;

// One pointer's press from Began until Ended or Canceled. The button is emptied once a drag
// begins, which is what keeps a scroll from ending in a click.
struct Press {
    Ref<Button> button;
    Ref<ScrollList> list;
    Vec2 start;
    Vec2 last;
    bool dragging = false;
};

struct State {
    std::map<int, Press> presses;
    Ref<Button> hovered;
    Ref<InputField> focused;
};

State& S() {
    static State state;
    return state;
}

const ProcessReset kResetPointers{"ui pointers and focus", [] { EventSystem::Reset(); }};

enum class Phase { Began, Held, Ended, Canceled };

struct Pointer {
    int id;
    Vec2 position;
    Phase phase;
};

std::vector<Pointer> Pointers() {
    std::vector<Pointer> out;
    for (const Touch& t : Input::touches()) {
        const Phase p = t.phase == TouchPhase::Began      ? Phase::Began
                        : t.phase == TouchPhase::Ended    ? Phase::Ended
                        : t.phase == TouchPhase::Canceled ? Phase::Canceled
                                                          : Phase::Held;
        out.push_back({t.fingerId, t.position, p});
    }
    const Vec2 mouse = Input::mousePosition().XY();
    if (Input::GetMouseButtonDown(0)) out.push_back({kMousePointer, mouse, Phase::Began});
    else if (Input::GetMouseButtonUp(0)) out.push_back({kMousePointer, mouse, Phase::Ended});
    else if (Input::GetMouseButton(0)) out.push_back({kMousePointer, mouse, Phase::Held});
    return out;
}

// The walk doesn't stop at the first hit: a later node overwrites top, so the last match in the
// order of ForEachUiNode wins. The return inside only leaves the lambda for that node.
GameObject* Raycast(World& world, Vec2 p) {
    GameObject* top = nullptr;
    ForEachUiNode(world, [&](const UiNode& n) {
        if (!n.group.blocksRaycasts || !n.clip.Contains(p) || !n.frame.rect.Contains(p)) return;
        for (const auto& c : n.object->components())
            if (const Graphic* g = ComponentAs<Graphic>(c.get()); g && !g->destroyRequested() && g->enabled && g->raycastTarget) {
                top = n.object;
                return;
            }
    });
    return top;
}

// The ancestor itself counts as under it, and a null hit is under nothing.
bool IsUnder(const GameObject* hit, const GameObject& ancestor) {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

void ClickWorld(World& world, Vec2 screen) {
    const Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 point = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    // An object with two colliders under the point is still clicked once.
    std::set<GameObject*> seen;
    // Targets are gathered before the first OnClick runs, since a handler may destroy or disable
    // objects. The handles and the checks in the second loop then skip what has gone.
    std::vector<Ref<Component>> targets;
    for (Collider2D* c : PhysicsWorld::Of(world).OverlapPoint(point.XY())) {
        GameObject& obj = c->gameObject();
        if (!seen.insert(&obj).second) continue;
        for (const auto& comp : obj.components()) targets.emplace_back(comp.get());
    }
    for (const Ref<Component>& c : targets)
        if (c && c->isActiveAndEnabled() && !c->destroyRequested()) c->OnClick();
}

void Begin(World& world, const Pointer& p) {
    State& s = S();
    GameObject* hit = Raycast(world, p.position);
    InputField* field = hit ? hit->GetComponentInParent<InputField>() : nullptr;
    // Comes before the test for a miss, so that a press on empty space also takes the focus from
    // the current field.
    if (InputField* current = s.focused.get(); current && current != field) current->DeactivateInputField();
    if (!hit) {
        ClickWorld(world, p.position);
        // No Press is stored here, so the later Hold and End of this pointer find nothing and do
        // nothing.
        return;
    }
    Press press{nullptr, nullptr, p.position, p.position, false};
    if (field && field->isActiveAndEnabled() && GroupStateOf(field->gameObject()).interactable) field->ActivateInputField();
    if (Button* b = hit->GetComponentInParent<Button>(); b && b->isActiveAndEnabled() && b->IsInteractable()) {
        b->SetPressed(true);
        press.button = b;
    }
    press.list = hit->GetComponentInParent<ScrollList>();
    if (ScrollList* list = press.list.get()) list->Stop();
    s.presses[p.id] = press;
}

void Hold(const Pointer& p) {
    auto it = S().presses.find(p.id);
    if (it == S().presses.end()) return;
    Press& press = it->second;
    if (ScrollList* list = press.list.get()) {
        // 10 pixels at 96 dpi, 20 at 192 dpi.
        const float threshold = EventSystem::kDragThreshold * Screen::dpi() / 96.0f;  // the same finger travel on any display
        if (!press.dragging && (p.position - press.start).Length() > threshold) {
            press.dragging = true;
            list->BeginDrag();
            // From here on the press belongs to the list: the button loses its pressed look and is
            // forgotten, so End finds none to click.
            if (Button* b = press.button.get()) b->SetPressed(false);
            press.button.reset();
        }
        // Moves by the step since the last frame, not since the start. At 96 dpi, a press at y
        // 100, then 108, then 115 starts its drag on the last step and scrolls by 7, not 15, so
        // the list doesn't jump by the threshold.
        if (press.dragging) list->DragBy(p.position.y - press.last.y);
    }
    press.last = p.position;
}

void End(World& world, const Pointer& p, bool canceled) {
    auto it = S().presses.find(p.id);
    if (it == S().presses.end()) return;
    const Press press = it->second;
    // Erased before the early returns and before the listeners run, so no path leaves the entry
    // behind.
    S().presses.erase(it);
    if (ScrollList* list = press.list.get(); list && press.dragging) list->EndDrag();
    Button* b = press.button.get();
    if (!b) return;
    b->SetPressed(false);
    if (canceled || !b->isActiveAndEnabled() || !b->IsInteractable()) return;
    // A fresh raycast at the release point: the topmost element must be the button's object or a
    // descendant, such as its label. Sliding off and back on still clicks if no drag began.
    if (IsUnder(Raycast(world, p.position), b->gameObject())) b->onClick.Invoke();
}

// The button under the mouse shows its highlight (desktop only: a finger does not hover).
void Hover(World& world) {
    State& s = S();
    Button* now = nullptr;
    if (Input::mousePresent())
        if (GameObject* hit = Raycast(world, Input::mousePosition().XY()))
            if (Button* b = hit->GetComponentInParent<Button>(); b && b->isActiveAndEnabled() && b->IsInteractable()) now = b;
    // Reads as null when the button has been destroyed, so only a living one has its highlight
    // taken away. A button that stops being interactable under the mouse counts as left.
    Button* before = s.hovered.get();
    if (before == now) return;
    if (before) before->SetHighlighted(false);
    if (now) now->SetHighlighted(true);
    s.hovered = now;
}

}  // namespace

GameObject* EventSystem::RaycastUi(Vec2 p) {
    World* world = World::Current();
    return world ? Raycast(*world, p) : nullptr;
}

bool EventSystem::IsPointerOverGameObject() {
    if (Input::mousePresent() || Input::touchCount() == 0) return IsPointerOverGameObject(kMousePointer);
    return RaycastUi(Input::GetTouch(0).position) != nullptr;
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    if (fingerId == kMousePointer) return RaycastUi(Input::mousePosition().XY()) != nullptr;
    for (const Touch& t : Input::touches())
        if (t.fingerId == fingerId) return RaycastUi(t.position) != nullptr;
    return false;
}

void EventSystem::Process(World& world) {
    for (const Pointer& p : Pointers()) {
        switch (p.phase) {
            case Phase::Began: Begin(world, p); break;
            case Phase::Held: Hold(p); break;
            // The release position passes through Hold first, so a last movement beyond the
            // threshold still becomes a drag instead of a click.
            case Phase::Ended: Hold(p); End(world, p, false); break;
            case Phase::Canceled: End(world, p, true); break;
        }
    }
    Hover(world);
    if (const Vec2 wheel = Input::mouseScrollDelta(); wheel.y != 0)
        if (GameObject* hit = Raycast(world, Input::mousePosition().XY()))
            if (ScrollList* list = hit->GetComponentInParent<ScrollList>()) list->Wheel(wheel.y);
    if (InputField* field = S().focused.get()) {
        // A field disabled or hidden while focused is let go instead of receiving the frame's
        // text.
        if (!field->isActiveAndEnabled()) {
            field->DeactivateInputField();
        } else {
            const bool submit = Input::GetKeyDown(KeyCode::Return);
            field->Type(Input::inputString(), Input::GetKeyDown(KeyCode::Backspace) ? 1 : 0, submit);
        }
    }
}

InputField* EventSystem::focused() { return S().focused.get(); }

// The old field is deactivated while it is still the focused one; only then does the new one take
// its place. A null field drops the focus and the request for text input.
void EventSystem::SetFocus(InputField* field) {
    State& s = S();
    if (s.focused.get() == field) return;
    if (InputField* old = s.focused.get()) old->DeactivateInputField();
    s.focused = field;
    Input::RequestTextInput(field != nullptr);
}

void EventSystem::ClearFocus(InputField* field) {
    State& s = S();
    // A field that doesn't hold the focus can't take it from the one that does.
    if (s.focused.get() != field) return;
    s.focused.reset();
    Input::RequestTextInput(false);
}

void EventSystem::Reset() { S() = State{}; }

}  // namespace engine

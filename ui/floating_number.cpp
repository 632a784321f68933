/*
 * Creates a text label on the canvas and lets it rise, fade and remove itself. Spawn turns the
 * world point into a screen point once, so the number does not follow its enemy or the camera
 * afterwards. OnUpdate turns the age into a progress from 0 to 1 that drives size, height and
 * opacity.
 */
#include "ui/floating_number.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene_api.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Arcwyn::UI {

FloatingNumber* FloatingNumber::Spawn(engine::Vec3 at, const std::string& text, const NumberStyle& style) {
    engine::GameObject* canvas = engine::Find("Canvas");
    const engine::Camera* camera = engine::Camera::main();
    // Without a canvas or a main camera nothing is created, so a caller that uses the result must
    // expect null.
    if (!canvas || !camera) return nullptr;
    engine::GameObject* object = engine::CurrentWorld().CreateObject("Floating Number", &canvas->transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {220, static_cast<float>(style.fontSize) * 1.4f};
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = style.fontSize;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->wrap = false;
    label->color = style.color;
    label->outlineWidth = 3;
    label->outlineColor = engine::Color::Rgb(20, 12, 30);
    auto* number = object->AddComponent<FloatingNumber>();
    // Kept because OnUpdate reads the lifetime and the starting opacity from it.
    number->style = style;
    const engine::Vec3 screen = camera->WorldToScreenPoint(at);
    number->start_ = {screen.x, screen.y};
    rect->SetScreenPosition(number->start_);
    return number;
}

void FloatingNumber::OnUpdate() {
    age_ += engine::Time::deltaTime();
    // A lifetime of zero or less counts as already over, so the number goes at its first update.
    const float t = style.seconds > 0 ? age_ / style.seconds : 1.0f;
    if (t >= 1) {
        engine::Destroy(&gameObject());
        return;
    }
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    auto* label = gameObject().GetComponent<engine::Text>();
    if (!rect || !label) return;
    // A quick pop, a steady rise, and a fade over the last part of its life.
    const float scale = 1 + 0.35f * std::max(0.0f, 1 - t * 6);
    // The size starts at 1.35, is 1.175 after a twelfth of the life and stays at 1 from a sixth
    // on.
    transform().SetLocalScale({scale, scale, 1});
    // Dividing by the pop's scale takes it out again, so the pop does not stretch the rise. The
    // scale must be set before this is read.
    const float pixelsPerUnit = engine::UiScaleOf(gameObject()).y / std::max(scale, 0.01f);
    rect->SetScreenPosition({start_.x, start_.y + rise * pixelsPerUnit * (1 - (1 - t) * (1 - t))});
    // Fully opaque until 0.6 of its life, half clear at 0.8.
    const float alpha = std::clamp((1 - t) / 0.4f, 0.0f, 1.0f);
    label->color.a = style.color.a * alpha;
    label->outlineColor.a = alpha;
}

}  // namespace Arcwyn::UI

#pragma once
// The settings section: one row per player setting (label on the left, its controls on the
// right) in a list that scrolls when the rows outgrow it. The fight's pause panel shows it;
// any screen may place one.
//
// To add a setting: declare it in game/settings.h (a Switch, Choice or Level with its
// preference key and default), then add one line to kSettingRows in settings_section.cpp with
// the row's label. Code that needs the value reads the setting's Get() where it uses it; code
// that must act on a change (a volume) subscribes to Settings::OnSettingChanged().
#include "engine/core/world.h"
#include "scenes/ui_kit.h"

namespace settings_section {

// Row objects are named "Setting <label>"; a switch or choice has one button "<label> Value",
// a level has "<label> Less" and "<label> More" around its value text "<label> Value".
engine::GameObject* Build(engine::World& w, engine::Transform& parent, const ui_kit::Layout& layout);
// The height at which every row shows without scrolling.
float HeightOfEveryRow();

}  // namespace settings_section

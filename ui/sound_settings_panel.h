#pragma once
// The sound settings as rows of buttons (music and effects volume down and up, vibration on
// and off), on the menu and on the fight's pause panel. Each press changes the setting at
// once and shows the new value.
#include "engine/core/component.h"
#include "engine/ui/text.h"

class SoundSettingsPanel : public engine::ComponentT<SoundSettingsPanel> {
public:
    engine::Ref<engine::Text> musicValue;
    engine::Ref<engine::Text> effectsValue;
    engine::Ref<engine::Text> vibrationValue;

    void OnStart() override;

    void MusicDown();
    void MusicUp();
    void EffectsDown();
    void EffectsUp();
    void ToggleVibration();

private:
    void Refresh() const;
};

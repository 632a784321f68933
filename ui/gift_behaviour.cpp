/*
 * Removes the gift's object when it is clicked, either through OnClick directly or through a
 * listener on the object's own Button.
 */
#include "ui/gift_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_api.h"
#include "engine/ui/button.h"

void GiftBehaviour::OnStart() {
    if (engine::Button* button = gameObject().GetComponent<engine::Button>()) {
        // The listener holds a Ref and looks it up at each click, so it does nothing once this
        // component is gone.
        const engine::Ref<GiftBehaviour> self(this);
        button->onClick.AddListener([self] {
            if (GiftBehaviour* gift = self.get()) gift->OnClick();
        });
    }
}

void GiftBehaviour::OnClick() { engine::Destroy(&gameObject()); }

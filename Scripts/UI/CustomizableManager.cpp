/*
 * Keeps a single shared instance through which a selected card clears the marks of its rivals, and
 * reruns the full refresh of the listed cards on request.
 */
#include "Scripts/UI/CustomizableManager.h"

#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/Customizable.h"
#include "engine/core/World.h"

void CustomizableManager::OnCreate() {
    // A second copy destroys its whole object, not just this component, and leaves Instance with
    // the first.
    if (Instance && Instance.get() != this) {
        object().world().Destroy(object());
        return;
    }
    Instance = this;
}

void CustomizableManager::OnStart() {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound("ButtonSound");
    }
}

void CustomizableManager::DeselectOthers(const Customizable& selectedItem) {
    // Cars and worlds are selected independently, so picking a car leaves the marks on the chosen
    // world alone.
    for (const eng::Ref<Customizable>& card : selectedItem.isCar ? carItems : worldItems) {
        if (Customizable* c = card.get(); c != nullptr && c != &selectedItem) {
            c->ClearSelectionMarks();
        }
    }
}

void CustomizableManager::UpdateList() {
    // Copies: a refresh never changes the lists, but a card destroyed with its scene is skipped.
    for (const eng::Ref<Customizable>& card : std::vector<eng::Ref<Customizable>>(carItems)) {
        if (Customizable* c = card.get()) {
            c->DefaultItems();
        }
    }
    for (const eng::Ref<Customizable>& card : std::vector<eng::Ref<Customizable>>(worldItems)) {
        if (Customizable* c = card.get()) {
            c->DefaultItems();
        }
    }
}

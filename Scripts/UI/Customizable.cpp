/*
 * Refreshes a card as a chain: the default items are marked owned, the mask bit is carried over,
 * the locked or owned look is chosen, and an owned card then compares its number with the stored
 * selection. Selecting works the other way round, storing the number first and then updating the
 * marks on this card and, through CustomizableManager, on the others of its kind.
 */
#include "Scripts/UI/Customizable.h"

#include "Scripts/LevelManager/PrefKeys.h"
#include "Scripts/ShopManager/Ownership.h"
#include "Scripts/ShopManager/ShopManager.h"
#include "Scripts/SoundManager/SoundManager.h"
#include "Scripts/UI/CustomizableManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace {

void Show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) {
        p->SetActive(on);
    }
}

void PlaySound(const char* title) {
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlaySound(title);
    }
}

} // namespace

const char* Customizable::MaskKey() const {
    return isCar ? PrefKeys::CarPurchaseData : PrefKeys::WorldPurchaseData;
}

const char* Customizable::SelectionKey() const {
    return isCar ? PrefKeys::SelectedCar : PrefKeys::SelectedWorld;
}

void Customizable::SelectItem() {
    PlaySound("CustomizationSound");
    eng::Preferences& prefs = eng::Engine::Current().prefs();
    prefs.SetInt(SelectionKey(), itemNumber);
    prefs.Save();
    if (CustomizableManager* manager = CustomizableManager::Instance.get()) {
        manager->DeselectOthers(*this);
    }
    Show(checkmark, true);
    Show(backgroundEffect, true);
}

void Customizable::OpenShop() {
    PlaySound("ButtonSound");
    object().world().LoadScene(ShopManager::kSceneName, eng::LoadMode::Additive);
}

void Customizable::DefaultItems() {
    Ownership::MarkOwned(PrefKeys::DefaultCar);
    Ownership::MarkOwned(PrefKeys::DefaultWorld);
    CheckIfPurchased();
}

void Customizable::CheckIfPurchased() {
    // Works one way only: a clear bit takes nothing back, so an item already marked owned under
    // its name stays owned.
    if (Ownership::IsBitSet(MaskKey(), itemNumber)) {
        Ownership::MarkOwned(itemName);
    }
    // Comes after all the marking, so one save also covers the defaults set in DefaultItems.
    eng::Engine::Current().prefs().Save();
    CheckIfItemAvailableOrNot();
}

void Customizable::CheckIfItemAvailableOrNot() {
    if (Ownership::IsOwned(itemName)) {
        if (background) {
            background->color = backgroundColor;
        }
        if (icon) {
            icon->color = kOwnedTint;
        }
        Show(lockIcon, false);
        Show(selectButton, true);
        Show(shopButton, false);
        CheckIfItemSelectedOrNot();
        return;
    }
    if (icon) {
        icon->color = kLockedTint;
    }
    // The selection check is not run for a locked card, so its marks are cleared here even if its
    // number is the stored one.
    Show(checkmark, false);
    Show(lockIcon, true);
    Show(selectButton, false);
    Show(shopButton, true);
    Show(backgroundEffect, false);
}

void Customizable::CheckIfItemSelectedOrNot() {
    // With nothing stored, the number 0 card of each kind counts as selected.
    const bool selected = eng::Engine::Current().prefs().GetInt(SelectionKey(), 0) == itemNumber;
    Show(checkmark, selected);
    Show(backgroundEffect, selected);
}

void Customizable::ClearSelectionMarks() {
    Show(checkmark, false);
    Show(backgroundEffect, false);
}

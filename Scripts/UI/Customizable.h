/// @file Customizable.h An item card: one car or world shown locked, owned or selected.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Image;
class Object;
} // namespace eng

/// Copies its item's bit from the ownership mask into the item's text key, then shows the look
/// the text key calls for. Its looks and buttons go by the text key alone.
class Customizable : public eng::Behaviour<Customizable> {
public:
    eng::Ref<eng::Image> background;        ///< tinted while the item is owned
    eng::Vec4 backgroundColor{0.0f};        ///< that tint
    eng::Ref<eng::Object> backgroundEffect; ///< highlight of the selected card
    eng::Ref<eng::Image> icon;              ///< the item's picture, grey while locked
    eng::Ref<eng::Object> lockIcon;         ///< shown while the item is not owned
    eng::Ref<eng::Object> checkmark;        ///< shown on the selected card
    eng::Ref<eng::Object> selectButton;     ///< bound to SelectItem; shown while owned
    eng::Ref<eng::Object> shopButton;       ///< bound to OpenShop; shown while not owned
    std::string itemName;                   ///< the item name, which is its text key
    int itemNumber = 0;                     ///< the item number, the bit in the mask
    bool isCar = false;                     ///< car card, else world card

    /// Icon tint of a locked card.
    static inline const eng::Vec4 kLockedTint{0.5f, 0.5f, 0.5f, 1.0f};
    /// Icon tint of an owned card.
    static inline const eng::Vec4 kOwnedTint{1.0f, 1.0f, 1.0f, 1.0f};

    void OnStart() override { DefaultItems(); }

    /// Makes this item the car or world of play.
    void SelectItem();
    /// Opens the shop on top of the current scene.
    void OpenShop();
    /// The card refresh: default keys, mask to text key, then the look.
    void DefaultItems();
    void CheckIfPurchased();
    void CheckIfItemAvailableOrNot();
    void CheckIfItemSelectedOrNot();
    /// Runs the refresh.
    void UpdateItem() { DefaultItems(); }

    /// Hides the selection marks (checkmark and effect).
    void ClearSelectionMarks();

    /// "CarPurchaseData" or "WorldPurchaseData".
    const char* MaskKey() const;
    /// "SelectedCar" or "SelectedWorld".
    const char* SelectionKey() const;
};

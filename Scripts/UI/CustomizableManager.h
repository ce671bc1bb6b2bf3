/// @file CustomizableManager.h The card manager: the car and world cards of one scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

class Customizable;

/// One per card scene. Keeps a single selection mark per kind and refreshes every card when the
/// shop above closes.
class CustomizableManager : public eng::Behaviour<CustomizableManager> {
public:
    /// The live card manager; a destroyed one counts as absent until a newer one claims it.
    static inline eng::Ref<CustomizableManager> Instance;

    std::vector<eng::Ref<Customizable>> carItems;   ///< the car cards
    std::vector<eng::Ref<Customizable>> worldItems; ///< the world cards

    /// A second live manager removes its whole object.
    void OnCreate() override;
    void OnStart() override;

    /// Clears the marks of every other card of selectedItem's kind.
    void DeselectOthers(const Customizable& selectedItem);
    /// Refreshes the car cards in order, then the world cards.
    void UpdateList();
};

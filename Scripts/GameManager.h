/// @file GameManager.h Holds the signed-in user record for the whole run, across scene loads.
#pragma once

#include "Scripts/UserModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <optional>

namespace eng {
class Text;
}

/// The first holder created in a run claims Instance and survives every scene load; a copy brought
/// by a later load removes its whole object on creation, so the record set by the registration is
/// never lost to a scene change.
class GameManager : public eng::Behaviour<GameManager> {
public:
    /// The one live holder; absent until the first one is created. Set only by the class itself.
    static const eng::Ref<GameManager>& Instance() { return instance_; }

    int targetValue = 10;           ///< countdown value (nothing in the game uses the countdown)
    eng::Ref<eng::Text> targetText; ///< countdown label
    /// The current user record: replaced, never merged, by each registration reply and cached reply.
    std::optional<UserModel> userModel;
    /// Set once the cached reply has been loaded as the current record.
    bool isUserLoggedIn = false;

    void OnCreate() override;
    /// Lowers targetValue by one while it is above 0.
    void DecreaseTargetValue();

private:
    static inline eng::Ref<GameManager> instance_;
};

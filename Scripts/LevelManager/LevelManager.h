/// @file LevelManager.h The level controller: level parameters, stored totals, HUD and in-game buttons.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Button;
class Text;
struct Scene;
enum class LoadMode;
} // namespace eng

class PopupController;

/// One per game scene, reached through Instance. Everything a level depends on is derived from the
/// level number by the four formulas below; nothing caches them.
class LevelManager : public eng::Behaviour<LevelManager> {
public:
    /// The live controller; set on creation, never cleared (a destroyed one reads absent).
    static inline eng::Ref<LevelManager> Instance;

    // Tuning of the level formulas.
    bool overrideLevel = false; ///< test mode: play testLevel instead of the stored level
    int testLevel = 1;          ///< the level used in test mode
    int baseCoin = 3;           ///< coins at level 1
    int baseBlock = 2;          ///< block tiles at level 1
    float baseSpeed = 0.25f;    ///< car speed at level 1, world units per second
    int baseGridNumber = 5;     ///< board side at level 1
    float coinGrowth = 0.5f;    ///< coins added per level
    float blockGrowth = 0.2f;   ///< block tiles added per level
    float speedGrowth = 0.01f;  ///< speed added per level
    float gridGrowth = 0.02f;   ///< board cells per side added per level
    int maxCoin = 15;           ///< cap of the coin count
    int maxBlock = 15;          ///< cap of the block count
    int maxGridNumber = 9;      ///< cap of the board side

    // Scene references. The labels and popups are found by name when the scene leaves them unset.
    eng::Ref<eng::Text> levelText;               ///< HUD: level number ("LevelCounter")
    eng::Ref<eng::Text> totalCoinText;           ///< HUD: coin balance ("TotalCoinCounter")
    eng::Ref<eng::Text> collectedCoinCounter;    ///< win popup: coins of this level
    eng::Ref<eng::Text> totalCoinCounter;        ///< win popup: balance after the win
    eng::Ref<eng::Text> winningStreakCounter;    ///< win popup: the win streak
    eng::Ref<eng::Object> winPopup;              ///< "WinPopup"
    eng::Ref<eng::Object> failPopup;             ///< "FailPopup"
    eng::Ref<PopupController> insufficientPopup; ///< toast for too few slow-down tokens
    bool isPlayerInputDisabled = false;          ///< set by a crash or fall, tested by placement
    int costOfTileRefresh = 5;                   ///< price of one shuffle in shuffle tokens
    eng::Ref<eng::Text> shuffleTokensCountText;  ///< shuffle-token total
    eng::Ref<eng::Button> tileRefreshButton;     ///< the shuffle button
    int costOfCarSpeedControll = 5;              ///< price of one slow-down in slow-down tokens
    eng::Ref<eng::Text> slowdownTokensCountText; ///< slow-down-token total
    float timeOfCarSpeedControll = 5.0f;         ///< slow-down duration in seconds
    eng::Ref<eng::Button> carControllerButton;   ///< the slow-down button
    eng::Ref<eng::Object> pauseButton;           ///< the pause button
    bool _isGamePaused = false;                  ///< true while paused; read by the car

    eng::Ref<eng::Object> forceUpdatePopup;  ///< hidden when the scene starts
    eng::Ref<eng::Object> carFastForwardBtn; ///< the fast-forward button
    eng::Ref<eng::Object> gridManager;       ///< the board root: parent of everything the board makes
    eng::Ref<eng::Object> roadViewerCanvas;  ///< root of the tile tray

    void OnCreate() override;
    void OnStart() override;

    // --- level parameters -------------------------------------------------------------------------
    int CurrentLevel() const { return overrideLevel ? testLevel : _currentLevel; }
    /// Cells on each side of the square board.
    int GridCount() const;
    int CoinCount() const;
    int BlockRoadCount() const;
    /// The car's driving speed in world units per second.
    float CarSpeed() const;

    /// Reloads the level and the three totals from the store, then refreshes the HUD.
    void LoadProgress();
    /// Writes the level and saves the store. The coin balance is left as the store holds it.
    void SaveProgress();

    int TotalCollectedCoins() const { return _totalCollectedCoins; }
    int TotalShuffleToken() const { return _totalShuffleTokenCount; }
    int TotalSlowdownToken() const { return _totalSlowdownTokenCount; }

    /// Counts one coin the car picked up in this level.
    void AddCollectedCoin() { ++_currentLevelCoins; }
    /// Coins picked up in this level so far.
    int CollectedCoinsThisLevel() const { return _currentLevelCoins; }

    void OnSceneLoaded(const eng::Scene& scene, eng::LoadMode mode);

    /// Next level: raise the level (outside test mode; the last level, 2147483647, stays), save and
    /// reload the game scene.
    void OnLevelComplete();
    /// Retry: the win streak hears of the loss, then the game scene reloads at the same level.
    void OnLevelFailed();
    /// Loads the active scene again by its index, after the game-played report and the upload.
    void ReloadLevel();

    // --- level outcomes and in-game buttons -------------------------------------------------------
    /// Win bookkeeping: the win streak hears of the win first (its reward may add coins), then this
    /// level's coins join the balance the store holds now; all of it is saved in one save.
    void AddCollectedCoinAtTheEndofLevel();
    /// Hides the board root, with the car and every routine on it, and the tray.
    void GameEndPopUp();
    /// Fills the win popup's counters; the token figures are this controller's copies.
    void UpdateWinPopupUi();
    /// Hides the slow-down, shuffle and pause buttons after a fail; fast-forward is left as it is.
    void DeactiveAllButtons();
    /// Pause (true) hides the board and the tray; resume (false) shows them and drives on.
    void IsGamePaused(bool isPaused);
    /// The slow-down button: pays its tokens, then slows the car and dims the button for a while.
    void CarController();
    /// The fast-forward button: triples the car's speed for the rest of the level.
    void OnCarFastForwardClicked();
    /// Loads the shop on top of the game scene.
    void OpenShop();

    /// The shared count formula: base + floor(growth * (level - 1)) in single precision, capped.
    static int LevelCount(int base, float growth, int cap, int level);

private:
    void UpdateUIText();
    void AssignUITextReferences();
    eng::Routine DelayedUIUpdate();
    void OnCarControllerClicked();
    /// Keeps the slow-down button dimmed and unpressable for the slow-down's length of game time.
    eng::Routine CooldownRoutine();

    int _currentLevel = 1;
    int _currentLevelCoins = 0;
    int _totalCollectedCoins = 0;
    int _totalShuffleTokenCount = 0;
    int _totalSlowdownTokenCount = 0;
};

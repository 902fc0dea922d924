#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The main menu ("MainMenu"): play, quit behind a confirmation (also on the back key), more
// games, a banner, and a rate-us dialog on every third visit until the player agrees to rate.
// Every control handler plays the click sound first unless its line says otherwise.
class MainMenuScriptNew : public Behaviour {
 public:
  Ref<GameObject> MainMenuButtons;  // the group of the menu's buttons; shown while idle
  Ref<GameObject> RateUsDialog;     // the rate-us dialog with like and later; hidden at start
  Ref<GameObject> ExitDialog;       // the quit confirmation with yes and no; hidden at start

  // Once, in the first frame: banner top right, time scale 1, dialogs hidden and buttons shown,
  // then the rate-us cadence: "ShowRateDialog" (default 1) a multiple of 3 and "AlreadyRated"
  // (default 0) 0 opens the dialog; the count is stored plus 1 on every visit.
  void Start() override;
  // Every frame: the back key (escape) going down opens the exit dialog, over any dialog.
  void Update() override;

  void PlayButtonClicked();      // interstitial (before the click), then "ModeSelection"
  void ShowRateDialog();         // rate-us dialog on, buttons off; no sound
  void LikeButtonClicked();      // "AlreadyRated" = 1 (before the click), dialog off, the game's
                                 // store page opened
  void LaterButtonClicked();     // dialog off, buttons on, for this visit only
  void ShowExitDialog();         // buttons off, exit dialog on; no sound
  void QuitButtonClicked();      // ShowExitDialog
  void YesButtonClicked();       // quits the application
  void NoButtonClicked();        // buttons on, exit dialog off
  void MoreAppsButtonClicked();  // the maker's store page opened

  static void Describe(TypeInfo<MainMenuScriptNew>& t);
};

}  // namespace busline

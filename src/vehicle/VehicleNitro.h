#pragma once

#include <array>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class Image;
class Rigidbody;

// The nitro boost of a bus, on the object of its Rigidbody. While the level's nitro button is
// held it pushes the bus forward (below `maxVelocity`), shows the two exhaust flames, drains the
// nitro bar and, in Acceleration mode, widens the main camera's field of view up to `EndLook`;
// released, the bar refills and the view narrows back to `startLook`. In the level mode an
// empty bar ends the boost; in the stunt mode it does not.
//
// Rates: the bar (fill 0..1) drains 0.1 per second in Update while held, and another 0.1 per
// second in the physics step while the Acceleration push is applied; it refills 0.08 per second
// while released, and at the start of a level-mode level fills 35 per second until the first
// press. The view rises 40 and falls 60 degrees per second.
//
// Lifecycle: OnEnable takes the body and listens to the level controller's nitro button, which
// OnDisable stops; Start reads "SelectedMode" (default 0; 2 levels, 1 stunt)
// and, in the level mode, starts the quick fill and enables the bar's image. Update does the
// Impulse push and the bar; FixedUpdate (before each physics step) the Acceleration push and
// the view.
class VehicleNitro : public Behaviour {
 public:
  // How the push is applied.
  enum class Mode {
    Acceleration = 0,  // each physics step, `value` m/s^2 forward whatever the mass
    Impulse = 1        // each frame, `value` m/s added forward at once
  };

  Mode mode = Mode::Acceleration;    // scene setting
  float value = 10;                  // strength of the push (see Mode); default 10
  float maxVelocity = 50;            // m/s: pushes only while the body is slower; default 50
  float startLook = 60;              // degrees: the camera's normal field of view; scene setting
  float EndLook = 75;                // degrees: the field of view reached while boosting
  Ref<Image> nitrobar;               // the bar; its fill is the nitro left. Null: the scene's
                                     // image named "nitrobar" is taken at Start
  Ref<GameObject> Car1AfterBurner1;  // exhaust flame, active while the button is held
  Ref<GameObject> Car1AfterBurner2;  // exhaust flame, active while the button is held

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // Start boosting: the quick fill ends for good, the flames show.
  void NitroButtonClickedDown1();
  // Stop boosting: the flames hide. Also called when the bar empties in the level mode.
  void NitroButtonClickedUp1();

  bool boosting() const { return NitroClicked; }
  bool pushedLastStep() const { return isNitro; }
  static void Describe(TypeInfo<VehicleNitro>& t);

 private:
  float Fill() const;
  void AddFill(float delta);  // clamped to 0..1 by the image
  void PushAcceleration(float dt);
  void RestoreView(float dt);
  float Speed() const;  // m/s, the body's; 0 without one

  bool NitroClicked = false;           // the nitro button is held
  bool nitrobarimage = false;          // the quick fill at the start of a level-mode level
  Ref<Rigidbody> m_rigidbody;          // the body on this object, from OnEnable on
  bool isNitro = false;                // the Acceleration push was applied in the last physics step
  int Selectedmode = 0;                // "SelectedMode" as read at Start
  Event::Handle pressListener_ = 0;    // on GameplayScript::nitroPressed while enabled
  Event::Handle releaseListener_ = 0;  // on GameplayScript::nitroReleased while enabled
};

template <>
struct EnumNames<VehicleNitro::Mode> {
  static constexpr std::array<std::string_view, 2> names{"Acceleration", "Impulse"};
  static_assert(names.size() == static_cast<size_t>(VehicleNitro::Mode::Impulse) + 1);
};

}  // namespace busline

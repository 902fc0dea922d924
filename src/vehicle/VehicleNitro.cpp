/*
 * Turns the level controller's nitro press and release events into a push on the bus's body, a
 * draining bar and a wider camera view. The two button handlers set NitroClicked, which Update and
 * FixedUpdate then read on their own clocks: Update handles the bar's refill and emptying and the
 * per-frame push, FixedUpdate the steady push and the view. isNitro carries the result of
 * PushAcceleration to RestoreView, so the push has to run first in each step. The bar's fill is
 * the only store of the nitro left.
 */
#include "vehicle/VehicleNitro.h"

#include "level/GameplayScript.h"
#include "platform/core/FindRequired.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "state/PrefKeys.h"

namespace busline {

namespace {

// At 35 per second an empty bar is full in about 0.03 s, two frames at 60 per second.
constexpr float kQuickFillRate = 35;  // fill per second at the start of a level-mode level
// While the Acceleration push is applied both drains add up to 0.2 per second, so a full bar lasts
// 5 s; with the button held but no such push it lasts 10 s.
constexpr float kDrainRate = 0.1f;    // fill per second while held (per frame and per push)
constexpr float kRefillRate = 0.08f;  // fill per second while released
constexpr float kViewRiseRate = 40;   // degrees per second while pushing
constexpr float kViewFallRate = 60;   // degrees per second after release

// The bar is a UI object of the level screen, not of the bus: a bus placed from its own prefab
// cannot reference it, so it is found by the name the level controller also uses.
Image* FindBar(const Component& asker) {
  return RequiredComponent<Image>(FindRequired("nitrobar", asker, true), asker);
}

}  // namespace

void VehicleNitro::OnEnable() {
  m_rigidbody.Set(gameObject().GetComponent<Rigidbody>());
  pressListener_ = GameplayScript::nitroPressed.Add([this] { NitroButtonClickedDown1(); });
  releaseListener_ = GameplayScript::nitroReleased.Add([this] { NitroButtonClickedUp1(); });
}

void VehicleNitro::OnDisable() {
  GameplayScript::nitroPressed.Remove(pressListener_);
  GameplayScript::nitroReleased.Remove(releaseListener_);
  pressListener_ = releaseListener_ = 0;
}

void VehicleNitro::Start() {
  if (!nitrobar.Peek()) nitrobar.Set(FindBar(*this));
  Selectedmode = Prefs::GetInt(prefkeys::kSelectedMode, prefkeys::kSelectedModeDefault);
  if (Selectedmode == prefkeys::kModeLevels) {
    nitrobarimage = true;
    nitrobar.With([](Image& bar) { bar.SetEnabled(true); });
  }
}

float VehicleNitro::Fill() const {
  const Image* bar = nitrobar.Get();
  return bar ? bar->fillAmount() : 0;
}

void VehicleNitro::AddFill(float delta) {
  nitrobar.With([delta](Image& bar) { bar.SetFillAmount(bar.fillAmount() + delta); });
}

float VehicleNitro::Speed() const {
  const Rigidbody* body = m_rigidbody.Get();
  return body ? body->velocity().magnitude() : 0;
}

void VehicleNitro::Update() {
  const float dt = Time::deltaTime();
  if (mode == Mode::Impulse && NitroClicked && Speed() < maxVelocity) {
    m_rigidbody.With([this](Rigidbody& b) {
      b.AddRelativeForce({0, 0, value}, ForceMode::VelocityChange);
    });
  }
  if (nitrobarimage && Fill() < 1) AddFill(kQuickFillRate * dt);
  // Fill() is also 0 without a bar, so the Peek keeps a missing bar from counting as an empty one.
  // The exact test works because the image clamps the fill at 0.
  if (nitrobar.Peek() && Fill() == 0) {
    GameplayScript* level = GameplayScript::instance.Peek();
    if (Selectedmode == prefkeys::kModeLevels) {
      if (level) SetActive(level->nitrobutton, true);
      // Clears NitroClicked, so the AddFill below already refills in this frame; boosting resumes
      // only with a new press.
      NitroButtonClickedUp1();
    } else if (Selectedmode == prefkeys::kModeStunt) {
      if (level) SetActive(level->nitrobutton, true);
    }
  }
  AddFill(dt * (NitroClicked ? -kDrainRate : kRefillRate));
}

void VehicleNitro::FixedUpdate() {
  const float dt = Time::fixedDeltaTime();
  if (mode == Mode::Acceleration) PushAcceleration(dt);
  RestoreView(dt);
}

void VehicleNitro::PushAcceleration(float dt) {
  if (!NitroClicked) {
    isNitro = false;
    return;
  }
  // With isNitro still true, RestoreView leaves the widened view alone while the bus holds its top
  // speed.
  if (Speed() >= maxVelocity) return;  // no push, no drain; isNitro keeps its value
  AddFill(-kDrainRate * dt);
  isNitro = true;
  m_rigidbody.With([this](Rigidbody& b) {
    b.AddRelativeForce({0, 0, value}, ForceMode::Acceleration);
  });
  if (Camera* camera = Camera::main(); camera && camera->fieldOfView() < EndLook) {
    camera->SetFieldOfView(camera->fieldOfView() + kViewRiseRate * dt);
    if (camera->fieldOfView() > EndLook) camera->SetFieldOfView(EndLook);
  }
}

void VehicleNitro::RestoreView(float dt) {
  Camera* camera = Camera::main();
  if (!camera || isNitro) return;
  if (camera->fieldOfView() > startLook)
    camera->SetFieldOfView(camera->fieldOfView() - kViewFallRate * dt);
  // Also catches the overshoot of the step above: with startLook 60 and a 0.02 s step, 60.5 falls
  // by 1.2 to 59.3 and is set to 60.
  if (camera->fieldOfView() < startLook) camera->SetFieldOfView(startLook);
}

void VehicleNitro::NitroButtonClickedDown1() {
  NitroClicked = true;
  nitrobarimage = false;
  SetActive(Car1AfterBurner1, true);
  SetActive(Car1AfterBurner2, true);
}

void VehicleNitro::NitroButtonClickedUp1() {
  NitroClicked = false;
  SetActive(Car1AfterBurner1, false);
  SetActive(Car1AfterBurner2, false);
}

void VehicleNitro::Describe(TypeInfo<VehicleNitro>& t) {
  t.field("mode", &VehicleNitro::mode)
      .field("value", &VehicleNitro::value)
      .field("maxVelocity", &VehicleNitro::maxVelocity, Limits::Unit("m/s"))
      .field("startLook", &VehicleNitro::startLook, Limits::Unit("deg"))
      .field("EndLook", &VehicleNitro::EndLook, Limits::Unit("deg"))
      .field("nitrobar", &VehicleNitro::nitrobar)
      .field("Car1AfterBurner1", &VehicleNitro::Car1AfterBurner1)
      .field("Car1AfterBurner2", &VehicleNitro::Car1AfterBurner2)
      .method("NitroButtonClickedDown1", &VehicleNitro::NitroButtonClickedDown1)
      .method("NitroButtonClickedUp1", &VehicleNitro::NitroButtonClickedUp1);
}

}  // namespace busline

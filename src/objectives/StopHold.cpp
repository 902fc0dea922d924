/*
 * Times a stop's hold with the indicator's fill amount, the only record of progress. The trigger
 * callbacks set `inside`, Update adds frame time to the fill meanwhile, and a true result tells
 * the stop that it can dock. Start must come first, since it collects the buses that Dock snaps.
 */
#include "objectives/StopHold.h"

#include "objectives/ParkingPositionScript.h"
#include "platform/core/FindRequired.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace busline {

namespace {

bool IsBus(Collider& other) {
  return TriggerBodyObject(other).CompareTag("Player");
}

void ShowHoldIndicator(const Ref<Image>& indicator) {
  indicator.With([](Image& i) { i.gameObject().SetActive(true); });
}

void ResetHoldIndicator(const Ref<Image>& indicator) {
  indicator.With([](Image& i) {
    i.SetFillAmount(0);
    i.gameObject().SetActive(false);
  });
}

// At 0.25 seconds a frame, four calls bring the fill from 0 to 1 and the fifth returns true.
// Without an image the hold never completes.
bool FillHoldIndicator(const Ref<Image>& indicator) {
  Image* image = indicator.Get();
  if (!image) return false;
  if (image->fillAmount() >= 1) return true;
  image->SetFillAmount(image->fillAmount() + Time::deltaTime());
  return false;
}

}  // namespace

void StopHold::Start(size_t busCount) {
  FillBuses(buses, busCount, stop);
  inside = false;
  docked = false;
}

bool StopHold::Update() {
  return inside && !docked && FillHoldIndicator(indicator);
}

void StopHold::OnTriggerEnter(Collider& other) {
  if (!IsBus(other)) return;
  inside = true;
  ShowHoldIndicator(indicator);
}

void StopHold::OnTriggerExit(Collider& other) {
  if (!IsBus(other)) return;
  inside = false;
  ResetHoldIndicator(indicator);
}

void StopHold::Dock() {
  indicator.With([](Image& i) { i.SetFillAmount(0); });
  // Update returns false from here on, even with the bus still inside.
  docked = true;
  DockBuses(buses, stop.transform());
  SetActive(mainCamera, false);
  SetActive(stopCamera, true);
  if (GameObject* marker = stop.gameObject().child(0)) marker->SetActive(false);
  if (GameObject* arrow = FindRequiredChild("arrow", stop)) arrow->SetActive(false);
}

}  // namespace busline

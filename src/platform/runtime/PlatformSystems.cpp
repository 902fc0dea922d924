/*
 * Builds the systems of one run, registers them with an engine in a fixed order and takes them off
 * in reverse. Parts holds the systems themselves, and its constructor moves the backends and the
 * store out of the options. The accessors return references into Parts, which stay valid as long
 * as the PlatformSystems object does. AddTo first resets settings shared by the whole process, so
 * that a run doesn't inherit what an earlier one left.
 */
#include "platform/runtime/PlatformSystems.h"

#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/StoreSystem.h"
#include "platform/services/Application.h"
#include "platform/services/Screen.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"

namespace busline {

namespace {
// A capturer given in the options wins over the render system's own; with neither, the empty
// function is what makes ScreenCapture report that it can't capture.
ScreenCapture::Capturer Capturer(RenderSystem& render, PlatformOptions& options) {
  if (options.capturer) return std::move(options.capturer);
  if (!options.captures) return {};
  return [&render](const std::string& path, int scale) {
    return render.CaptureScreenshot(path, scale);
  };
}
}  // namespace

struct PlatformSystems::Parts {
  explicit Parts(PlatformOptions& options)
      : audio(std::move(options.audio)),
        render(std::move(options.render)),
        capture(std::move(options.screenshots), Capturer(render, options)),
        storeSystem(options.store ? std::move(options.store) : Store::OpenInMemory()) {}

  PhysicsWorld physics;
  UISystem ui;
  AudioSystem audio;
  AdNetworkSystem ads;
  // Must stay declared before `capture`: members are built in this order and destroyed in reverse,
  // and the capturer may hold a reference to `render`.
  RenderSystem render;
  ScreenCapture capture;
  StoreSystem storeSystem;
};

PlatformSystems::PlatformSystems(PlatformOptions options)
    : opensLinks_(options.opensLinks),
      adNetworks_(options.adNetworks),
      parts_(std::make_unique<Parts>(options)) {
  AdNetworkSystem& ads = parts_->ads;
  // Passed as a callback so that the overlay's state is read when it is called, not once here.
  parts_->ui.SetModalBlocker([&ads] { return ads.overlay().fullScreenShowing(); });
}

// Defined here because deleting Parts needs its full type, which the header only declares.
PlatformSystems::~PlatformSystems() = default;

void PlatformSystems::AddTo(Engine& engine, EngineSystem* overlay) {
  ResetRunWideSwitches();
  // Remembered so that RemoveFrom can take the overlay out again.
  overlay_ = overlay;
  Parts& p = *parts_;
  engine.AddSystem(&p.physics);
  engine.AddSystem(&p.ui);
  engine.AddSystem(&p.audio);
  if (adNetworks_) engine.AddSystem(&p.ads);
  if (overlay_) engine.AddSystem(overlay_);
  engine.AddSystem(&p.render);
  engine.AddSystem(&p.capture);
  engine.AddSystem(&p.storeSystem);
}

void PlatformSystems::RemoveFrom(Engine& engine) {
  Parts& p = *parts_;
  engine.RemoveSystem(&p.storeSystem);
  engine.RemoveSystem(&p.capture);
  engine.RemoveSystem(&p.render);
  if (overlay_) engine.RemoveSystem(overlay_);
  // Doesn't depend on adNetworks_, since with the flag off the ads may still have been added by
  // hand.
  engine.RemoveSystem(&p.ads);
  engine.RemoveSystem(&p.audio);
  engine.RemoveSystem(&p.ui);
  engine.RemoveSystem(&p.physics);
}

PhysicsWorld& PlatformSystems::physics() {
  return parts_->physics;
}
const PhysicsWorld& PlatformSystems::physics() const {
  return parts_->physics;
}
UISystem& PlatformSystems::ui() {
  return parts_->ui;
}
AudioSystem& PlatformSystems::audio() {
  return parts_->audio;
}
AdNetworkSystem& PlatformSystems::ads() {
  return parts_->ads;
}
RenderSystem& PlatformSystems::render() {
  return parts_->render;
}
ScreenCapture& PlatformSystems::capture() {
  return parts_->capture;
}
Store& PlatformSystems::store() {
  return parts_->storeSystem.store();
}
StoreSystem& PlatformSystems::storeSystem() {
  return parts_->storeSystem;
}

void PlatformSystems::ResetRunWideSwitches() const {
  Application::SetHeadless(!opensLinks_);
  Screen::SetSleepTimeout(Screen::kSystemSetting);
  VehicleKeyboardAxes::Shared() = {};
  VirtualJoystick::externalAxes = {};
}

}  // namespace busline

#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/AudioBackend.h"
#include "platform/render/RenderBackend.h"
#include "platform/services/ScreenCapture.h"
#include "platform/store/Store.h"

namespace busline {

class AdNetworkSystem;
class AudioSystem;
class Engine;
class EngineSystem;
class PhysicsWorld;
class RenderSystem;
class StoreSystem;
class UISystem;

// What a run's platform is made of, beyond the engine. Each is optional; left empty, the run is
// headless: silent, drawing nothing, capturing nothing, storing in memory.
struct PlatformOptions {
  std::unique_ptr<AudioBackend> audio;    // null: the null backend (silence)
  std::unique_ptr<RenderBackend> render;  // null: the null backend, which draws nothing
  std::unique_ptr<Store> store;           // null: a fresh in-memory store
  std::filesystem::path screenshots;      // the folder of the game's own captures
  bool captures = false;                  // the render backend's frames can be captured (a window)
  ScreenCapture::Capturer capturer;  // when set, takes the captures instead (a test's recorder)
  bool opensLinks = false;           // links open outside the game (a player's window)
  // false: ads() is made but not added, so that no ad network runs (a test of the game's
  // behaviour without one, or of a network added late by hand).
  bool adNetworks = true;
};

// Every platform system of a run, added to the engine in one order, the same in the game, the
// benchmarks and the tests:
//   physics, ui, audio, ads, [overlay], render, capture, store
// so that each frame phase meets them in that order: the physics step before UI events, the ad
// networks' news after the UI's, an overlay over the ads drawn before the frame, the capture
// after the frame is drawn, the store's news last. The overlay slot is the app's (the window's
// view of a full-screen ad); the rest is made here.
//
// Lifecycle: make it before the engine so that it outlives it (the engine's objects reach audio
// and ads while they go), then AddTo once. While added, AudioSystem::Current and
// AdNetworkSystem::Current are these, Prefs forwards to store(), the UI is inert under a
// full-screen ad, and the run-wide switches (links, screen sleep, the shared vehicle and joystick
// axes) start from their defaults. The engine's end removes them, or RemoveFrom earlier.
class PlatformSystems {
 public:
  explicit PlatformSystems(PlatformOptions options = {});
  ~PlatformSystems();
  PlatformSystems(const PlatformSystems&) = delete;
  PlatformSystems& operator=(const PlatformSystems&) = delete;

  // Adds every system to `engine` in the order above; `overlay`, when not null, between ads and
  // render (it must outlive its registration). Once per engine.
  void AddTo(Engine& engine, EngineSystem* overlay = nullptr);
  // Removes them (and the overlay), last added first.
  void RemoveFrom(Engine& engine);

  PhysicsWorld& physics();
  const PhysicsWorld& physics() const;
  UISystem& ui();
  AudioSystem& audio();
  AdNetworkSystem& ads();
  RenderSystem& render();
  ScreenCapture& capture();
  Store& store();
  StoreSystem& storeSystem();  // owns the store

 private:
  struct Parts;  // the systems, in the order above
  void ResetRunWideSwitches() const;

  bool opensLinks_;
  bool adNetworks_;
  std::unique_ptr<Parts> parts_;     // never null
  EngineSystem* overlay_ = nullptr;  // the app's, when it gave one
};

}  // namespace busline

#pragma once

namespace busline {

// A platform system plugged into the frame loop (physics, UI events, rendering, audio, the
// store's frame boundary). The core calls the hooks in registration order; it knows nothing
// else of the system. A system that game code reaches through a static accessor becomes the
// current one in OnAdded and stops being it in OnRemoved, never in its constructor, so a system
// made but never added is invisible.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Right after Engine::AddSystem has registered it.
  virtual void OnAdded() {}
  // Right after Engine::RemoveSystem (or the engine's end, once its objects are gone) has
  // unregistered it.
  virtual void OnRemoved() {}
  // After each physics step's FixedUpdate calls: step the world, deliver trigger and collision
  // callbacks.
  virtual void FixedStep() {}
  // Once a frame, after the fixed steps and before Update: input and UI events.
  virtual void ProcessInput() {}
  // After LateUpdate and before OnGUI.
  virtual void Render() {}
  // Before the old scene is torn down (its objects still exist).
  virtual void BeforeSceneSwitch() {}
  // After the new scene's Awake/OnEnable.
  virtual void AfterSceneSwitch() {}
  // Last thing of the frame, after destroys and any scene switch.
  virtual void EndOfFrame() {}
};

}  // namespace busline

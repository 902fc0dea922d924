#pragma once

#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderFrame.h"

namespace busline {

class GameObject;

// The renderer's engine system: in the Render phase (after LateUpdate, before OnGUI) it collects
// the frame's draw list from the running engine's scenes and hands it to the backend. With a
// backend that draws nothing (the null one, headless) it collects nothing. PlatformSystems makes
// it and adds it; it must outlive its registration.
class RenderSystem final : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);  // null: the null one
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  RenderBackend& backend() { return *backend_; }

  void Render() override;

  // Fills `frame` (after clearing it) with what the running engine shows now: the main camera,
  // then every enabled Light, MeshRenderer and LensFlare on objects active in the hierarchy and
  // not being destroyed, then the UI pass when a UISystem runs. A renderer without a MeshFilter
  // is skipped and reported once. Render's own step, public for tools and tests.
  void Collect(RenderFrame& frame);

  // Asks the backend for a PNG of the screen at `scale` times its size (1 or more); false when
  // it cannot (the null backend never can). A scale below 1 is refused with a log line.
  bool CaptureScreenshot(const std::string& path, int scale = 1);

 private:
  struct WorldPose;
  void Visit(GameObject& object, const WorldPose* parent, RenderFrame& frame);
  void CollectCamera(RenderFrame& frame) const;

  std::unique_ptr<RenderBackend> backend_;
  RenderFrame frame_;  // reused every frame
};

}  // namespace busline

#pragma once

namespace busline {

// An asynchronous scene load as its caller sees it. It never completes in the frame it was
// started; how many frames it takes depends only on the scene file.
class AsyncOperation {
 public:
  float progress() const { return progress_; }  // 0..1; 0.9 while loaded but held back; 1 when done
  bool isDone() const { return done_; }         // the new scene is active
  // When true (the default), the scene activates as soon as it has loaded.
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
};

}  // namespace busline

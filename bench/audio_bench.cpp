// What the sound costs: making every clip at start-up, and one block of the audio thread's mix.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/ClipRecipes.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/ClipLibrary.h"

namespace busline {
namespace {

ClipLibrary GameClips() {
  ClipLibrary clips;
  RegisterClips(clips);
  return clips;
}

void BM_SynthesiseEveryClip(benchmark::State& state) {
  const ClipLibrary clips = GameClips();
  for (auto _ : state)
    benchmark::DoNotOptimize(clips.RenderAll());
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1024-frame block at 48 kHz (21 ms of sound) with `voices` looping voices at odd pitches.
void BM_MixBlock(benchmark::State& state) {
  const std::vector<float> clip = GameClips().Render("music_menu");
  AudioMixer mixer(ClipLibrary::kSampleRate, 48000);
  for (int v = 0; v < state.range(0); ++v) {
    AudioMixer::Command play{AudioMixer::Op::kPlay, static_cast<uint64_t>(v + 1)};
    play.samples = clip.data();
    play.length = static_cast<uint32_t>(clip.size());
    play.loop = true;
    play.value = 0.1f;
    mixer.Post(play);
    AudioMixer::Command pitch{AudioMixer::Op::kPitch, static_cast<uint64_t>(v + 1)};
    pitch.value = 0.8f + 0.05f * static_cast<float>(v);
    mixer.Post(pitch);
  }
  mixer.Publish();
  std::vector<float> out(2 * 1024);
  for (auto _ : state) {
    mixer.Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busline

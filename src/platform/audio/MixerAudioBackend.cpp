/*
 * Turns playback calls into a change of the bookkeeping in state_ and a command for mixer_. state_
 * hands out the voice numbers and decides what counts as playing, while the mixer gets pointers to
 * samples that clips_ owns. Until the future in coming_ has delivered, Play parks sounds in
 * waiting_, and Advance starts them once the bank is there.
 */
#include "platform/audio/MixerAudioBackend.h"

#include <chrono>
#include <utility>

#include "platform/audio/ClipLibrary.h"

namespace busline {

MixerAudioBackend::MixerAudioBackend(ClipBank clips, int outputRate)
    : clips_(std::move(clips)), mixer_(ClipLibrary::kSampleRate, outputRate) {}

MixerAudioBackend::MixerAudioBackend(std::future<ClipBank> clips, int outputRate)
    : coming_(std::move(clips)), mixer_(ClipLibrary::kSampleRate, outputRate) {}

void MixerAudioBackend::Expect(std::future<ClipBank> clips, int outputRate) {
  coming_ = std::move(clips);
  mixer_.SetOutputRate(outputRate);
}

AudioBackend::Voice MixerAudioBackend::Play(std::string_view clip, bool loop, float volume) {
  const Voice voice = state_.Play(clip, loop, volume);
  if (!voice) return 0;
  if (!clipsReady()) {
    // The name is copied, as the caller's view may not outlive the call. Volume and pitch are left
    // out because state_ has their latest values on arrival.
    waiting_.push_back({voice, std::string(clip), loop});
  } else if (const std::vector<float>* samples = clips_.Find(clip)) {
    PostPlay(voice, *samples, loop);
  }
  return voice;
}

void MixerAudioBackend::PostPlay(Voice voice, const std::vector<float>& samples, bool loop) {
  AudioMixer::Command c{AudioMixer::Op::kPlay, voice};
  c.samples = samples.data();
  c.length = static_cast<uint32_t>(samples.size());
  c.loop = loop;
  c.value = state_.volumeOf(voice);
  mixer_.Post(c);
}

void MixerAudioBackend::TakeArrivedClips() {
  // A wait of zero seconds only polls, so a frame does not block on the synthesis. A future of a
  // deferred launch would never read as ready here.
  if (clipsReady() || coming_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    return;
  }
  // get leaves coming_ invalid, which is what clipsReady tests. From here on clips_ must stay put,
  // since posted commands point at its samples.
  clips_ = coming_.get();
  for (const Waiting& w : waiting_) {
    const bool paused = state_.IsPaused(w.voice);
    const std::vector<float>* samples = clips_.Find(w.clip);
    // IsPlaying is false for a paused voice too, so only a voice that is gone fails both tests.
    if (!samples || !(paused || state_.IsPlaying(w.voice))) continue;  // ended meanwhile
    PostPlay(w.voice, *samples, w.loop);
    // The play command carries the volume but neither pitch nor pause, so these follow it.
    Send(AudioMixer::Op::kPitch, w.voice, state_.pitchOf(w.voice));
    if (paused) Send(AudioMixer::Op::kPause, w.voice);
  }
  waiting_.clear();
}

void MixerAudioBackend::Send(AudioMixer::Op op, Voice voice, float value) {
  AudioMixer::Command c{op, voice};
  c.value = value;
  mixer_.Post(c);
}

void MixerAudioBackend::Stop(Voice voice) {
  state_.Stop(voice);
  Send(AudioMixer::Op::kStop, voice);
}

void MixerAudioBackend::Pause(Voice voice) {
  state_.Pause(voice);
  Send(AudioMixer::Op::kPause, voice);
}

void MixerAudioBackend::Resume(Voice voice) {
  state_.Resume(voice);
  Send(AudioMixer::Op::kResume, voice);
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
  state_.SetVolume(voice, volume);
  Send(AudioMixer::Op::kVolume, voice, volume);
}

void MixerAudioBackend::SetPitch(Voice voice, float pitch) {
  state_.SetPitch(voice, pitch);
  Send(AudioMixer::Op::kPitch, voice, pitch);
}

void MixerAudioBackend::SetMasterVolume(float volume) {
  state_.SetMasterVolume(volume);
  if (volume == masterVolume_) return;  // set every frame; sent when it changes
  masterVolume_ = volume;
  Send(AudioMixer::Op::kMaster, 0, volume);
}

void MixerAudioBackend::Advance(double unscaledSeconds) {
  // Runs before state_ advances, so a waiting voice that ends within this very step is still
  // started; Publish comes last to send those commands in the same frame.
  TakeArrivedClips();
  state_.Advance(unscaledSeconds);
  mixer_.Publish();
}

}  // namespace busline

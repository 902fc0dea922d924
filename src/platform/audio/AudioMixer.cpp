#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace busline {

namespace {
// Moves `gain` towards `target` by at most `step`.
float Glide(float gain, float target, float step) {
  if (gain < target) return std::min(gain + step, target);
  return std::max(gain - step, target);
}
}  // namespace

AudioMixer::AudioMixer(int clipRate, int outputRate) : clipRate_(clipRate) {
  SetOutputRate(outputRate);
  // Room for a busy frame's commands, so the audio thread's swap never leaves it short.
  outbox_.reserve(64);
  published_.reserve(64);
  inbox_.reserve(64);
}

void AudioMixer::SetOutputRate(int outputRate) {
  const double rate = std::max(outputRate, 1);
  rateRatio_ = clipRate_ / rate;
  glideStep_ = static_cast<float>(1.0 / (kGlideSeconds * rate));
}

void AudioMixer::Post(const Command& command) {
  outbox_.push_back(command);
}

void AudioMixer::Publish() {
  if (outbox_.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (published_.empty()) {
    published_.swap(outbox_);
  } else {  // the audio thread has not come by since the last frame
    published_.insert(published_.end(), outbox_.begin(), outbox_.end());
    outbox_.clear();
  }
}

void AudioMixer::TakePublished() {
  // Never wait for the main thread: what it is handing over comes with the next block.
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock() || published_.empty()) return;
  inbox_.swap(published_);  // inbox_ was empty: the main thread gets its capacity back
  lock.unlock();
  for (const Command& c : inbox_)
    Apply(c);
  inbox_.clear();
}

AudioMixer::Voice* AudioMixer::Find(uint64_t id) {
  for (int i = 0; i < voiceCount_; ++i) {
    if (voices_[static_cast<size_t>(i)].id == id) return &voices_[static_cast<size_t>(i)];
  }
  return nullptr;
}

void AudioMixer::Apply(const Command& c) {
  if (c.op == Op::kMaster) {
    master_ = c.value;
    return;
  }
  if (c.op == Op::kPlay) {
    if (voiceCount_ == kMaxVoices || !c.samples || c.length == 0) return;
    voices_[static_cast<size_t>(voiceCount_++)] = {c.voice, c.samples, c.length, c.loop,  false,
                                                   false,   0.0,       1.0f,     c.value, c.value};
    return;
  }
  Voice* v = Find(c.voice);
  if (!v) return;  // ended already, or never played
  switch (c.op) {
    case Op::kStop:
      v->stopping = true;
      break;
    case Op::kPause:
      v->paused = true;
      break;
    case Op::kResume:
      v->paused = false;
      break;
    case Op::kVolume:
      v->volume = c.value;
      break;
    case Op::kPitch:
      v->pitch = c.value;
      break;
    default:
      break;
  }
}

bool AudioMixer::MixVoice(Voice& v, float* out, int frames) {
  const double step = v.pitch * rateRatio_;
  const float target = v.paused || v.stopping ? 0.0f : v.volume;
  const double length = v.length;
  for (int f = 0; f < frames; ++f) {
    v.gain = Glide(v.gain, target, glideStep_);
    if (v.gain == 0 && target == 0) return !v.stopping;  // faded out: held or gone
    const auto i = static_cast<uint32_t>(v.position);
    const float frac = static_cast<float>(v.position - i);
    const float a = v.samples[i];
    const float b = i + 1 < v.length ? v.samples[i + 1] : v.loop ? v.samples[0] : 0.0f;
    out[2 * f] += v.gain * (a + (b - a) * frac);
    v.position += step;
    if (v.position >= length) {
      if (!v.loop) return false;
      v.position = std::fmod(v.position, length);
    }
  }
  return true;
}

void AudioMixer::Render(float* out, int frames) {
  TakePublished();
  std::fill(out, out + 2 * static_cast<size_t>(std::max(frames, 0)), 0.0f);
  for (int i = 0; i < voiceCount_;) {
    if (MixVoice(voices_[static_cast<size_t>(i)], out, frames)) {
      ++i;
    } else {
      voices_[static_cast<size_t>(i)] = voices_[static_cast<size_t>(--voiceCount_)];
    }
  }
  // The voices were mixed into the left channel; the master applies and the right copies it.
  for (int f = 0; f < frames; ++f) {
    masterGain_ = Glide(masterGain_, master_, glideStep_);
    const float s = std::clamp(out[2 * f] * masterGain_, -1.0f, 1.0f);
    out[2 * f] = s;
    out[2 * f + 1] = s;
  }
  framesRendered_.fetch_add(static_cast<uint64_t>(std::max(frames, 0)), std::memory_order_relaxed);
}

}  // namespace busline

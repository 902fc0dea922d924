/*
 * Clamps and stores the static master volume, which AudioSystem hands to its backend at the end of
 * a frame: 1.5 is stored as 1.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"

namespace busline {

void AudioListener::SetVolume(float volume) {
  volume_ = volume >= 0 ? std::min(volume, 1.0f) : 0.0f;  // NaN fails the comparison
}

void AudioListener::Describe(TypeInfo<AudioListener>& t) {
  t.staticField("volume", &AudioListener::volume_, Limits::Between(0, 1));
}

}  // namespace busline

#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The building blocks clip recipes are made from: a sample buffer, oscillators, a few
// instruments that each add one note, and noise.
namespace busline::synth {

// A clip's mono samples being built. A looping buffer wraps: what is added past its end comes
// round to its start, so a note ringing over the loop point runs on at the start and the loop
// has no seam. A one-shot buffer drops what runs past its end.
class Buffer {
 public:
  Buffer(int sampleRate, double seconds, bool loops);

  int rate() const { return rate_; }
  bool loops() const { return loops_; }
  size_t size() const { return samples_.size(); }
  double seconds() const { return static_cast<double>(samples_.size()) / rate_; }
  // Adds v at sample `index` (from the start; may run past the end, see above).
  void Add(size_t index, float v);
  size_t IndexAt(double seconds) const;
  // Scales so that the largest magnitude is `peak`; a silent buffer stays silent.
  void Normalise(float peak);
  // Fades the last `seconds` out to silence (one-shots end quietly, whatever ran past).
  void FadeOut(double seconds);
  std::vector<float> Take() { return std::move(samples_); }
  const std::vector<float>& samples() const { return samples_; }

 private:
  int rate_;
  bool loops_;
  std::vector<float> samples_;
};

// sin(2 pi turns), from a table: fast enough to render a minute of music at start-up.
float Sine(double turns);

// A sine oscillator of fixed frequency: a 32-bit phase stepping through the same table as Sine,
// much cheaper per sample than computing the phase from the time.
class Osc {
 public:
  Osc(int rate, double hz, double phaseTurns = 0);
  float Next();

 private:
  const float* table_;  // the sine table, fetched once
  uint32_t phase_;
  uint32_t step_;
};

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);

// One note: when and how long it sounds, what pitch, how loud.
struct Note {
  double start;   // s from the clip's start
  double length;  // s the key is held; the release follows
  double midi;    // pitch as a MIDI note number
  float gain;     // linear, about 0..1
};

// Instruments; each adds one note into the buffer. All start and end at silence.
void Pluck(Buffer& b, const Note& n);  // soft plucked lead: a few harmonics, quick decay
void Bell(Buffer& b, const Note& n);   // glockenspiel-like chime that rings on
void Bass(Buffer& b, const Note& n);   // round bass, mostly the fundamental
void Pad(Buffer& b, const Note& n);    // slow-swelling held tone of two detuned sines
void Kick(Buffer& b, double start, float gain);
void Snare(Buffer& b, double start, float gain);
void Hat(Buffer& b, double start, float gain);

// A repeatable white noise in -1..1.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next();

 private:
  uint32_t state_;
};

// `seconds` of noise through a one-pole low-pass of the given corner (Hz) and, above
// `highPassHz` (0: none), a one-pole high-pass. Run round the loop twice so that the filters'
// state at the end matches the start: the result loops without a seam.
std::vector<float> LoopedNoise(int rate, size_t samples, double lowPassHz, double highPassHz,
                               uint32_t seed);

}  // namespace busline::synth

/*
 * Builds clips by adding short sounds into a Buffer. The pitched instruments turn a Note into a
 * start index, a frequency and an Envelope, then sum oscillators sample by sample through
 * Buffer::Add; the drums do the same with Decay, Sine and Noise. Osc and Sine read one shared sine
 * table, made on first use. Oscillators, envelopes and noise carry their state from one Next to
 * the following one, so each takes exactly one call per sample, in order.
 */
#include "platform/audio/SynthKit.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace busline::synth {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr size_t kTableSize = 4096;

std::array<float, kTableSize + 1> MakeSineTable() {
  // The extra entry repeats the start of the wave, so interpolating from the last index can read i
  // + 1 without wrapping.
  std::array<float, kTableSize + 1> t{};
  for (size_t i = 0; i <= kTableSize; ++i) {
    t[i] = static_cast<float>(std::sin(2 * kPi * static_cast<double>(i) / kTableSize));
  }
  return t;
}

const std::array<float, kTableSize + 1>& SineTable() {
  // A local static is initialised once even if several threads get here together, as clips
  // rendered side by side may.
  static const std::array<float, kTableSize + 1> table = MakeSineTable();
  return table;
}

// A linear attack to 1, held until the key is let go, then an exponential release; by
// recurrence, as an exp per sample would cost most of the start-up.
class Envelope {
 public:
  // The max makes the attack last at least one sample, so an attack of 0 starts at full level
  // instead of dividing by zero. At 32000 Hz, 0.004 s gives 128 steps of 1/128.
  Envelope(int rate, double attack, double held, double release)
      : attackStep_(static_cast<float>(1.0 / std::max(attack * rate, 1.0))),
        heldSamples_(static_cast<size_t>(held * rate)),
        releaseFactor_(static_cast<float>(std::exp(-1.0 / (release * rate)))) {}
  float Next() {
    ramp_ = std::min(ramp_ + attackStep_, 1.0f);
    // The ramp keeps rising during the release, so a note held for less than its attack turns into
    // its release without a jump.
    if (n_++ >= heldSamples_) level_ *= releaseFactor_;
    return ramp_ * level_;
  }

 private:
  float attackStep_;
  size_t heldSamples_;
  float releaseFactor_;
  float ramp_ = 0;
  size_t n_ = 0;
  float level_ = 1;
};

// A plain exponential decay from 1, by recurrence.
class Decay {
 public:
  Decay(int rate, double seconds)
      : factor_(static_cast<float>(std::exp(-1.0 / (seconds * rate)))) {}
  float Next() {
    const float v = level_;
    level_ *= factor_;
    return v;
  }

 private:
  float factor_;
  float level_ = 1;
};

// Samples a note sounds for: held plus about five release time constants (-43 dB).
size_t NoteSamples(const Buffer& b, double held, double release) {
  // A note held 0.5 s with a release of 0.06 s sounds for 0.8 s, about 25600 samples at 32000 Hz.
  return static_cast<size_t>((held + 5 * release) * b.rate());
}

// Adds sum over partials of gain_k * sin(k-th partial) * env(t) for one note, where env is
// attack * exp(-t / decay_k) * release. A partial is (frequency ratio, gain, decay seconds).
struct Partial {
  double ratio;
  float gain;
  double decay;
};

template <size_t N>
void AddPartials(Buffer& b, const Note& n, const std::array<Partial, N>& partials, double attack,
                 double release) {
  const size_t first = b.IndexAt(n.start);
  const double hz = NoteHz(n.midi);
  const size_t count = NoteSamples(b, n.length, release);
  const double dt = 1.0 / b.rate();
  Envelope env(b.rate(), attack, n.length, release);
  std::array<float, N> decayStep{};
  std::array<float, N> level{};
  std::vector<Osc> osc;
  for (size_t k = 0; k < N; ++k) {
    // One factor per sample: after `decay` seconds the partial is down to 1/e, about 37% of its
    // gain.
    decayStep[k] = static_cast<float>(std::exp(-dt / partials[k].decay));
    level[k] = partials[k].gain;
    osc.emplace_back(b.rate(), hz * partials[k].ratio);
  }
  for (size_t i = 0; i < count; ++i) {
    float v = 0;
    for (size_t k = 0; k < N; ++k) {
      v += level[k] * osc[k].Next();
      level[k] *= decayStep[k];
    }
    b.Add(first + i, n.gain * v * env.Next());
  }
}
}  // namespace

Buffer::Buffer(int sampleRate, double seconds, bool loops)
    : rate_(sampleRate),
      loops_(loops),
      samples_(static_cast<size_t>(std::llround(seconds * sampleRate)), 0.0f) {}

void Buffer::Add(size_t index, float v) {
  // The remainder below would divide by zero on an empty buffer.
  if (samples_.empty()) return;
  if (index >= samples_.size()) {
    if (!loops_) return;
    // Wraps as many times as needed: in a loop of 32000 samples, index 70000 lands on 6000.
    index %= samples_.size();
  }
  samples_[index] += v;
}

size_t Buffer::IndexAt(double seconds) const {
  // Negative times count as 0, since a negative value has no valid conversion to size_t.
  return static_cast<size_t>(std::llround(std::max(seconds, 0.0) * rate_));
}

void Buffer::Normalise(float peak) {
  float largest = 0;
  for (float s : samples_)
    largest = std::max(largest, std::fabs(s));
  // Scaling silence would multiply 0 by infinity and fill the buffer with NaN.
  if (largest <= 0) return;
  const float scale = peak / largest;
  for (float& s : samples_)
    s *= scale;
}

void Buffer::FadeOut(double seconds) {
  const size_t n = std::min(samples_.size(), IndexAt(seconds));
  for (size_t i = 0; i < n; ++i) {
    // Counts back from the last sample, which gets factor 0: with n = 4 the final four are scaled
    // by 0.75, 0.5, 0.25 and 0.
    samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
  }
}

float Sine(double turns) {
  const double frac = turns - std::floor(turns);
  const double pos = frac * kTableSize;
  const auto i = static_cast<size_t>(pos);
  // The share of the next entry: 0.1 turns is position 409.6, so entries 409 and 410 mix with
  // weight 0.6 on the second.
  const auto f = static_cast<float>(pos - static_cast<double>(i));
  const auto& t = SineTable();
  return t[i] + (t[i + 1] - t[i]) * f;
}

// A full turn is 2^32 phase units, so 440 Hz at 32000 Hz steps by about 59055800. Going through 64
// bits lets a fraction that rounds up to a whole turn become 0.
Osc::Osc(int rate, double hz, double phaseTurns)
    : table_(SineTable().data()),
      phase_(static_cast<uint32_t>(
          static_cast<uint64_t>((phaseTurns - std::floor(phaseTurns)) * 4294967296.0))),
      step_(static_cast<uint32_t>(static_cast<uint64_t>(std::llround(hz / rate * 4294967296.0)))) {}

float Osc::Next() {
  constexpr int kFracBits = 32 - 12;  // the table has 2^12 entries
  static_assert(kTableSize == 1u << 12);
  // The top 12 bits pick the table entry and the low 20 the place between it and the next: phase
  // 2^31 gives entry 2048, half a turn.
  const uint32_t i = phase_ >> kFracBits;
  const float f = static_cast<float>(phase_ & ((1u << kFracBits) - 1)) / (1u << kFracBits);
  // Unsigned overflow is the step from one cycle into the next, so no range check is needed.
  phase_ += step_;
  return table_[i] + (table_[i + 1] - table_[i]) * f;
}

double NoteHz(double midi) {
  // Twelve semitones double the frequency: 81 gives 880 Hz. Fractional numbers give the pitches
  // between keys.
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

void Pluck(Buffer& b, const Note& n) {
  // Higher partials are weaker and fade sooner, so the tone starts bright and softens.
  AddPartials(b, n,
              std::array{Partial{1, 1.0f, 0.45}, Partial{2, 0.3f, 0.2}, Partial{3, 0.1f, 0.1}},
              0.004, 0.06);
}

void Bell(Buffer& b, const Note& n) {
  // The ratios 3.01 and 4.2 are off the whole multiples, which gives the metallic colour.
  AddPartials(b, n,
              std::array{Partial{1, 1.0f, 0.9}, Partial{2, 0.35f, 0.4}, Partial{3.01, 0.15f, 0.2},
                         Partial{4.2, 0.06f, 0.1}},
              0.002, 0.3);
}

void Bass(Buffer& b, const Note& n) {
  AddPartials(b, n, std::array{Partial{1, 1.0f, 0.6}, Partial{2, 0.25f, 0.25}}, 0.008, 0.05);
}

void Pad(Buffer& b, const Note& n) {
  // No decay to speak of: the swell and release shape it. The slow beat of the detuned pair
  // gives it life without vibrato.
  const size_t first = b.IndexAt(n.start);
  const double hz = NoteHz(n.midi);
  const double release = 0.4;
  const size_t count = NoteSamples(b, n.length, release);

  Envelope env(b.rate(), 0.25, n.length, release);
  // The pair lies 0.3% apart, so at 440 Hz it beats about 1.3 times a second.
  Osc low(b.rate(), hz * 0.9985), high(b.rate(), hz * 1.0015), octave(b.rate(), hz * 2);
  for (size_t i = 0; i < count; ++i) {
    const float v = low.Next() + high.Next() + 0.3f * octave.Next();
    // The three oscillators reach at most 2.3 together; 0.4 brings that down to 0.92.
    b.Add(first + i, n.gain * 0.4f * v * env.Next());
  }
}

void Kick(Buffer& b, double start, float gain) {
  const size_t first = b.IndexAt(start);
  const size_t count = static_cast<size_t>(0.35 * b.rate());
  const double dt = 1.0 / b.rate();
  // The frequency changes with each sample, so the phase has to be summed; current frequency times
  // elapsed time would sweep wrongly.
  double turns = 0;
  // Held for 1 s, longer than the drum lasts, so the release never begins and only the attack ramp
  // acts. Snare and Hat use it the same way.
  Envelope attack(b.rate(), 0.002, 1, 1);
  Decay fall(b.rate(), 0.03), body(b.rate(), 0.1);
  for (size_t i = 0; i < count; ++i) {
    turns += (45.0 + 75.0 * fall.Next()) * dt;  // a thump falling from 120 to 45 Hz
    b.Add(first + i, gain * Sine(turns) * attack.Next() * body.Next());
  }
}

void Snare(Buffer& b, double start, float gain) {
  const size_t first = b.IndexAt(start);
  const size_t count = static_cast<size_t>(0.25 * b.rate());
  const double dt = 1.0 / b.rate();
  // Seeded by the start sample: hits at different places sound different, yet each renders the
  // same every time.
  Noise noise(static_cast<uint32_t>(first) * 2654435761u + 7);
  float low = 0;
  Envelope attack(b.rate(), 0.001, 1, 1);
  Decay bodyDecay(b.rate(), 0.04), rattleDecay(b.rate(), 0.06);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) * dt;
    const float x = noise.Next();
    // A one-pole low-pass of the noise; x - low is the high part left over, which makes the
    // rattle.
    low += 0.3f * (x - low);
    const float body = 0.5f * Sine(185 * t) * bodyDecay.Next();
    const float rattle = 0.6f * (x - low) * rattleDecay.Next();
    b.Add(first + i, gain * (body + rattle) * attack.Next());
  }
}

void Hat(Buffer& b, double start, float gain) {
  const size_t first = b.IndexAt(start);
  const size_t count = static_cast<size_t>(0.08 * b.rate());
  Noise noise(static_cast<uint32_t>(first) * 2246822519u + 3);
  float low = 0;
  Envelope attack(b.rate(), 0.001, 1, 1);
  Decay decay(b.rate(), 0.018);
  for (size_t i = 0; i < count; ++i) {
    const float x = noise.Next();
    // With 0.6 against the 0.3 in Snare, low follows the noise more closely, so x - low is thinner
    // and brighter.
    low += 0.6f * (x - low);
    b.Add(first + i, gain * (x - low) * attack.Next() * decay.Next());
  }
}

// The state must not be 0, as shifts and xors would keep it there; the constructor turns seed 0
// into 1, and no step leads from a nonzero state to 0.
float Noise::Next() {
  // xorshift32: cheap, repeatable and good enough to hear as noise.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

std::vector<float> LoopedNoise(int rate, size_t samples, double lowPassHz, double highPassHz,
                               uint32_t seed) {
  std::vector<float> white(samples);
  Noise noise(seed);
  for (float& s : white)
    s = noise.Next();
  const auto coefficient = [rate](double hz) {
    // The share of the gap to the input that the filter closes per sample: 1000 Hz at a rate of
    // 32000 gives about 0.178.
    return static_cast<float>(1.0 - std::exp(-2 * kPi * hz / rate));
  };
  const float a = coefficient(lowPassHz);
  // With 0, floor stays at 0 and subtracting it leaves the low-passed noise unchanged.
  const float h = highPassHz > 0 ? coefficient(highPassHz) : 0.0f;
  std::vector<float> out(samples);
  float low = 0, floor = 0;
  for (size_t i = 0; i < 2 * samples; ++i) {
    low += a * (white[i % samples] - low);
    floor += h * (low - floor);
    // The first pass only settles the filters and is thrown away. With no samples the loop does
    // not run, so the remainder by zero is never taken.
    if (i >= samples) out[i - samples] = low - floor;
  }
  return out;
}

}  // namespace busline::synth

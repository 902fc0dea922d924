#include "content/ClipRecipes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/SynthKit.h"

namespace busline {

using synth::Buffer;
using synth::Note;

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- Small sounds of their own ----------------------------------------------------------------

// A sine that starts at once and dies away exponentially.
void Blip(Buffer& b, double start, double hz, double decay, float gain) {
  const size_t first = b.IndexAt(start);
  const auto count = static_cast<size_t>(6 * decay * b.rate());
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / b.rate();
    const double attack = std::min(t / 0.001, 1.0);
    b.Add(first + i,
          gain * static_cast<float>(attack * std::exp(-t / decay)) * synth::Sine(hz * t));
  }
}

// A held tone of a few harmonics with a short swell and release.
void Tone(Buffer& b, double start, double hz, double held, const std::array<float, 3>& harmonics,
          float gain) {
  const size_t first = b.IndexAt(start);
  const auto count = static_cast<size_t>((held + 0.25) * b.rate());
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / b.rate();
    const double env = std::min(t / 0.02, 1.0) * (t < held ? 1.0 : std::exp(-(t - held) / 0.05));
    float v = 0;
    for (size_t k = 0; k < harmonics.size(); ++k) {
      v += harmonics[k] * synth::Sine(hz * static_cast<double>(k + 1) * t);
    }
    b.Add(first + i, gain * static_cast<float>(env) * v);
  }
}

// Filtered noise shaped by an attack and an exponential decay.
void Hiss(Buffer& b, double start, double seconds, double lowHz, double highHz, double attack,
          double decay, float gain, uint32_t seed) {
  const size_t first = b.IndexAt(start);
  const auto count = static_cast<size_t>(seconds * b.rate());
  const std::vector<float> noise = synth::LoopedNoise(b.rate(), count, lowHz, highHz, seed);
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / b.rate();
    const double env = std::min(t / attack, 1.0) * std::exp(-t / decay);
    b.Add(first + i, gain * static_cast<float>(env) * noise[i]);
  }
}

// ---- Music ------------------------------------------------------------------------------------

// A chord as MIDI notes, low to high, voiced close around the middle of the keyboard.
using Chord = std::array<int, 3>;

// A repeatable dice for the melodies.
class Dice {
 public:
  explicit Dice(uint32_t seed) : noise_(seed) {}
  int Roll(int sides) {  // 0 .. sides-1
    const float u = (noise_.Next() + 1.0f) * 0.5f;
    return std::min(static_cast<int>(u * static_cast<float>(sides)), sides - 1);
  }

 private:
  synth::Noise noise_;
};

struct Rhythm {
  int slot;     // eighth of the bar the note starts on, 0..7
  int eighths;  // how long it is held
};
using BarRhythm = std::vector<Rhythm>;

const std::vector<BarRhythm>& Rhythms() {
  static const std::vector<BarRhythm> r{
      {{0, 2}, {2, 2}, {4, 3}, {7, 1}},         {{0, 3}, {3, 1}, {4, 2}, {6, 2}},
      {{0, 1}, {1, 1}, {2, 2}, {4, 4}},         {{0, 4}, {4, 2}, {6, 2}},
      {{0, 2}, {3, 1}, {4, 1}, {5, 1}, {6, 2}},
  };
  return r;
}
const BarRhythm kCadence{{0, 2}, {2, 2}, {4, 4}};  // the last bar of a phrase comes to rest

// A melody over `chords` (one per bar), in phrases of four bars. Phrases follow `form` (a list
// of phrase seeds; equal seeds give equal phrases, so a tune comes back), from `firstBar` on.
struct Melody {
  int tonic;                                 // MIDI note of the key
  bool minor;                                // natural minor, else major
  int low, high;                             // MIDI range the tune stays in
  float gain;                                // per note
  std::vector<int> form;                     // phrase seeds
  int firstBar;                              // bars before are left to the accompaniment
  void (*instrument)(Buffer&, const Note&);  // plays each note
};

bool InScale(int midi, const Melody& m) {
  static constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
  static constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
  const int degree = ((midi - m.tonic) % 12 + 12) % 12;
  for (int s : m.minor ? kMinor : kMajor) {
    if (s == degree) return true;
  }
  return false;
}

// Moves `steps` scale notes up or down from `midi`, turning back at the range's ends.
int Step(int midi, int steps, const Melody& m) {
  const int dir = steps > 0 ? 1 : -1;
  for (int n = 0; n < std::abs(steps); ++n) {
    int next = midi + dir;
    while (!InScale(next, m))
      next += dir;
    if (next < m.low || next > m.high) return Step(midi, -steps, m);
    midi = next;
  }
  return midi;
}

// The tone of the chord (in any octave) nearest `midi` within the range.
int NearestChordTone(int midi, const Chord& chord, const Melody& m, int bias) {
  int best = midi, bestDistance = 1000;
  for (int n = m.low; n <= m.high; ++n) {
    bool tone = false;
    for (int c : chord)
      tone = tone || ((n - c) % 12 + 12) % 12 == 0;
    const int distance = std::abs(n - midi - bias);
    if (tone && distance < bestDistance) best = n, bestDistance = distance;
  }
  return best;
}

void AddPhrase(Buffer& b, const Melody& m, const std::vector<Chord>& chords, int bar,
               double barSeconds, int seed) {
  Dice dice(static_cast<uint32_t>(seed) * 7919u + 17);
  int pitch = NearestChordTone((m.low + m.high) / 2, chords[static_cast<size_t>(bar)], m, 0);
  const double eighth = barSeconds / 8;
  for (int i = 0; i < 4 && bar + i < static_cast<int>(chords.size()); ++i) {
    const Chord& chord = chords[static_cast<size_t>(bar + i)];
    const BarRhythm& rhythm =
        i == 3 ? kCadence
               : Rhythms()[static_cast<size_t>(dice.Roll(static_cast<int>(Rhythms().size())))];
    for (size_t k = 0; k < rhythm.size(); ++k) {
      const bool strong = rhythm[k].slot % 4 == 0;
      const bool last = i == 3 && k + 1 == rhythm.size();
      if (last) {
        pitch = NearestChordTone(pitch, {chord[0], chord[0], chord[0]}, m, 0);
      } else if (strong) {
        pitch = NearestChordTone(pitch, chord, m, dice.Roll(5) - 2);
      } else {
        static constexpr std::array<int, 6> kMoves{-2, -1, 1, 2, 1, -1};
        pitch = Step(pitch, kMoves[static_cast<size_t>(dice.Roll(6))], m);
      }
      const double start = (bar + i) * barSeconds + rhythm[k].slot * eighth;
      m.instrument(b, {start, rhythm[k].eighths * eighth * 0.9, static_cast<double>(pitch),
                       strong ? m.gain : m.gain * 0.8f});
    }
  }
}

void AddMelody(Buffer& b, const Melody& m, const std::vector<Chord>& chords, double barSeconds) {
  const int bars = static_cast<int>(chords.size());
  for (int bar = m.firstBar, phrase = 0; bar < bars; bar += 4, ++phrase) {
    AddPhrase(b, m, chords, bar, barSeconds, m.form[static_cast<size_t>(phrase) % m.form.size()]);
  }
}

// Held chords, one per bar.
void AddPads(Buffer& b, const std::vector<Chord>& chords, double barSeconds, float gain) {
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    for (int note : chords[bar]) {
      synth::Pad(b, {static_cast<double>(bar) * barSeconds, barSeconds * 0.92,
                     static_cast<double>(note), gain});
    }
  }
}

// The chord's root two octaves down, on the given eighths of each bar; `octaveUp` eighths jump
// an octave.
void AddBass(Buffer& b, const std::vector<Chord>& chords, double barSeconds,
             const std::vector<int>& eighths, int noteEighths, const std::vector<int>& octaveUp,
             float gain) {
  const double eighth = barSeconds / 8;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    for (int e : eighths) {
      const bool up = std::find(octaveUp.begin(), octaveUp.end(), e) != octaveUp.end();
      const int root = chords[bar][0] % 12 + 36 + (up ? 12 : 0);
      synth::Bass(b, {static_cast<double>(bar) * barSeconds + e * eighth,
                      noteEighths * eighth * 0.85, static_cast<double>(root), gain});
    }
  }
}

// Up and down the chord in eighths, an octave above the pads.
void AddArpeggio(Buffer& b, const std::vector<Chord>& chords, double barSeconds, float gain) {
  static constexpr std::array<int, 8> kOrder{0, 1, 2, 3, 2, 1, 0, 1};
  const double eighth = barSeconds / 8;
  for (size_t bar = 0; bar < chords.size(); ++bar) {
    for (size_t e = 0; e < kOrder.size(); ++e) {
      const int index = kOrder[e];
      const int note = index == 3 ? chords[bar][0] + 12 : chords[bar][static_cast<size_t>(index)];
      synth::Pluck(b, {static_cast<double>(bar) * barSeconds + static_cast<double>(e) * eighth,
                       eighth * 0.8, static_cast<double>(note + 12), gain});
    }
  }
}

enum class Beat { kGentle, kDrive, kDance };

void AddDrums(Buffer& b, int bars, double barSeconds, Beat beat) {
  const double eighth = barSeconds / 8;
  for (int bar = 0; bar < bars; ++bar) {
    const double t0 = bar * barSeconds;
    for (int e = 0; e < 8; ++e) {
      const double t = t0 + e * eighth;
      const bool onBeat = e % 2 == 0;
      switch (beat) {
        case Beat::kGentle:
          if (e == 0) synth::Kick(b, t, 0.35f);
          if (!onBeat) synth::Hat(b, t, 0.08f);
          break;
        case Beat::kDrive:
          if (e == 0 || e == 4 || e == 5) synth::Kick(b, t, 0.6f);
          if (e == 2 || e == 6) synth::Snare(b, t, 0.3f);
          synth::Hat(b, t, onBeat ? 0.1f : 0.06f);
          break;
        case Beat::kDance:
          if (onBeat) synth::Kick(b, t, 0.7f);
          if (e == 2 || e == 6) synth::Snare(b, t, 0.35f);
          if (!onBeat) synth::Hat(b, t, 0.14f);
          break;
      }
    }
  }
}

std::vector<Chord> Repeat(const std::vector<Chord>& pattern, int times) {
  std::vector<Chord> out;
  for (int i = 0; i < times; ++i)
    out.insert(out.end(), pattern.begin(), pattern.end());
  return out;
}

// Renders independent layers of one track side by side, each on a thread into a buffer of its
// own, and adds them up: a track's start-up time is then that of its longest layer.
void Layers(Buffer& b, const std::vector<std::function<void(Buffer&)>>& layers) {
  std::vector<Buffer> parts(layers.size(), Buffer(b.rate(), b.seconds(), b.loops()));
  std::vector<std::future<void>> done;
  for (size_t i = 0; i < layers.size(); ++i) {
    done.push_back(std::async(std::launch::async, [&layers, &parts, i] { layers[i](parts[i]); }));
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    done[i].get();
    const std::vector<float>& part = parts[i].samples();
    for (size_t k = 0; k < part.size(); ++k)
      b.Add(k, part[k]);
  }
}

// Seconds of one 4/4 bar.
double BarSeconds(double bpm) {
  return 4 * 60.0 / bpm;
}

// C major at 90 beats a minute, 12 bars: pads, a soft arpeggio, a chime tune.
void MenuMusic(Buffer& b) {
  const double bar = BarSeconds(90);
  const Chord C{60, 64, 67}, Am{57, 60, 64}, F{57, 60, 65}, G{55, 59, 62};
  const std::vector<Chord> chords = Repeat({C, Am, F, G}, 3);
  Layers(b, {[&](Buffer& l) { AddPads(l, chords, bar, 0.18f); },
             [&](Buffer& l) {
               AddBass(l, chords, bar, {0, 4}, 4, {}, 0.45f);
               AddDrums(l, static_cast<int>(chords.size()), bar, Beat::kGentle);
             },
             [&](Buffer& l) {
               AddArpeggio(l, chords, bar, 0.12f);
               AddMelody(l, {60, false, 72, 88, 0.3f, {1, 2}, 4, synth::Bell}, chords, bar);
             }});
}

// G major at 120 beats a minute, 32 bars in four sections (A B A C), with a driving beat.
void GameplayMusic(Buffer& b) {
  const double bar = BarSeconds(120);
  const Chord G{55, 59, 62}, D{57, 62, 66}, Em{55, 59, 64}, C{55, 60, 64}, Bm{54, 59, 62};
  const std::vector<Chord> a = Repeat({G, D, Em, C}, 2);
  const std::vector<Chord> bSection = Repeat({Em, C, G, D}, 2);
  const std::vector<Chord> c = Repeat({C, D, Bm, Em}, 2);
  std::vector<Chord> chords = a;
  for (const auto* part : {&bSection, &a, &c})
    chords.insert(chords.end(), part->begin(), part->end());
  Layers(b, {[&](Buffer& l) { AddPads(l, chords, bar, 0.12f); },
             [&](Buffer& l) {
               AddBass(l, chords, bar, {0, 1, 2, 3, 4, 5, 6, 7}, 1, {7}, 0.4f);
             },
             [&](Buffer& l) {
               AddDrums(l, static_cast<int>(chords.size()), bar, Beat::kDrive);
               AddMelody(l, {55, false, 67, 84, 0.32f, {3, 4, 5, 6, 3, 4, 7, 8}, 0, synth::Pluck},
                         chords, bar);
             }});
}

// A minor at 120 beats a minute, 12 bars, four to the floor with an off-beat bass.
void DanceMusic(Buffer& b) {
  const double bar = BarSeconds(120);
  const Chord Am{57, 60, 64}, F{57, 60, 65}, C{55, 60, 64}, G{55, 59, 62};
  const std::vector<Chord> chords = Repeat({Am, F, C, G}, 3);
  const double eighth = bar / 8;
  Layers(b, {[&](Buffer& l) { AddPads(l, chords, bar, 0.08f); },
             [&](Buffer& l) {
               AddBass(l, chords, bar, {1, 3, 5, 7}, 1, {3, 7}, 0.5f);
               AddDrums(l, static_cast<int>(chords.size()), bar, Beat::kDance);
             },
             [&](Buffer& l) {
               for (size_t i = 0; i < chords.size(); ++i) {  // stabs on the off-beats of 2 and 4
                 for (int e : {3, 7}) {
                   for (int note : chords[i]) {
                     synth::Pluck(l, {static_cast<double>(i) * bar + e * eighth, eighth * 0.5,
                                      static_cast<double>(note + 12), 0.1f});
                   }
                 }
               }
               AddMelody(l, {57, true, 69, 84, 0.3f, {9, 10}, 4, synth::Pluck}, chords, bar);
             }});
}

// ---- Jingles and effects ----------------------------------------------------------------------

void LevelComplete(Buffer& b) {
  const std::array<int, 4> rise{72, 76, 79, 84};  // C E G C
  for (size_t i = 0; i < rise.size(); ++i) {
    const bool top = i + 1 == rise.size();
    synth::Bell(
        b, {0.13 * static_cast<double>(i), top ? 1.2 : 0.12, static_cast<double>(rise[i]), 0.5f});
  }
  for (int note : {60, 64, 67, 72})
    synth::Pad(b, {0.39, 1.5, static_cast<double>(note), 0.3f});
  synth::Bass(b, {0.39, 1.2, 48, 0.5f});
  b.FadeOut(0.4);
}

void LevelFail(Buffer& b) {
  const std::array<int, 4> fall{67, 66, 65, 64};  // G F# F E, sliding down
  for (size_t i = 0; i < fall.size(); ++i) {
    const bool last = i + 1 == fall.size();
    synth::Pluck(
        b, {0.32 * static_cast<double>(i), last ? 1.0 : 0.28, static_cast<double>(fall[i]), 0.6f});
  }
  for (int note : {52, 55, 59})
    synth::Pad(b, {0.96, 0.9, static_cast<double>(note), 0.25f});
  b.FadeOut(0.4);
}

// A low hum of a big diesel at idle (45 Hz), in whole cycles of the loop: its pitch follows the
// bus's speed through the source's pitch.
void Engine(Buffer& b) {
  const std::vector<float> rumble = synth::LoopedNoise(b.rate(), b.size(), 300, 40, 91);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / b.rate();
    float v = 0;
    for (int k = 1; k <= 10; ++k)
      v += synth::Sine(45.0 * k * t + 0.37 * k) / static_cast<float>(k);
    const float firing = 1.0f + 0.3f * synth::Sine(22.5 * t);  // every other turn is stronger
    b.Add(i, v * firing + 0.6f * rumble[i]);
  }
}

// The rush of the boost: a wash of noise that swells three times a loop, with a whine on top.
void Nitro(Buffer& b) {
  const std::vector<float> rush = synth::LoopedNoise(b.rate(), b.size(), 2500, 300, 57);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / b.rate();
    const float swell = 1.0f + 0.25f * synth::Sine(1.5 * t);
    const float whine = 0.08f * synth::Sine(1320 * t + 0.8 * std::sin(2 * kPi * 5 * t));
    b.Add(i, swell * rush[i] + whine);
  }
}

void Click(Buffer& b) {
  Blip(b, 0, 1500, 0.012, 0.6f);
  Blip(b, 0, 750, 0.02, 0.4f);
  b.FadeOut(0.01);
}

void Coin(Buffer& b) {
  synth::Bell(b, {0, 0.07, 83, 0.6f});     // B5
  synth::Bell(b, {0.07, 0.25, 88, 0.7f});  // E6
  b.FadeOut(0.1);
}

void Door(Buffer& b) {
  Hiss(b, 0, 0.9, 3000, 400, 0.03, 0.35, 0.7f, 5);
  Blip(b, 0.85, 90, 0.06, 0.8f);  // the leaf comes to rest
  b.FadeOut(0.1);
}

void Horn(Buffer& b) {
  Tone(b, 0, 311.1, 0.6, {0.6f, 0.3f, 0.12f}, 0.6f);  // E flat and G together, a friendly third
  Tone(b, 0, 392.0, 0.6, {0.6f, 0.3f, 0.12f}, 0.5f);
  b.FadeOut(0.05);
}

void Brake(Buffer& b) {
  Hiss(b, 0, 1.0, 3500, 700, 0.01, 0.25, 0.8f, 11);  // air let out, not a screech
  b.FadeOut(0.1);
}

void Crash(Buffer& b) {
  Hiss(b, 0, 1.5, 1200, 60, 0.002, 0.3, 0.9f, 23);
  synth::Kick(b, 0, 0.9f);
  for (double hz : {523.0, 1307.0, 2213.0})
    Blip(b, 0.01, hz, 0.25, 0.08f);  // tin rattles
  b.FadeOut(0.2);
}

void Countdown(Buffer& b) {
  Blip(b, 0, 880, 0.12, 0.6f);
  Blip(b, 0, 1760, 0.05, 0.15f);
  b.FadeOut(0.05);
}

void Passenger(Buffer& b) {
  synth::Bell(b, {0, 0.3, 76, 0.6f});     // E5
  synth::Bell(b, {0.35, 0.4, 72, 0.6f});  // C5
  b.FadeOut(0.2);
}

void Whistle(Buffer& b) {
  const std::vector<float> breath = synth::LoopedNoise(b.rate(), b.size(), 5000, 1500, 3);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / b.rate();
    const double env = std::min(t / 0.02, 1.0) * (t < 0.75 ? 1.0 : std::exp(-(t - 0.75) / 0.05));
    const float trill = 0.7f + 0.3f * synth::Sine(28 * t);  // the pea in the whistle
    b.Add(i, static_cast<float>(env) * (trill * synth::Sine(2600 * t) + 0.15f * breath[i]));
  }
  b.FadeOut(0.05);
}

// Music tracks are long enough to be looped by their sources; effects are short. The engine's
// hum and the boost's rush loop too, for as long as they are wanted. The peak levels music
// under the effects and shrill sounds softer.
constexpr std::array kClips{
    ClipRecipe{"click", 0.15, false, Click, 0.6f},
    ClipRecipe{"coin", 0.5, false, Coin, 0.7f},
    ClipRecipe{"door", 1.2, false, Door, 0.6f},
    ClipRecipe{"horn", 0.8, false, Horn, 0.7f},
    ClipRecipe{"engine", 2.0, true, Engine, 0.5f},
    ClipRecipe{"nitro", 2.0, true, Nitro, 0.5f},
    ClipRecipe{"brake", 1.0, false, Brake, 0.5f},
    ClipRecipe{"crash", 1.5, false, Crash, 0.8f},
    ClipRecipe{"level_complete", 3.0, false, LevelComplete, 0.7f},
    ClipRecipe{"level_fail", 2.5, false, LevelFail, 0.7f},
    ClipRecipe{"countdown", 1.0, false, Countdown, 0.6f},
    ClipRecipe{"music_menu", 32.0, true, MenuMusic, 0.6f},
    ClipRecipe{"music_gameplay", 64.0, true, GameplayMusic, 0.6f},
    ClipRecipe{"dance", 24.0, true, DanceMusic, 0.6f},
    ClipRecipe{"passenger", 1.0, false, Passenger, 0.6f},
    ClipRecipe{"whistle", 1.0, false, Whistle, 0.4f},
};

// Every row whole: a name of its own, a length, a recipe and a level within full scale.
consteval bool RowsAreWhole() {
  for (size_t i = 0; i < kClips.size(); ++i) {
    const ClipRecipe& c = kClips[i];
    if (c.name.empty() || c.seconds <= 0 || !c.make || c.peak <= 0 || c.peak > 1) return false;
    for (size_t j = 0; j < i; ++j) {
      if (kClips[j].name == c.name) return false;
    }
  }
  return true;
}
static_assert(RowsAreWhole());

}  // namespace

void RegisterClips(ClipLibrary& library) {
  for (const ClipRecipe& clip : kClips)
    library.Add(clip);
}

}  // namespace busline

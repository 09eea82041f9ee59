#pragma once
// A tiny loop sequencer: notes are placed on an eighth-note grid into a buffer whose length is
// exactly the loop, and every tail that runs past the end continues at the start, so the loop
// joins itself without a click.

#include <string>
#include <vector>

#include "tools/sounds/instruments.h"

namespace snd {

// "C5", "F#4", "Bb3" -> MIDI number; "r" (rest) -> -1. Throws std::runtime_error on bad text.
int ParseNote(const std::string& text);

// "C", "Am", "F#m", "G7" -> MIDI notes of the chord rooted in octave 4 (root, third, fifth[, 7th]).
std::vector<int> ParseChord(const std::string& text);

struct MelodyNote {
    int midi;      // -1 for a rest
    float start;   // in eighths from the bar's start
    float length;  // in eighths
};

// One bar of melody, tokens "E5/2 G5/1 r/1 ..." with lengths in eighths; the bar must add up to
// eight eighths (throws otherwise, naming the bar).
std::vector<MelodyNote> ParseBar(const std::string& text, int bar_number);

class LoopSequencer {
  public:
    LoopSequencer(float bpm, int bars);

    int Bars() const { return bars_; }
    float EighthSeconds() const { return eighth_s_; }

    // start and length in eighths from the loop's start.
    void Note(Instrument inst, float midi, float start, float length, float velocity);
    void Hit(Drum drum, float start, float velocity);

    Buffer& Mix() { return mix_; }

  private:
    long SampleAt(float eighths) const;

    int bars_;
    float eighth_s_;
    double samples_per_eighth_;
    Buffer mix_;
    uint32_t seed_ = 1;
};

}  // namespace snd

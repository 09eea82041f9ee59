#pragma once
// The voices of the little band: each renders one note (or drum hit) into a fresh buffer
// that starts and ends at silence.

#include "tools/sounds/synth.h"

namespace snd {

enum class Instrument {
    Lead,   // soft 25 % square with a late vibrato
    Flute,  // triangle with a breath of sine, round melody voice
    Bell,   // two-operator FM chime
    Pluck,  // short 50 % square stab for off-beat chords
    Pad,    // detuned triangles, slow attack
    Bass,   // triangle plus sine sub, plucked
    Brass,  // filtered saw with a swelling filter, for fanfares
};

enum class Drum { Kick, Snare, Hat, OpenHat, Shaker, Clap };

// held_s is how long the key is held; the buffer also holds the release tail.
Buffer RenderNote(Instrument inst, float midi, float held_s, float velocity);

Buffer RenderDrum(Drum drum, float velocity, uint32_t seed);

}  // namespace snd

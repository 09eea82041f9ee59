/*
 * Composes the two background loops from text tables that hold one chord and one melody string per
 * bar. Each render function schedules melody, chords, bass and drums bar by bar on a
 * LoopSequencer, positions being counted in eighths with eight to a bar. The number of chords sets
 * the loop length and also indexes the melody, so both tables of a track must have the same number
 * of bars. Echo is added once the mix is complete, and levelling comes last because the echo
 * changes the peak.
 */
#include "tools/sounds/music.h"

#include <string>
#include <vector>

#include "tools/sounds/sequencer.h"

namespace snd {

namespace {

// Chord notes moved into [low, low + 12) so the voicing stays close from bar to bar.
std::vector<int> Voiced(const std::vector<int>& chord, int low) {
    // With low at 57, a G chord of 67, 71, 74 becomes 67, 59, 62. The order of the chord is kept,
    // so the result need not ascend.
    std::vector<int> out;
    for (int n : chord) {
        while (n < low) n += 12;
        while (n >= low + 12) n -= 12;
        out.push_back(n);
    }
    return out;
}

// Drops the root two octaves and lifts it back by one if it falls below MIDI 40. C goes from 60 to
// 36 and then to 48, while G goes from 67 to 43 and stays.
int BassRoot(const std::vector<int>& chord) {
    int root = chord[0] - 24;
    if (root < 40) root += 12;
    return root;
}

// Plays bars from_bar up to but not including to_bar. Bars count from 0 here, but ParseBar gets b
// + 1 so that its error messages count from 1.
void PlayMelody(LoopSequencer& seq, const std::vector<std::string>& bars, Instrument inst,
                int transpose, float velocity, int from_bar, int to_bar) {
    for (int b = from_bar; b < to_bar; ++b) {
        for (const MelodyNote& n : ParseBar(bars[b], b + 1)) {
            // A rest needs no note: ParseBar has already moved the later start times past it.
            if (n.midi < 0) continue;
            seq.Note(inst, static_cast<float>(n.midi + transpose), b * 8.0f + n.start, n.length,
                     velocity);
        }
    }
}

// Home and menu track: 116 BPM in C major, sixteen bars, bouncy and light.
const std::vector<std::string> kBgmChords = {"C", "G", "Am", "F",  "C",  "F", "G", "C",
                                             "F", "G", "Em", "Am", "Dm", "G", "C", "G"};
// Each string is one bar and goes with the chord at the same index. Its lengths must add up to
// eight eighths, as in the first bar: 2 + 2 + 3 + 1.
const std::vector<std::string> kBgmMelody = {
    "E5/2 G5/2 C6/3 B5/1",           "D6/2 B5/2 G5/4",
    "A5/2 C6/2 E6/2 D6/1 C6/1",      "C6/2 A5/2 F5/4",
    "G5/1 A5/1 G5/1 E5/1 C5/2 E5/2", "F5/2 A5/2 C6/2 A5/2",
    "B5/2 D6/2 G5/2 A5/1 B5/1",      "C6/6 r/2",
    "A5/1 C6/1 F6/2 E6/2 C6/2",      "D6/2 B5/1 G5/1 D6/2 B5/2",
    "E6/2 D6/1 B5/1 G5/2 B5/2",      "C6/3 B5/1 A5/4",
    "F5/2 A5/2 D6/2 C6/2",           "B5/2 G5/2 D6/2 F6/2",
    "E6/2 C6/2 G5/2 E5/2",           "D5/2 G5/2 B5/2 D6/1 r/1",
};

// Battle track: 140 BPM in G major, twenty bars, driving but still sunny.
const std::vector<std::string> kBattleChords = {"G", "D", "Em", "C",  "G",  "D", "Em",
                                                "C", "C", "D",  "Bm", "Em", "C", "D",
                                                "G", "G", "Em", "C",  "D",  "D"};
const std::vector<std::string> kBattleMelody = {
    "G5/1 r/1 G5/1 A5/1 B5/2 D6/2",
    "A5/1 r/1 A5/1 B5/1 A5/2 F#5/2",
    "G5/1 r/1 G5/1 A5/1 B5/2 E6/2",
    "D6/2 C6/2 B5/2 A5/2",
    "G5/1 r/1 G5/1 A5/1 B5/2 D6/2",
    "F#6/2 E6/1 D6/1 A5/2 D6/2",
    "E6/2 D6/1 B5/1 G5/2 B5/2",
    "C6/2 B5/2 A5/4",
    "E6/3 D6/1 C6/2 G5/2",
    "F#6/3 E6/1 D6/2 A5/2",
    "D6/2 F#6/2 B5/2 D6/2",
    "E6/4 B5/4",
    "C6/1 E6/1 G6/2 E6/1 C6/1 G5/2",
    "D6/1 F#6/1 A6/2 F#6/1 D6/1 A5/2",
    "B5/2 D6/2 G6/4",
    "r/2 G5/1 B5/1 D6/1 G6/1 r/2",
    "B5/2 G5/2 E5/2 G5/2",
    "C6/2 E5/2 G5/2 C6/2",
    "A5/2 D6/2 F#6/2 A6/2",
    "F#6/1 E6/1 D6/1 C6/1 B5/1 A5/1 F#5/1 D5/1",
};

}  // namespace

Buffer RenderBgm() {
    const int bars = static_cast<int>(kBgmChords.size());
    LoopSequencer seq(116.0f, bars);
    // The table is written an octave above where the lead plays, so E5 sounds as E4; the bell
    // below uses it as written.
    PlayMelody(seq, kBgmMelody, Instrument::Lead, -12, 0.34f, 0, bars);
    // A chime doubles the tune in the second half for a little sparkle.
    PlayMelody(seq, kBgmMelody, Instrument::Bell, 0, 0.12f, 8, bars);
    for (int b = 0; b < bars; ++b) {
        std::vector<int> chord = ParseChord(kBgmChords[b]);
        float bar = b * 8.0f;
        // The pad stays within MIDI 57 to 68 and the plucked chords within 64 to 75, whatever the
        // chord, so the two layers keep their registers.
        for (int n : Voiced(chord, 57)) seq.Note(Instrument::Pad, n, bar, 8.0f, 0.07f);
        for (float off : {1.0f, 3.0f, 5.0f, 7.0f}) {
            for (int n : Voiced(chord, 64)) seq.Note(Instrument::Pluck, n, bar + off, 0.6f, 0.045f);
        }
        int root = BassRoot(chord);
        // The bass walks root, root, fifth, octave, fifth; + 7 and + 12 are semitones above the
        // root.
        seq.Note(Instrument::Bass, root, bar + 0, 1.5f, 0.42f);
        seq.Note(Instrument::Bass, root, bar + 3, 1.0f, 0.32f);
        seq.Note(Instrument::Bass, root + 7, bar + 4, 1.5f, 0.38f);
        seq.Note(Instrument::Bass, root + 12, bar + 6, 1.0f, 0.3f);
        seq.Note(Instrument::Bass, root + 7, bar + 7, 1.0f, 0.3f);

        seq.Hit(Drum::Kick, bar + 0, 0.55f);
        seq.Hit(Drum::Kick, bar + 4, 0.5f);
        seq.Hit(Drum::Clap, bar + 2, 0.22f);
        seq.Hit(Drum::Clap, bar + 6, 0.22f);
        for (int e = 0; e < 8; ++e) seq.Hit(Drum::Hat, bar + e, e % 2 ? 0.12f : 0.07f);
        // The half-eighth offset puts the shaker between the hats.
        for (int e = 0; e < 8; ++e) seq.Hit(Drum::Shaker, bar + e + 0.5f, 0.04f);
        // True for the last bar of each eight, counting from 0: bar 7 leads into the second half
        // and bar 15 back to the start of the loop.
        if (b % 8 == 7) {
            // Little fill into the next phrase.
            seq.Hit(Drum::Snare, bar + 5, 0.16f);
            seq.Hit(Drum::Snare, bar + 6.5f, 0.2f);
            seq.Hit(Drum::Snare, bar + 7, 0.24f);
            seq.Hit(Drum::Snare, bar + 7.5f, 0.28f);
        }
    }
    Buffer out = seq.Mix();
    // The delay of three eighths keeps the repeats on the grid at any tempo. LoopEcho wraps around
    // the end, which preserves the seam.
    LoopEcho(out, seq.EighthSeconds() * 3.0f, 0.3f, 0.22f);
    Normalize(out, 0.6f);
    return out;
}

Buffer RenderBattleBgm() {
    const int bars = static_cast<int>(kBattleChords.size());
    LoopSequencer seq(140.0f, bars);
    PlayMelody(seq, kBattleMelody, Instrument::Lead, -12, 0.34f, 0, bars);
    PlayMelody(seq, kBattleMelody, Instrument::Pluck, 0, 0.1f, 0, bars);
    // The bell joins only for bars 12 to 15, counting from 0.
    PlayMelody(seq, kBattleMelody, Instrument::Bell, 0, 0.1f, 12, 16);
    for (int b = 0; b < bars; ++b) {
        std::vector<int> chord = ParseChord(kBattleChords[b]);
        float bar = b * 8.0f;
        std::vector<int> voiced = Voiced(chord, 55);
        for (int n : voiced) seq.Note(Instrument::Pad, n, bar, 8.0f, 0.06f);
        // Rolling arpeggio, up and back down.
        const int order[8] = {0, 1, 2, 1, 0, 1, 2, 1};
        for (int e = 0; e < 8; ++e) {
            // Only the first three chord notes are used, so every chord fits. The top one is
            // raised an octave: G voiced as 55, 59, 62 plays 67, 71, 86, 71 after the further + 12
            // below.
            int n = voiced[order[e]] + (e == 2 || e == 6 ? 12 : 0);
            seq.Note(Instrument::Flute, n + 12, bar + e, 0.8f, 0.06f);
        }
        int root = BassRoot(chord);
        for (int e = 0; e < 8; ++e) {
            // The bass alternates between the root on the beat and its octave, played softer, off
            // the beat.
            seq.Note(Instrument::Bass, root + (e % 2 ? 12 : 0), bar + e, 0.8f,
                     e % 2 ? 0.28f : 0.4f);
        }
        for (int beat = 0; beat < 4; ++beat) seq.Hit(Drum::Kick, bar + beat * 2.0f, 0.55f);
        seq.Hit(Drum::Clap, bar + 2, 0.26f);
        seq.Hit(Drum::Clap, bar + 6, 0.26f);
        for (int s = 0; s < 16; ++s) {
            // Sixteenth notes, with the accent on steps 2, 6, 10 and 14, which are the off-beat
            // eighths.
            seq.Hit(Drum::Hat, bar + s * 0.5f, s % 4 == 2 ? 0.12f : 0.06f);
        }
        seq.Hit(Drum::OpenHat, bar + 7, 0.07f);
        if (b % 4 == 3) {
            for (float e : {6.0f, 6.5f, 7.0f, 7.5f})
                seq.Hit(Drum::Snare, bar + e, 0.1f + e * 0.02f);
        }
    }
    Buffer out = seq.Mix();
    LoopEcho(out, seq.EighthSeconds() * 3.0f, 0.25f, 0.18f);
    Normalize(out, 0.6f);
    return out;
}

}  // namespace snd

/*
 * Reads the text notation for notes, chords and bars, and mixes rendered notes into a loop of
 * fixed length. The parsers throw on text they reject, so a bad table stops a render. The
 * sequencer keeps one circular buffer, into which Note and Hit add at a position given in eighths.
 */
#include "tools/sounds/sequencer.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace snd {

int ParseNote(const std::string& text) {
    if (text == "r") return -1;
    static const int kPitch[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') {
        throw std::runtime_error("bad note '" + text + "'");
    }
    // F#4 gives 5 + 1 = 6, then 12 * 5 + 6 = 66. An accidental may cross the octave, as Cb4 gives
    // 59, and the lowest result is 11, so no note collides with -1 for a rest.
    int pc = kPitch[text[0] - 'A'];
    size_t i = 1;
    if (text[i] == '#') {
        ++pc;
        ++i;
    } else if (text[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '8') {
        throw std::runtime_error("bad note '" + text + "'");
    }
    int octave = text[i] - '0';
    return 12 * (octave + 1) + pc;
}

std::vector<int> ParseChord(const std::string& text) {
    if (text.empty()) throw std::runtime_error("empty chord");
    size_t i = 1;
    std::string root_name = text.substr(0, 1);
    if (i < text.size() && (text[i] == '#' || text[i] == 'b')) root_name += text[i++];
    // ParseNote also checks the root letter. Am gives 69, 72, 76.
    int root = ParseNote(root_name + "4");
    bool minor = i < text.size() && text[i] == 'm';
    if (minor) ++i;
    bool seventh = i < text.size() && text[i] == '7';
    std::vector<int> notes{root, root + (minor ? 3 : 4), root + 7};
    if (seventh) notes.push_back(root + 10);  // dominant or minor seventh
    return notes;
}

std::vector<MelodyNote> ParseBar(const std::string& text, int bar_number) {
    std::vector<MelodyNote> notes;
    std::istringstream in(text);
    std::string token;
    float pos = 0;
    while (in >> token) {
        size_t slash = token.find('/');
        if (slash == std::string::npos) throw std::runtime_error("bad token '" + token + "'");
        float len = std::stof(token.substr(slash + 1));
        notes.push_back({ParseNote(token.substr(0, slash)), pos, len});
        pos += len;
    }
    // Lengths may be fractions whose float sum is slightly off, hence the tolerance.
    if (std::fabs(pos - 8.0f) > 1e-4f) {
        throw std::runtime_error("bar " + std::to_string(bar_number) + " has " +
                                 std::to_string(pos) + " eighths");
    }
    return notes;
}

LoopSequencer::LoopSequencer(float bpm, int bars) : bars_(bars), eighth_s_(30.0f / bpm) {
    long total = Samples(static_cast<double>(bars) * 8.0 * eighth_s_);
    // The loop length is rounded to whole samples, so the eighth is derived again from it; the end
    // of the last bar then falls exactly on the buffer's end.
    samples_per_eighth_ = static_cast<double>(total) / (bars * 8.0);
    mix_.assign(total, 0.0f);
}

long LoopSequencer::SampleAt(float eighths) const {
    return std::lround(eighths * samples_per_eighth_);
}

void LoopSequencer::Note(Instrument inst, float midi, float start, float length, float velocity) {
    // Notes sound for 92 % of their length before release, which separates repeated ones. Velocity
    // is applied once, in the mix.
    Buffer note = RenderNote(inst, midi, length * eighth_s_ * 0.92f, 1.0f);
    MixInto(mix_, note, SampleAt(start), velocity, true);
}

void LoopSequencer::Hit(Drum drum, float start, float velocity) {
    // The counter gives successive hits different noise, so adding a hit changes the noise of the
    // later ones. The multiplier is odd, so a nonzero counter gives a nonzero seed.
    Buffer hit = RenderDrum(drum, 1.0f, seed_++ * 2654435761u);
    MixInto(mix_, hit, SampleAt(start), velocity, true);
}

}  // namespace snd

#pragma once
// A decoded sound, loaded by the asset store ("Sounds/Tap") and played by AudioSource.
//
// Sounds are WAV files of plain PCM or float samples (what tools/sounds writes). ReadWavHeader
// checks every size the header gives against the file's own length before any decoder runs, so
// a few bytes cannot ask for gigabytes; other formats are refused.
#include <cstddef>
#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace eng {

class AudioClip {
  public:
    AudioClip() = default;
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    std::string name;            // resource path it was loaded from ("Sounds/Tap")
    float length = 0;            // seconds
    Mix_Chunk* chunk = nullptr;  // mixer data; null when the mixer could not be opened
};

struct WavHeader {
    int format = 0;  // 1 PCM, 3 float (an extensible header gives its sub-format)
    int channels = 0;
    int rate = 0;  // frames a second
    int bitsPerSample = 0;
    size_t dataOffset = 0;  // where the samples start in the file
    uint32_t dataBytes = 0;
    double Seconds() const {
        return static_cast<double>(dataBytes) /
               (static_cast<double>(rate) * channels * (bitsPerSample / 8));
    }
};

constexpr int kMaxWavChannels = 8;
constexpr int kMinWavRate = 8000, kMaxWavRate = 192000;
constexpr double kMaxClipSeconds = 600;  // our music runs for about half a minute

// True when `data` is a WAV file we read: RIFF/WAVE, a "fmt " chunk of PCM (8, 16, 24, 32 bits)
// or float (32, 64 bits) samples, 1 to kMaxWavChannels channels at kMinWavRate to kMaxWavRate,
// a "data" chunk, every chunk inside the file, at most kMaxClipSeconds long. Else false with
// the reason in `why`.
bool ReadWavHeader(const void* data, size_t size, WavHeader& out, std::string* why = nullptr);

}  // namespace eng

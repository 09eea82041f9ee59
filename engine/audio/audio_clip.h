#pragma once
// A sound, loaded by the asset store ("Sounds/Tap") and played by AudioSource.
//
// Sounds are WAV files of plain PCM or float samples, or Ogg Vorbis files (what the build makes
// of tools/sounds' output). ReadWavHeader and ReadOggHeader check every size the file gives
// against its own length before any decoder runs, so a few bytes cannot ask for gigabytes; other
// formats are refused. A short clip is decoded whole into a mixer chunk; a long Ogg one (music)
// keeps its encoded bytes and is decoded while it plays, on the mixer's one music stream.
#include <cstddef>
#include <cstdint>
#include <string>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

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
    Mix_Music* music = nullptr;  // instead of a chunk: decoded while it plays from `encoded`
    std::string encoded;         // the Ogg file a streamed clip reads (kept while it lives)

    bool Streamed() const { return music != nullptr; }
    // Memory the clip holds for its sound: decoded samples, or the encoded bytes it streams.
    size_t HeldBytes() const;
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

// The rate and channels every clip is made at (tools/sounds) and the mixer opens with, so no
// clip is converted when it loads; the device converts the mixed output if it must.
constexpr int kClipRate = 22050;
constexpr int kClipChannels = 1;
// Ogg clips longer than this stream (one at a time); shorter ones are decoded whole.
constexpr double kStreamAfterSeconds = 10;

// True when `data` is a WAV file we read: RIFF/WAVE, a "fmt " chunk of PCM (8, 16, 24, 32 bits)
// or float (32, 64 bits) samples, 1 to kMaxWavChannels channels at kMinWavRate to kMaxWavRate,
// a "data" chunk, every chunk inside the file, at most kMaxClipSeconds long. Else false with
// the reason in `why`.
bool ReadWavHeader(const void* data, size_t size, WavHeader& out, std::string* why = nullptr);

struct OggHeader {
    int channels = 0;
    int rate = 0;               // frames a second
    int blockLong = 0;          // the longer of the stream's two block sizes, samples
    uint64_t frames = 0;        // the last page's position: frames of sound in the file
    uint64_t audioPackets = 0;  // packets after the three headers
    // The most frames the packets can decode to (each gives at most half a long block).
    uint64_t MaxFrames() const { return audioPackets * static_cast<uint64_t>(blockLong / 2); }
    double Seconds() const { return rate ? static_cast<double>(frames) / rate : 0; }
};

// True when `data` is one Ogg Vorbis stream we read: every page starts with its capture pattern,
// lies inside the file, has a matching checksum and the next sequence number; the first page
// holds only the Vorbis identification header (1 to kMaxWavChannels channels, kMinWavRate to
// kMaxWavRate, valid block sizes), the comment and setup headers follow, the last page ends the
// stream and nothing follows it, and neither the stated length nor the most the packets can
// decode to passes kMaxClipSeconds. Else false with the reason in `why`.
bool ReadOggHeader(const void* data, size_t size, OggHeader& out, std::string* why = nullptr);

}  // namespace eng

/*
 * Gives asset and audio tests real files to load and a way to read what the engine logged. The
 * folder is created under the system's temporary path and removed with the object, and pictures
 * and sounds are built in memory and then go through the same Write call as plain text. The log
 * catcher replaces the engine's log sink for its own lifetime and puts the earlier one back at the
 * end.
 */
#pragma once
// A throw-away data folder for asset tests, and a log catcher.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image_codec.h"

namespace pvtest {

// One object owns one folder. Pass it by reference, since a copy would delete the same folder when
// it dies.
class TestDataDir {
  public:
    TestDataDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pv_assets_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated
        // buffer. If it fails, path_ stays empty and the destructor removes nothing.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path_ = buf.data();
    }
    ~TestDataDir() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& rel) const { return path_ + "/" + rel; }

    void Write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::create_directories(std::filesystem::path(File(rel)).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when Write returns. An existing file is replaced.
        std::ofstream(File(rel), std::ios::binary) << bytes;
    }
    // A w x h picture of one colour, as PNG or JPEG bytes, saved under `rel` (any name).
    void WritePicture(const std::string& rel, int w, int h, uint8_t r, uint8_t g, uint8_t b,
                      bool jpeg = false) const {
        eng::Pixels p;
        p.width = w;
        p.height = h;
        p.rgba.resize(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < p.rgba.size(); i += 4) {
            p.rgba[i] = r;
            p.rgba[i + 1] = g;
            p.rgba[i + 2] = b;
            p.rgba[i + 3] = 255;
        }
        // The flag alone picks the format, so a test can save JPEG bytes under a .png name.
        auto bytes = jpeg ? eng::image::EncodeJPG(p, 95) : eng::image::EncodePNG(p);
        Write(rel, std::string(bytes.begin(), bytes.end()));
    }
    // A mono 16-bit 22050 Hz WAV of a quiet tone, `seconds` long.
    void WriteWav(const std::string& rel, float seconds) const {
        const int rate = 22050;
        // Half a second gives 11025 samples, or 22050 bytes of sound.
        const int n = static_cast<int>(seconds * rate);
        std::string d;
        // WAV numbers are stored low byte first, and the shifts give that order on any machine.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) d += static_cast<char>((v >> (8 * i)) & 255);
        };
        auto u16 = [&](uint16_t v) {
            d += static_cast<char>(v & 255);
            d += static_cast<char>(v >> 8);
        };
        d += "RIFF";
        // The size counts everything after these first 8 bytes: 36 of header plus the samples, so
        // 22086 for half a second.
        u32(36 + n * 2);
        d += "WAVEfmt ";
        u32(16);
        // Format 1 is plain PCM, and the next 1 is the channel count.
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        d += "data";
        u32(n * 2);
        for (int i = 0; i < n; ++i)
            u16(static_cast<uint16_t>(static_cast<int16_t>(2000 * std::sin(i * 0.06))));
        Write(rel, d);
    }

  private:
    std::string path_;
};

// Collects log lines while alive.
class LogCatcher {
  public:
    LogCatcher() {
        // The sink holds this object's address, so a catcher must stay where it was made. Nested
        // catchers have to end in reverse order for the right sink to come back.
        prev_ = eng::log::SetSink(
            [this](eng::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCatcher() { eng::log::SetSink(prev_); }
    // Both parts must occur in the same line, in either order.
    bool Has(const std::string& a, const std::string& b = "") const {
        for (auto& l : lines) {
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;

  private:
    eng::log::Sink prev_;
};

}  // namespace pvtest

#include "platform/sdk/event_sink.h"

#include <sys/stat.h>

#include <cstdio>

namespace plat::sdk {

namespace {

// The file last written stays open (an event every few seconds should not open a file and make
// its buffer each time); it is opened again when the path changes or the file was removed or
// replaced meanwhile.
struct OpenFile {
    std::string path;
    std::FILE* file = nullptr;
    ~OpenFile() { Close(); }
    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    bool StillThere() const {
        struct stat onDisk {};
        struct stat open {};
        return stat(path.c_str(), &onDisk) == 0 && fstat(fileno(file), &open) == 0 &&
               onDisk.st_ino == open.st_ino && onDisk.st_dev == open.st_dev;
    }
};

OpenFile& TheFile() {
    static OpenFile f;
    return f;
}

}  // namespace

bool EventSink::Append(const std::string& path, const std::string& jsonLine) {
    OpenFile& f = TheFile();
    if (f.file && (f.path != path || !f.StillThere())) f.Close();
    if (!f.file) {
        f.file = std::fopen(path.c_str(), "a");
        if (!f.file) return false;
        f.path = path;
    }
    const bool ok = std::fwrite(jsonLine.data(), 1, jsonLine.size(), f.file) == jsonLine.size() &&
                    std::fputc('\n', f.file) != EOF && std::fflush(f.file) == 0;
    if (!ok) f.Close();  // tried afresh next time (the disk may come back)
    return ok;
}

}  // namespace plat::sdk

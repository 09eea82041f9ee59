/*
 * Finds the user's pictures folder and saves encoded images into an album folder inside it. A
 * folder set by SetGalleryDir wins; otherwise xdg-user-dir is asked, and then "Pictures" under the
 * home folder is used. In a browser the image goes out as a download and no folder is looked up.
 * Failures come back as Denied, with the reason in an optional string.
 */
#include "platform/gallery.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/paths.h"
#include "platform/web.h"

extern char** environ;

namespace plat {
namespace {

// A function-local static, built on first use, so SetGalleryDir works even if called during static
// initialisation.
std::string& Override() {
    static std::string dir;
    return dir;
}

// Leaves an empty string empty, because "" means "no folder" here and "/" would mean the root.
std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// HOME comes first and the password database is the fallback; an empty HOME counts as unset.
std::string HomeDir() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// `xdg-user-dir PICTURES`, run without a shell; empty when the command is missing or says
// nothing useful. Its answer is one line; more than 4 KiB is not a folder name.
std::string XdgPictures() {
#ifdef __EMSCRIPTEN__
    return {};  // a web page starts no programs
#else
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its answer into the pipe, while its error output is thrown away.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char cmd[] = "xdg-user-dir";
    char arg[] = "PICTURES";
    char* argv[] = {cmd, arg, nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, cmd, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must be closed, or read would never report the end of the
    // output.
    close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        for (;;) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) break;  // a command that hangs is given up on
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
            if (out.size() > 4096) {
                out.clear();
                break;
            }
        }
    }
    close(fds[0]);
    if (rc == 0) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        // Death by a signal counts as failure too, so partial output from a killed command is not
        // taken for a folder.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    // xdg-user-dir answers the home folder itself when no pictures folder is set up.
    if (out.empty() || out.front() != '/' || WithSlash(out) == WithSlash(HomeDir())) return {};
    return out;
#endif
}

// Names are joined straight into a path, so they must be a single component: an album of ".."
// would turn /home/u/Pictures/ into /home/u/. A NUL would cut the path short when it is passed on
// as a C string.
bool PlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

// An empty dir removes the override, and GalleryDir goes back to the folder it looks up.
void SetGalleryDir(std::string dir) {
    Override() = WithSlash(std::move(dir));
}

std::string GalleryDir() {
    if (!Override().empty()) return Override();
    // Looked up once, on the first call without an override, and kept even when empty; later
    // changes to HOME or the desktop settings are not seen. The override is tested on each call,
    // so it can still change.
    static const std::string found = [] {
        std::string xdg = XdgPictures();
        if (!xdg.empty()) return WithSlash(xdg);
        const std::string home = HomeDir();
        return home.empty() ? std::string() : WithSlash(home) + "Pictures/";
    }();
    return found;
}

GalleryPermission SaveImageToGallery(const std::vector<uint8_t>& bytes, std::string_view album,
                                     std::string_view fileName, std::string* why) {
    // Fills in the reason only if the caller asked for one.
    auto deny = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return GalleryPermission::Denied;
    };
    if (!PlainName(album) || !PlainName(fileName)) return deny("not a plain album or file name");
    if (bytes.empty()) return deny("no picture to save");
    // A page's folders are in memory and go with it: its gallery is the browser's downloads.
    if (web::InBrowser()) {
        std::string reason;
        if (web::Download(bytes, fileName, &reason)) return GalleryPermission::Granted;
        return deny(reason);
    }
    const std::string root = GalleryDir();
    if (root.empty()) return deny("no pictures folder");
    const std::string dir = root + std::string(album) + "/";
    std::string reason;
    if (!MakeDirs(dir, &reason)) return deny("cannot make " + dir + ": " + reason);
    // Written beside and renamed into place, so a full disk never leaves half a picture.
    const std::string path = dir + std::string(fileName);
    // In the same folder as the final file, since a rename cannot cross file systems.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (!out) return deny("cannot write in " + dir + ": " + std::strerror(errno));
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the test after it also catches a disk that
        // filled up at the last moment.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            return deny("cannot write " + path);
        }
    }
    std::error_code ec;
    // On POSIX systems this replaces an existing file of the same name in one step.
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return deny("cannot write " + path + ": " + ec.message());
    }
    return GalleryPermission::Granted;
}

}  // namespace plat

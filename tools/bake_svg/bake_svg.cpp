// bake_svg: rasterises one SVG of assets/art into a PNG of the game's data folder, or checks that
// every picture the game needs has been baked.
//
//   bake_svg [--art-root DIR] [--scale S] [--width W] [--height H] IN.svg OUT.png
//   bake_svg --check DATA_DIR [--report FILE] [--required LIST]... [--min-cover FOLDER=SHARE]...
//
// --min-cover: every PNG of DATA_DIR/FOLDER must be drawn over at least SHARE (0..1) of its area,
// measured as the bounds of its drawn pixels: a thumbnail lost in its cell fails the check.
//
// Size: the SVG's own size (width/height attributes, else its view box) times a scale, 1 unless
// bake.json files say otherwise. Every bake.json from --art-root down to the picture's folder is
// read in turn (deeper ones win), then its "files" entry for the picture, then the command line:
//   { "scale": 2, "files": { "round_button.svg": { "width": 256 } } }
// With only width or only height the other side keeps the aspect ratio. "border" (9-slice,
// [left, bottom, right, top] in SVG units) and "pivot" ([x, y], 0..1) go to OUT.png.meta.
//
// Exit status 1 with a line naming the file on any failure: unreadable or empty source, SVG
// features the rasteriser ignores (text, filters, masks, clip paths, patterns, styles, images),
// a picture that comes out fully transparent, a write that fails, a required picture missing.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Size {
    double scale = 1;
    int width = 0;   // 0: from scale
    int height = 0;  // 0: from scale
    // Sprite settings, written beside the PNG as <name>.png.meta for the asset store.
    std::optional<std::array<double, 4>> border;  // 9-slice, SVG units: left, bottom, right, top
    std::optional<std::array<double, 2>> pivot;   // 0..1 of the picture, from the lower left
};

int Fail(const std::string& what) {
    std::fprintf(stderr, "bake_svg: FAILED %s\n", what.c_str());
    return 1;
}

bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Applies one settings object ({"scale", "width", "height"}); false with a message if malformed.
bool ApplySettings(const nlohmann::json& j, Size& size, std::string& err) {
    if (!j.is_object()) {
        err = "settings must be an object";
        return false;
    }
    if (j.contains("scale")) {
        if (!j["scale"].is_number() || j["scale"].get<double>() <= 0) {
            err = "\"scale\" must be a positive number";
            return false;
        }
        size.scale = j["scale"].get<double>();
        size.width = size.height = 0;  // a scale set here replaces a size set further up
    }
    for (const char* key : {"width", "height"}) {
        if (!j.contains(key)) continue;
        if (!j[key].is_number_integer() || j[key].get<int>() <= 0 || j[key].get<int>() > 8192) {
            err = std::string("\"") + key + "\" must be an integer from 1 to 8192";
            return false;
        }
        (std::string(key) == "width" ? size.width : size.height) = j[key].get<int>();
    }
    if (j.contains("border")) {
        const auto& b = j["border"];
        if (!b.is_array() || b.size() != 4) {
            err = "\"border\" must be [left, bottom, right, top]";
            return false;
        }
        std::array<double, 4> v{};
        for (size_t i = 0; i < 4; ++i) {
            if (!b[i].is_number() || b[i].get<double>() < 0) {
                err = "\"border\" values must be numbers of at least 0";
                return false;
            }
            v[i] = b[i].get<double>();
        }
        size.border = v;
    }
    if (j.contains("pivot")) {
        const auto& p = j["pivot"];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            p[0].get<double>() < 0 || p[0].get<double>() > 1 || p[1].get<double>() < 0 ||
            p[1].get<double>() > 1) {
            err = "\"pivot\" must be [x, y] with both from 0 to 1";
            return false;
        }
        size.pivot = std::array<double, 2>{p[0].get<double>(), p[1].get<double>()};
    }
    return true;
}

// Reads the bake.json files from artRoot down to the folder of `svg`.
bool ReadConfigs(const fs::path& artRoot, const fs::path& svg, Size& size, std::string& err) {
    std::error_code ec;
    fs::path rel = fs::relative(svg.parent_path(), artRoot, ec);
    if (ec || rel.empty() || *rel.begin() == "..") return true;  // outside the art tree: defaults
    std::vector<fs::path> dirs{artRoot};
    fs::path d = artRoot;
    for (const auto& part : rel) {
        if (part == ".") continue;
        d /= part;
        dirs.push_back(d);
    }
    for (const auto& dir : dirs) {
        fs::path cfg = dir / "bake.json";
        if (!fs::exists(cfg)) continue;
        std::string text;
        if (!ReadFile(cfg, text)) {
            err = cfg.string() + ": cannot read";
            return false;
        }
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            err = cfg.string() + ": not valid JSON";
            return false;
        }
        nlohmann::json top = j;
        top.erase("files");
        if (!ApplySettings(top, size, err)) {
            err = cfg.string() + ": " + err;
            return false;
        }
        if (dir == svg.parent_path() && j.contains("files") && j["files"].is_object() &&
            j["files"].contains(svg.filename().string())) {
            if (!ApplySettings(j["files"][svg.filename().string()], size, err)) {
                err = cfg.string() + ": " + svg.filename().string() + ": " + err;
                return false;
            }
        }
    }
    return true;
}

// Features the small SVG reader drops without a word; a picture using them would bake wrong.
std::optional<std::string> UnsupportedFeature(const std::string& text) {
    for (const char* tag : {"<text", "<filter", "<mask", "<clipPath", "<pattern", "<style",
                            "<image", "<use", "class=\"", "url(http", "xlink:href=\"http"}) {
        if (text.find(tag) != std::string::npos) return std::string(tag);
    }
    return std::nullopt;
}

SDL_Surface* Rasterise(const std::string& text, const Size& size, std::string& err) {
    auto load = [&](int w, int h) -> SDL_Surface* {
        SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        SDL_Surface* s = (w > 0 || h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        return s;
    };
    int w = size.width, h = size.height;
    if (w == 0 && h == 0 && size.scale != 1) {
        SDL_Surface* natural = load(0, 0);
        if (!natural) {
            err = IMG_GetError();
            return nullptr;
        }
        w = std::max(1, static_cast<int>(std::lround(natural->w * size.scale)));
        h = std::max(1, static_cast<int>(std::lround(natural->h * size.scale)));
        SDL_FreeSurface(natural);
    }
    SDL_Surface* s = load(w, h);
    if (!s) {
        err = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    if (!rgba) err = SDL_GetError();
    return rgba;
}

bool FullyTransparent(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool empty = true;
    for (int y = 0; y < s->h && empty; ++y) {
        const auto* row =
            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] != 0) {
                empty = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(s);
    return empty;
}

int Bake(const fs::path& in, const fs::path& out, const std::optional<fs::path>& artRoot,
         const Size& cli, bool cliScale, bool cliWidth, bool cliHeight) {
    std::string text;
    if (!ReadFile(in, text)) return Fail(in.string() + ": cannot read the source");
    if (text.find("<svg") == std::string::npos) return Fail(in.string() + ": not an SVG file");
    if (auto f = UnsupportedFeature(text))
        return Fail(in.string() + ": uses '" + *f + "', which the rasteriser does not support");
    if (text.find("Gradient") != std::string::npos &&
        text.find("userSpaceOnUse") == std::string::npos) {
        std::fprintf(stderr,
                     "bake_svg: warning: %s: gradients without gradientUnits=\"userSpaceOnUse\" "
                     "come out flat\n",
                     in.string().c_str());
    }

    Size size;
    std::string err;
    if (artRoot && !ReadConfigs(*artRoot, in, size, err)) return Fail(err);
    if (cliScale) {
        size.scale = cli.scale;
        size.width = size.height = 0;
    }
    if (cliWidth) size.width = cli.width;
    if (cliHeight) size.height = cli.height;

    SDL_Surface* s = Rasterise(text, size, err);
    if (!s)
        return Fail(in.string() + ": " + (err.empty() ? "the rasteriser gave no picture" : err));
    if (FullyTransparent(s)) {
        SDL_FreeSurface(s);
        return Fail(in.string() + ": the picture is fully transparent (nothing drawable?)");
    }
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    // Write beside the target and rename, so a failed write never leaves a picture that looks
    // up to date.
    fs::path tmp = out;
    tmp += ".tmp";
    int rc = IMG_SavePNG(s, tmp.string().c_str());
    int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (rc != 0) {
        fs::remove(tmp, ec);
        return Fail(out.string() + ": cannot write: " + IMG_GetError());
    }
    fs::rename(tmp, out, ec);
    if (ec) return Fail(out.string() + ": cannot write: " + ec.message());

    fs::path meta = out;
    meta += ".meta";
    if (size.border || size.pivot) {
        nlohmann::json m = nlohmann::json::object();
        if (size.border) {
            // Borders follow the picture's scale, so they stay on the same shapes.
            SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
            SDL_Surface* natural = IMG_LoadSVG_RW(rw);
            SDL_RWclose(rw);
            const double sx = natural && natural->w > 0 ? static_cast<double>(w) / natural->w : 1;
            const double sy = natural && natural->h > 0 ? static_cast<double>(h) / natural->h : 1;
            if (natural) SDL_FreeSurface(natural);
            const auto& b = *size.border;
            m["border"] = {std::lround(b[0] * sx), std::lround(b[1] * sy), std::lround(b[2] * sx),
                           std::lround(b[3] * sy)};
        }
        if (size.pivot) m["pivot"] = {(*size.pivot)[0], (*size.pivot)[1]};
        std::ofstream mo(meta);
        mo << m.dump() << "\n";
        if (!mo) return Fail(meta.string() + ": cannot write");
    } else {
        fs::remove(meta, ec);  // settings taken away: no stale meta
    }
    std::printf("bake_svg: %s -> %s (%dx%d)\n", in.filename().string().c_str(),
                out.string().c_str(), w, h);
    return 0;
}

// A required name matches the file itself or the name with any extension.
bool Present(const fs::path& dataDir, const std::string& name) {
    fs::path p = dataDir / name;
    if (fs::is_regular_file(p)) return true;
    std::error_code ec;
    fs::path dir = p.parent_path();
    if (!fs::is_directory(dir, ec)) return false;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.is_regular_file() && e.path().stem() == p.filename()) return true;
    }
    return false;
}

// Share of the picture that the bounds of its drawn pixels cover (0 for an unreadable picture).
double Cover(const fs::path& png) {
    SDL_Surface* raw = IMG_Load(png.string().c_str());
    if (!raw) return 0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return 0;
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    const auto* px = static_cast<const Uint8*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (px[y * s->pitch + x * 4 + 3] > 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    SDL_UnlockSurface(s);
    const double area = static_cast<double>(s->w) * s->h;
    SDL_FreeSurface(s);
    return x1 < 0 ? 0 : (x1 - x0 + 1.0) * (y1 - y0 + 1.0) / area;
}

int Check(const fs::path& dataDir, const std::vector<fs::path>& lists,
          const std::optional<fs::path>& reportPath,
          const std::vector<std::pair<std::string, double>>& minCover) {
    std::ostringstream report;
    int missing = 0, listed = 0;
    for (const auto& list : lists) {
        std::ifstream in(list);
        if (!in) {
            std::fprintf(stderr, "bake_svg: FAILED cannot read the list %s\n",
                         list.string().c_str());
            ++missing;
            continue;
        }
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            ++n;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            size_t start = line.find_first_not_of(' ');
            if (start == std::string::npos || line[start] == '#') continue;
            std::string name = line.substr(start);
            ++listed;
            if (Present(dataDir, name)) {
                report << "ok       " << name << "\n";
            } else {
                ++missing;
                report << "MISSING  " << name << "  (" << list.string() << ":" << n << ")\n";
                std::fprintf(stderr, "bake_svg: MISSING picture '%s' (listed in %s:%d)\n",
                             name.c_str(), list.string().c_str(), n);
            }
        }
    }
    // pictures that must fill their cell: the bounds of what they draw cover a least share of it
    int thin = 0;
    for (const auto& [folder, least] : minCover) {
        std::error_code dirErr;
        std::vector<fs::path> pngs;
        for (const auto& e : fs::directory_iterator(dataDir / folder, dirErr))
            if (e.is_regular_file() && e.path().extension() == ".png") pngs.push_back(e.path());
        std::sort(pngs.begin(), pngs.end());
        for (const auto& p : pngs) {
            const double c = Cover(p);
            char line[64];
            std::snprintf(line, sizeof line, "%3.0f %%", c * 100);
            const std::string name = folder + "/" + p.stem().string();
            if (c < least) {
                ++thin;
                report << "THIN     " << name << "  " << line << "\n";
                std::fprintf(
                    stderr,
                    "bake_svg: THIN picture '%s': its drawing covers %s of it, %.0f %% at least\n",
                    name.c_str(), line, least * 100);
            } else {
                report << "cover    " << name << "  " << line << "\n";
            }
        }
    }
    missing += thin;
    int baked = 0;
    std::error_code ec;
    if (fs::is_directory(dataDir, ec)) {
        for (const auto& e : fs::recursive_directory_iterator(dataDir, ec)) {
            if (e.is_regular_file() && e.path().extension() == ".png") ++baked;
        }
    }
    report << "\n"
           << listed << " required, " << missing << " missing, " << baked << " pictures in "
           << dataDir.string() << "\n";
    if (reportPath) {
        fs::remove(*reportPath, ec);
        if (missing == 0) {
            std::ofstream out(*reportPath);
            out << report.str();
        }
    }
    if (missing > 0) {
        if (thin > 0)
            std::fprintf(stderr, "bake_svg: FAILED %d picture(s) too thin for their cell\n", thin);
        if (missing > thin)
            std::fprintf(stderr, "bake_svg: FAILED %d required picture(s) missing\n",
                         missing - thin);
        return 1;
    }
    std::printf("bake_svg: %d required pictures present, %d pictures baked\n", listed, baked);
    return 0;
}

void Usage() {
    std::fprintf(stderr,
                 "usage: bake_svg [--art-root DIR] [--scale S] [--width W] [--height H] IN.svg "
                 "OUT.png\n"
                 "       bake_svg --check DATA_DIR [--report FILE] [--required LIST]... "
                 "[--min-cover FOLDER=SHARE]...\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<fs::path> artRoot, checkDir, reportPath;
    std::vector<fs::path> lists, positional;
    std::vector<std::pair<std::string, double>> minCover;
    Size cli;
    bool cliScale = false, cliWidth = false, cliHeight = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        try {
            if (a == "--min-cover") {
                auto v = value();
                const size_t eq = v ? v->find('=') : std::string::npos;
                if (eq == std::string::npos) return Usage(), 2;
                minCover.emplace_back(v->substr(0, eq), std::stod(v->substr(eq + 1)));
            } else if (a == "--art-root" || a == "--check" || a == "--report" ||
                       a == "--required") {
                auto v = value();
                if (!v) return Usage(), 2;
                if (a == "--art-root") artRoot = *v;
                if (a == "--check") checkDir = *v;
                if (a == "--report") reportPath = *v;
                if (a == "--required") lists.emplace_back(*v);
            } else if (a == "--scale" || a == "--width" || a == "--height") {
                auto v = value();
                if (!v) return Usage(), 2;
                if (a == "--scale") {
                    cli.scale = std::stod(*v);
                    cliScale = cli.scale > 0;
                    if (!cliScale) return Fail("--scale must be positive"), 2;
                } else {
                    int n = std::stoi(*v);
                    if (n <= 0 || n > 8192) return Fail(a + " must be from 1 to 8192"), 2;
                    (a == "--width" ? cli.width : cli.height) = n;
                    (a == "--width" ? cliWidth : cliHeight) = true;
                }
            } else if (!a.empty() && a[0] == '-') {
                return Usage(), 2;
            } else {
                positional.emplace_back(a);
            }
        } catch (const std::exception&) {
            return Fail("bad number for " + a), 2;
        }
    }
    if (checkDir) {
        SDL_SetMainReady();
        return Check(*checkDir, lists, reportPath, minCover);
    }
    if (positional.size() != 2) return Usage(), 2;
    SDL_SetMainReady();
    return Bake(positional[0], positional[1], artRoot, cli, cliScale, cliWidth, cliHeight);
}

// rig_atlas: stores the doll rig's baked pictures trimmed, each once, as small PNG streams in one
// pack file, so that a doll decodes only the pictures it wears, when an outfit first needs them.
//
//   rig_atlas --rig doll.json --catalog data_default.json --data DATA_DIR --out doll/doll_atlas
//             [--quantise PNGQUANT [--quality MIN-MAX]] [--pictures DIR]
//
// --pictures: the folder of the baked pictures (the build's, which does not ship), DATA_DIR when
// not given; below, DATA_DIR/<path>.png reads from there.
// Every attachment path of the rig is read from DATA_DIR/<path>.png and trimmed to its drawn
// pixels (plus one transparent pixel where the picture has one, so edges filter as before);
// pictures with the same pixels share one stream. A stream holds the kept part with a ring of one
// pixel around it: transparent, or, where the kept part touches the picture's own edge, that edge
// repeated, so that filtering there reads the picture's own pixels as it did alone. The body, the
// poses and the catalog's default outfit come first in the pack, then each category's pictures
// together, so that what one outfit reads lies close. With --quantise, each stream is also passed
// through that pngquant (at --quality, 75-100 unless given) and its result kept where it is
// smaller. Writes DATA_DIR/<out>.pack and DATA_DIR/<out>.json (the format is in
// docs/skeleton-format.md, "Atlas"), and removes atlas pages (<out>_<n>.png) an older build left
// there.
//
// Exit status 1 with a line naming what is wrong: a picture that cannot be read, one larger than
// a live page can hold, a file that cannot be written.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

#include "engine/render/image_codec.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A live page (eng::AssetStore::kLivePageSide) holds a worn picture whole, two pixels apart.
constexpr int kLivePageSide = 2048, kLiveGap = 2;

struct Picture {
    std::string name;         // resource path, as the rig names it
    int group = 0;            // pack order: 0 the body and the default outfit, then by category
    Picture* same = nullptr;  // an earlier picture with the same pixels, which this one shares
    eng::Pixels pixels;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // kept part of the picture, [x0, x1) x [y0, y1)
    size_t at = 0, bytes = 0;            // its stream in the pack
    int W() const { return x1 - x0; }
    int H() const { return y1 - y0; }
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "rig_atlas: %s\n", why.c_str());
    return 1;
}

// The bounds of the pixels with any alpha, one transparent pixel wider where there is room.
void Trim(Picture& p) {
    const eng::Pixels& px = p.pixels;
    int minX = px.width, minY = px.height, maxX = -1, maxY = -1;
    for (int y = 0; y < px.height; ++y) {
        const uint8_t* row = &px.rgba[static_cast<size_t>(y) * px.width * 4];
        for (int x = 0; x < px.width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) {  // nothing drawn: keep one pixel, so the region still exists
        p.x0 = p.y0 = 0;
        p.x1 = p.y1 = 1;
        return;
    }
    p.x0 = std::max(0, minX - 1);
    p.y0 = std::max(0, minY - 1);
    p.x1 = std::min(px.width, maxX + 2);
    p.y1 = std::min(px.height, maxY + 2);
}

const uint8_t* At(const eng::Pixels& p, int x, int y) {
    return &p.rgba[(static_cast<size_t>(y) * p.width + x) * 4];
}

void Put(eng::Pixels& cell, int x, int y, const uint8_t* rgba) {
    std::copy(rgba, rgba + 4, &cell.rgba[(static_cast<size_t>(y) * cell.width + x) * 4]);
}

// The kept part with its ring: transparent, except that edges the trim did not move off the
// picture's border are repeated one pixel out (corners too).
eng::Pixels Cell(const Picture& p) {
    eng::Pixels cell;
    cell.width = p.W() + 2;
    cell.height = p.H() + 2;
    cell.rgba.assign(static_cast<size_t>(cell.width) * cell.height * 4, 0);
    for (int y = p.y0; y < p.y1; ++y) {
        for (int x = p.x0; x < p.x1; ++x) Put(cell, 1 + x - p.x0, 1 + y - p.y0, At(p.pixels, x, y));
    }
    const bool left = p.x0 == 0, top = p.y0 == 0;
    const bool right = p.x1 == p.pixels.width, bottom = p.y1 == p.pixels.height;
    for (int y = p.y0; y < p.y1; ++y) {
        if (left) Put(cell, 0, 1 + y - p.y0, At(p.pixels, p.x0, y));
        if (right) Put(cell, 1 + p.W(), 1 + y - p.y0, At(p.pixels, p.x1 - 1, y));
    }
    for (int x = p.x0 - (left ? 1 : 0); x < p.x1 + (right ? 1 : 0); ++x) {
        const int sx = std::clamp(x, p.x0, p.x1 - 1);
        if (top) Put(cell, 1 + x - p.x0, 0, At(p.pixels, sx, p.y0));
        if (bottom) Put(cell, 1 + x - p.x0, 1 + p.H(), At(p.pixels, sx, p.y1 - 1));
    }
    return cell;
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

bool ReadFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    std::string rigPath, catalogPath, picturesDir, dataDir, out, pngquant, quality = "75-100";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Fail("missing value after " + a);
        const std::string v = argv[++i];
        if (a == "--rig") {
            rigPath = v;
        } else if (a == "--catalog") {
            catalogPath = v;
        } else if (a == "--pictures") {
            picturesDir = v;
        } else if (a == "--data") {
            dataDir = v;
        } else if (a == "--out") {
            out = v;
        } else if (a == "--quantise") {
            pngquant = v;
        } else if (a == "--quality") {
            quality = v;
        } else {
            return Fail("unknown option " + a);
        }
    }
    if (rigPath.empty() || dataDir.empty() || out.empty())
        return Fail(
            "usage: rig_atlas --rig doll.json --data DATA_DIR --out NAME [--quantise PNGQUANT]");
    if (picturesDir.empty()) picturesDir = dataDir;

    json rig;
    try {
        std::ifstream in(rigPath);
        rig = json::parse(in);
    } catch (const std::exception& e) {
        return Fail("cannot read " + rigPath + ": " + e.what());
    }
    // Skins a new player wears: the default skin, the poses, the catalog's default items.
    std::set<std::string> first{"default"};
    if (!catalogPath.empty()) {
        try {
            std::ifstream in(catalogPath);
            for (const json& cat : json::parse(in)) {
                for (const json& item : cat.value("listItem", json::array())) {
                    if (item.value("isDefault", false))
                        first.insert(cat.value("categoryName", "") + "/" +
                                     item.value("itemName", ""));
                }
            }
        } catch (const std::exception& e) {
            return Fail("cannot read " + catalogPath + ": " + e.what());
        }
    }
    std::map<std::string, int> groupOf;  // picture -> packing group
    std::map<std::string, int> categoryGroup;
    std::vector<std::string> names;
    const json skins = rig.value("skins", json::array());
    for (const json& skin : skins) {
        if (!skin.is_object() || !skin.contains("attachments")) continue;
        const std::string skinName = skin.value("name", "");
        const std::string category = skinName.substr(0, skinName.find('/'));
        int group = 0;
        if (!first.count(skinName) && category != "01_Pose") {
            group = categoryGroup.try_emplace(category, 1 + static_cast<int>(categoryGroup.size()))
                        .first->second;
        }
        for (const auto& [slot, atts] : skin["attachments"].items()) {
            for (const auto& [key, a] : atts.items()) {
                std::string path = key;
                if (a.is_object() && a.contains("path") && a["path"].is_string())
                    path = a["path"].get<std::string>();
                if (path.empty()) continue;
                auto [it, added] = groupOf.try_emplace(path, group);
                if (added)
                    names.push_back(path);
                else
                    it->second = std::min(it->second, group);
            }
        }
    }

    std::vector<Picture> pics;
    for (const std::string& n : names) {
        Picture p;
        p.name = n;
        const std::string file = picturesDir + "/" + n + ".png";
        if (!eng::image::LoadFile(file, p.pixels)) return Fail("cannot read picture " + file);
        Trim(p);
        if (p.pixels.width + 2 * kLiveGap > kLivePageSide ||
            p.pixels.height + 2 * kLiveGap > kLivePageSide)
            return Fail(n + " does not fit on a " + std::to_string(kLivePageSide) +
                        " px live page");
        p.group = groupOf[n];
        pics.push_back(std::move(p));
    }
    // Pictures with the same pixels (a shared sleeve, a swatch drawn once) are packed once.
    std::map<std::pair<size_t, std::pair<int, int>>, std::vector<Picture*>> byHash;
    std::sort(pics.begin(), pics.end(), [](const Picture& a, const Picture& b) {
        return a.group != b.group ? a.group < b.group : a.name < b.name;
    });
    for (auto& p : pics) {
        const std::string_view bytes(reinterpret_cast<const char*>(p.pixels.rgba.data()),
                                     p.pixels.rgba.size());
        auto& list =
            byHash[{std::hash<std::string_view>{}(bytes), {p.pixels.width, p.pixels.height}}];
        for (Picture* q : list) {
            if (q->pixels.rgba == p.pixels.rgba) {
                p.same = q;
                break;
            }
        }
        if (!p.same) list.push_back(&p);
    }

    std::vector<Picture*> distinct;
    for (auto& p : pics) {
        if (!p.same) distinct.push_back(&p);
    }
    std::vector<std::string> streams;
    for (Picture* p : distinct) {
        const std::vector<uint8_t> png = eng::image::EncodePNG(Cell(*p));
        if (png.empty()) return Fail("cannot encode " + p->name);
        streams.emplace_back(png.begin(), png.end());
    }
    const size_t lossless = [&] {
        size_t n = 0;
        for (const auto& s : streams) n += s.size();
        return n;
    }();
    size_t quantised = 0;
    if (!pngquant.empty()) {
        // One run of pngquant over every stream, each kept only where it came out smaller and
        // still decodes to the same size.
        std::string folder = (fs::temp_directory_path() / "rig_atlas_XXXXXX").string();
        if (!mkdtemp(folder.data())) return Fail("no temporary folder for pngquant");
        const fs::path tmp = folder;
        struct Cleanup {  // the folder goes however this ends
            fs::path dir;
            ~Cleanup() {
                std::error_code ignore;
                fs::remove_all(dir, ignore);
            }
        } cleanup{tmp};
        std::string cmd = Quoted(pngquant) + " --force --skip-if-larger --quality " + quality +
                          " --strip --ext .q.png --";
        for (size_t i = 0; i < streams.size(); ++i) {
            const fs::path f = tmp / (std::to_string(i) + ".png");
            std::ofstream o(f, std::ios::binary);
            o.write(streams[i].data(), static_cast<std::streamsize>(streams[i].size()));
            if (!o) return Fail("cannot write " + f.string());
            cmd += " " + Quoted(f.string());
        }
        // Exit status 98 and 99 only say that some came out larger or worse than the quality
        // floor and were left out: those stay as they were.
        const int rc = std::system(cmd.c_str());
        if (rc == -1 ||
            (WIFEXITED(rc) && WEXITSTATUS(rc) != 0 && WEXITSTATUS(rc) != 98 &&
             WEXITSTATUS(rc) != 99) ||
            !WIFEXITED(rc))
            return Fail("'" + cmd.substr(0, cmd.find(" --")) + "' failed on the pictures");
        for (size_t i = 0; i < streams.size(); ++i) {
            std::string q;
            eng::image::Header head;
            if (!ReadFile(tmp / (std::to_string(i) + ".q.png"), q) || q.size() >= streams[i].size())
                continue;
            if (!eng::image::ReadHeader(q.data(), q.size(), head) ||
                head.width != distinct[i]->W() + 2 || head.height != distinct[i]->H() + 2)
                return Fail("pngquant changed the size of " + distinct[i]->name);
            streams[i] = std::move(q);
            ++quantised;
        }
    }

    const fs::path packFile = fs::path(dataDir) / (out + ".pack");
    std::error_code ec;
    fs::create_directories(packFile.parent_path(), ec);
    size_t at = 0;
    {
        std::ofstream o(packFile.string() + ".tmp", std::ios::binary | std::ios::trunc);
        for (size_t i = 0; i < streams.size(); ++i) {
            distinct[i]->at = at;
            distinct[i]->bytes = streams[i].size();
            o.write(streams[i].data(), static_cast<std::streamsize>(streams[i].size()));
            at += streams[i].size();
        }
        if (!o) return Fail("cannot write " + packFile.string());
    }
    fs::rename(packFile.string() + ".tmp", packFile, ec);
    if (ec) return Fail("cannot write " + packFile.string() + ": " + ec.message());

    json doc;
    doc["pack"] = {{"file", out + ".pack"}, {"bytes", at}};
    doc["regions"] = json::object();
    long long packed = 0, before = 0;
    for (auto& p : pics) {
        const Picture& s = p.same ? *p.same : p;
        if (!p.same) packed += static_cast<long long>(p.W()) * p.H();
        doc["regions"][p.name] = {{"at", s.at},
                                  {"bytes", s.bytes},
                                  {"w", p.W()},
                                  {"h", p.H()},
                                  {"offsetX", p.x0},
                                  {"offsetY", p.y0},
                                  {"width", p.pixels.width},
                                  {"height", p.pixels.height}};
        before += static_cast<long long>(p.pixels.width) * p.pixels.height;
    }
    const fs::path descFile = fs::path(dataDir) / (out + ".json");
    {
        std::ofstream o(descFile.string() + ".tmp");
        o << doc.dump() << "\n";  // no indentation: it ships, and a quarter of it was spaces
        if (!o) return Fail("cannot write " + descFile.string());
    }
    fs::rename(descFile.string() + ".tmp", descFile, ec);
    if (ec) return Fail("cannot write " + descFile.string() + ": " + ec.message());
    // Atlas pages of an older build would only take room in the data folder.
    const std::string stem = fs::path(out).filename().string() + "_";
    for (const auto& e : fs::directory_iterator(packFile.parent_path(), ec)) {
        const std::string f = e.path().filename().string();
        if (f.size() > stem.size() + 4 && f.compare(0, stem.size(), stem) == 0 &&
            f.ends_with(".png") &&
            std::all_of(f.begin() + static_cast<long>(stem.size()), f.end() - 4,
                        [](char c) { return c >= '0' && c <= '9'; }))
            fs::remove(e.path(), ec);
    }
    std::printf(
        "rig_atlas: %zu pictures (%zu distinct), %.1f MB of pixels kept (%.1f MB untrimmed); "
        "pack %.2f MB (%.2f MB before quantising, %zu of the pictures quantised)\n",
        pics.size(), distinct.size(), packed * 4 / 1e6, before * 4 / 1e6, at / 1e6, lossless / 1e6,
        quantised);
    return 0;
}

// rig_atlas: packs the doll rig's baked pictures into a few atlas pages, so that a doll draws from
// one or two textures and its pictures are decoded a page at a time, when an outfit needs them.
//
//   rig_atlas --rig doll.json --catalog data_default.json --data DATA_DIR --out doll/doll_atlas
//             [--page 2048] [--max-pages 8] [--pictures DIR]
//
// --pictures: the folder of the baked pictures (the build's, which does not ship), DATA_DIR when
// not given; below, DATA_DIR/<path>.png reads from there.
// Every attachment path of the rig is read from DATA_DIR/<path>.png, trimmed to its drawn pixels
// (plus one transparent pixel where the picture has one, so edges filter as before); pictures
// with the same pixels share one place. The body, the poses and the catalog's default outfit go
// first, so that a new player's doll draws from the first page; then each category's pictures
// together, so that an outfit touches few pages. They are placed on shelves (tallest first
// within each group) of square pages with two pixels between neighbours; where a trimmed picture
// touches its own edge, the edge row or column is repeated into the gap, so that filtering at that
// edge reads the picture's own pixels as it did alone. Writes DATA_DIR/<out>_<n>.png and
// DATA_DIR/<out>.json (the format is in docs/skeleton-format.md, "Atlas").
//
// Exit status 1 with a line naming what is wrong: a picture that cannot be read, one larger than
// a page, more pages than --max-pages, a file that cannot be written.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/render/image_codec.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kGap = 2;  // pixels between two pictures on a page

struct Picture {
    std::string name;         // resource path, as the rig names it
    int group = 0;            // packing order: 0 the body and the default outfit, then by category
    Picture* same = nullptr;  // an earlier picture with the same pixels, which this one shares
    eng::Pixels pixels;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // kept part of the picture, [x0, x1) x [y0, y1)
    int page = -1, px = 0, py = 0;       // where it went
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

void Put(eng::Pixels& page, int x, int y, const uint8_t* rgba) {
    if (x < 0 || y < 0 || x >= page.width || y >= page.height) return;
    std::copy(rgba, rgba + 4, &page.rgba[(static_cast<size_t>(y) * page.width + x) * 4]);
}

void Blit(eng::Pixels& page, const Picture& p) {
    for (int y = p.y0; y < p.y1; ++y) {
        for (int x = p.x0; x < p.x1; ++x) {
            Put(page, p.px + x - p.x0, p.py + y - p.y0, At(p.pixels, x, y));
        }
    }
    // Edges the trim did not move off the picture's border: repeat them one pixel out.
    const bool left = p.x0 == 0, top = p.y0 == 0;
    const bool right = p.x1 == p.pixels.width, bottom = p.y1 == p.pixels.height;
    for (int y = p.y0; y < p.y1; ++y) {
        if (left) Put(page, p.px - 1, p.py + y - p.y0, At(p.pixels, p.x0, y));
        if (right) Put(page, p.px + p.W(), p.py + y - p.y0, At(p.pixels, p.x1 - 1, y));
    }
    for (int x = p.x0 - (left ? 1 : 0); x < p.x1 + (right ? 1 : 0); ++x) {
        const int sx = std::clamp(x, p.x0, p.x1 - 1);
        if (top) Put(page, p.px + x - p.x0, p.py - 1, At(p.pixels, sx, p.y0));
        if (bottom) Put(page, p.px + x - p.x0, p.py + p.H(), At(p.pixels, sx, p.y1 - 1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string rigPath, catalogPath, picturesDir, dataDir, out;
    int pageSide = 2048, maxPages = 8;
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
        } else if (a == "--page") {
            pageSide = std::stoi(v);
        } else if (a == "--max-pages") {
            maxPages = std::stoi(v);
        } else {
            return Fail("unknown option " + a);
        }
    }
    if (rigPath.empty() || dataDir.empty() || out.empty())
        return Fail("usage: rig_atlas --rig doll.json --data DATA_DIR --out NAME [--page N]");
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
        if (p.W() + 2 * kGap > pageSide || p.H() + 2 * kGap > pageSide)
            return Fail(n + " does not fit on a " + std::to_string(pageSide) + " px page");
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

    // Tallest first within each group, each placed where it ends lowest on the skyline of the
    // first page it fits on (a picture keeps a gap of kGap to every neighbour and the edges).
    std::vector<Picture*> order;
    for (auto& p : pics) {
        if (!p.same) order.push_back(&p);
    }
    std::stable_sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
        return a->group != b->group ? a->group < b->group : a->H() > b->H();
    });
    std::vector<std::vector<int>> skylines;  // per page: the lowest free row of each column
    int page = -1;
    for (Picture* p : order) {
        const int w = p->W() + kGap, h = p->H() + kGap, span = pageSide - kGap;
        bool placed = false;
        for (size_t pg = 0; pg <= skylines.size() && !placed; ++pg) {
            if (pg == skylines.size()) skylines.emplace_back(span, 0);
            const std::vector<int>& top = skylines[pg];
            int bestX = -1, bestY = pageSide;
            for (int x = 0; x + w <= span; ++x) {
                if (x > 0 && top[x] == top[x - 1]) continue;  // only where a step begins
                int y = 0;
                for (int i = x; i < x + w; ++i) y = std::max(y, top[i]);
                if (y + h <= span && y < bestY) {
                    bestY = y;
                    bestX = x;
                }
            }
            if (bestX < 0) continue;
            for (int i = bestX; i < bestX + w; ++i) skylines[pg][i] = bestY + h;
            p->page = static_cast<int>(pg);
            p->px = bestX + kGap;
            p->py = bestY + kGap;
            page = std::max(page, p->page);
            placed = true;
        }
        if (!placed) return Fail(p->name + " fits on no page");
    }
    const int pageCount = pics.empty() ? 0 : page + 1;
    if (pageCount > maxPages)
        return Fail(std::to_string(pageCount) + " pages needed, more than " +
                    std::to_string(maxPages));

    json doc;
    doc["pages"] = json::array();
    doc["regions"] = json::object();
    long long kept = 0, before = 0;
    for (int i = 0; i < pageCount; ++i) {
        eng::Pixels pagePx;
        // The last page only as tall as what is on it (whole shelves, rounded to 4 pixels).
        int h = pageSide;
        if (i == pageCount - 1) {
            int used = 0;
            for (const auto& p : pics) {
                if (p.page == i) used = std::max(used, p.py + p.H() + kGap);
            }
            h = std::min(pageSide, (used + 3) / 4 * 4);
        }
        pagePx.width = pageSide;
        pagePx.height = h;
        pagePx.rgba.assign(static_cast<size_t>(pageSide) * h * 4, 0);
        for (const auto& p : pics) {
            if (p.page == i) Blit(pagePx, p);
        }
        const std::string rel = out + "_" + std::to_string(i);
        const fs::path file = fs::path(dataDir) / (rel + ".png");
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        const fs::path tmp = file.string() + ".tmp";
        if (!eng::image::SavePNG(pagePx, tmp.string())) return Fail("cannot write " + tmp.string());
        fs::rename(tmp, file, ec);
        if (ec) return Fail("cannot write " + file.string() + ": " + ec.message());
        doc["pages"].push_back({{"file", rel}, {"width", pageSide}, {"height", h}});
    }
    for (auto& p : pics) {
        if (p.same) {
            p.page = p.same->page;
            p.px = p.same->px;
            p.py = p.same->py;
        }
    }
    long long packed = 0;
    for (const auto& p : pics) {
        if (!p.same) packed += static_cast<long long>(p.W()) * p.H();
        doc["regions"][p.name] = {{"page", p.page},
                                  {"x", p.px},
                                  {"y", p.py},
                                  {"w", p.W()},
                                  {"h", p.H()},
                                  {"offsetX", p.x0},
                                  {"offsetY", p.y0},
                                  {"width", p.pixels.width},
                                  {"height", p.pixels.height}};
        kept += static_cast<long long>(p.W()) * p.H();
        before += static_cast<long long>(p.pixels.width) * p.pixels.height;
    }
    const fs::path descFile = fs::path(dataDir) / (out + ".json");
    {
        std::ofstream o(descFile.string() + ".tmp");
        o << doc.dump(1) << "\n";
        if (!o) return Fail("cannot write " + descFile.string());
    }
    std::error_code ec;
    fs::rename(descFile.string() + ".tmp", descFile, ec);
    if (ec) return Fail("cannot write " + descFile.string() + ": " + ec.message());
    std::printf(
        "rig_atlas: %zu pictures (%zu distinct) on %d page(s) of %d px; %.1f MB of pixels "
        "packed, %.1f MB trimmed, %.1f MB alone\n",
        pics.size(), order.size(), pageCount, pageSide, packed * 4 / 1e6, kept * 4 / 1e6,
        before * 4 / 1e6);
    return 0;
}

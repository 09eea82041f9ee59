/*
 * Compares a catalog, a rig and a picture folder and gathers the mismatches as a list of findings.
 * Run loads both JSON files and hands them to Check, with PictureInFolder as the lookup, so Check
 * itself never touches the disk. Check indexes the rig's skins by name, walks the catalog against
 * that index, then goes back over the skins for those no item claimed. Any finding makes Run fail,
 * and the report is written only when there are none.
 */
#include "tools/wardrobe_check/wardrobe_check.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <sstream>

namespace wardrobe {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Describe(const Finding& f) {
    switch (f.kind) {
        case Finding::Kind::NoSkin:
            return "catalog item without a skin: " + f.name;
        case Finding::Kind::EmptySkin:
            return "catalog item with an empty skin: " + f.name;
        case Finding::Kind::NoThumbnail:
            return "catalog item without a thumbnail picture: " + f.name;
        case Finding::Kind::SkinWithoutItem:
            return "skin without a catalog item: " + f.name;
        case Finding::Kind::Duplicate:
            return "listed twice: " + f.name;
        case Finding::Kind::BadData:
            return "malformed: " + f.name;
    }
    return f.name;
}

// Compares the full name, numeric prefix included, so renaming a colour category in the catalog
// needs a change here too.
bool IsColorCategory(const std::string& categoryName) {
    return categoryName == "03_HairColor" || categoryName == "18_SkinColor";
}

namespace {

// A non-object, a missing key and a non-string value all come back as an empty string, so callers
// need one test for bad data.
std::string Text(const json& obj, const char* key) {
    if (!obj.is_object()) return {};
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A skin counts when at least one slot has at least one attachment.
bool HasAttachments(const json& skin) {
    auto it = skin.find("attachments");
    if (it == skin.end() || !it->is_object()) return false;
    for (const auto& [slot, atts] : it->items()) {
        if (atts.is_object() && !atts.empty()) return true;
    }
    return false;
}

}  // namespace

std::vector<Finding> Check(const json& catalog, const json& rig,
                           const std::function<bool(const std::string&)>& pictureExists) {
    using K = Finding::Kind;
    std::vector<Finding> out;

    // Rig skins by name: true when the skin draws something.
    std::map<std::string, bool> skins;
    // The map sorts by name; this list keeps the rig's own order for the findings at the end of
    // Check.
    std::vector<std::string> skinOrder;
    // Stays null when the rig is unusable. The item loop then skips its skin tests, so one BadData
    // finding is not followed by a NoSkin for each item.
    const json* skinList = nullptr;
    if (rig.is_object()) {
        auto it = rig.find("skins");
        if (it != rig.end() && it->is_array()) skinList = &*it;
    }
    if (!skinList) {
        out.push_back({K::BadData, "rig: no \"skins\" array"});
    } else {
        for (size_t i = 0; i < skinList->size(); ++i) {
            const json& s = (*skinList)[i];
            const std::string name = Text(s, "name");
            if (name.empty()) {
                out.push_back({K::BadData, "rig: skin " + std::to_string(i) + " has no name"});
                continue;
            }
            // The first skin of a name wins; the attachments of later ones are not looked at.
            if (skins.count(name)) {
                out.push_back({K::Duplicate, "skin " + name});
                continue;
            }
            skins[name] = HasAttachments(s);
            skinOrder.push_back(name);
        }
    }

    std::set<std::string> items;  // skin names of the catalog's non-colour items
    if (!catalog.is_array()) {
        out.push_back({K::BadData, "catalog: not a list of categories"});
    } else {
        for (size_t c = 0; c < catalog.size(); ++c) {
            const json& cat = catalog[c];
            const std::string category = Text(cat, "categoryName");
            if (category.empty()) {
                out.push_back({K::BadData,
                               "catalog: category " + std::to_string(c) + " has no categoryName"});
                continue;
            }
            // A missing or non-boolean isShow counts as shown, so thumbnails are then required.
            // cat is known to be an object here, because Text found a name in it.
            bool shown = true;
            if (auto it = cat.find("isShow"); it != cat.end() && it->is_boolean())
                shown = it->get<bool>();
            auto list = cat.find("listItem");
            if (list == cat.end() || !list->is_array()) {
                out.push_back({K::BadData, "catalog: " + category + " has no listItem array"});
                continue;
            }
            const bool color = IsColorCategory(category);
            for (size_t i = 0; i < list->size(); ++i) {
                const std::string item = Text((*list)[i], "itemName");
                if (item.empty()) {
                    out.push_back({K::BadData, "catalog: " + category + " item " +
                                                   std::to_string(i) + " has no itemName"});
                    continue;
                }
                // Colour items need a name but nothing more. They are not added to items, so a rig
                // skin named after one is reported as SkinWithoutItem.
                if (color) continue;
                // Category "08_Shirt" with item "Tee01" gives the skin "08_Shirt/Tee01" and the
                // thumbnail "Thumbnails/08_Shirt_Tee01". The category is part of the key, so two
                // categories may use the same item name.
                const std::string skin = category + "/" + item;
                // Inserted before the skin is looked up, so a repeated item yields one Duplicate
                // and its other problems are not reported twice.
                if (!items.insert(skin).second) {
                    out.push_back({K::Duplicate, "catalog item " + skin});
                    continue;
                }
                if (skinList) {
                    auto s = skins.find(skin);
                    if (s == skins.end())
                        out.push_back({K::NoSkin, skin});
                    else if (!s->second)
                        out.push_back({K::EmptySkin, skin});
                }
                // Hidden categories (the poses) have no grid, so no thumbnails.
                const std::string thumb = "Thumbnails/" + category + "_" + item;
                // Testing shown first avoids a picture lookup for hidden categories.
                if (shown && !pictureExists(thumb)) out.push_back({K::NoThumbnail, thumb});
            }
        }
    }

    // Without a usable catalog the items set is empty and each skin but "default" would be
    // reported, burying the real cause.
    if (catalog.is_array()) {
        for (const std::string& name : skinOrder) {
            if (name != "default" && !items.count(name)) out.push_back({K::SkinWithoutItem, name});
        }
    }
    return out;
}

bool PictureInFolder(const std::string& dataDir, const std::string& resource) {
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        // resource carries its own folder, so p.parent_path() below is the Thumbnails folder and
        // not dataDir.
        const fs::path p = fs::path(dataDir) / (resource + ext);
        std::error_code ec;
        // The error code makes a failed lookup count as no file, and the next extension is tried.
        if (!fs::is_regular_file(p, ec)) continue;
        // Case-insensitive file systems find "thumbnails/x.png" too: compare the name on disk.
        for (const auto& e : fs::directory_iterator(p.parent_path(), ec)) {
            if (e.path().filename() == p.filename()) return true;
        }
    }
    return false;
}

namespace {

// Returns false after printing the reason; what only words the message.
bool ReadJson(const std::string& path, const char* what, json& out, std::ostream& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "wardrobe_check: cannot read the " << what << " " << path << "\n";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns parse exceptions off; bad input gives a discarded value instead,
    // tested next.
    out = json::parse(ss.str(), nullptr, false);
    if (out.is_discarded()) {
        err << "wardrobe_check: the " << what << " " << path << " is not JSON\n";
        return false;
    }
    return true;
}

}  // namespace

int Run(const std::string& catalogPath, const std::string& rigPath, const std::string& dataDir,
        const std::string& reportPath, std::ostream& err) {
    std::error_code ec;
    // The error is ignored, as having no old report is normal.
    if (!reportPath.empty()) fs::remove(reportPath, ec);  // a failed check leaves no stamp
    json catalog, rig;
    // Both files are read before either result is tested, so one run shows the problems of both.
    const bool readCatalog = ReadJson(catalogPath, "catalog", catalog, err);
    const bool readRig = ReadJson(rigPath, "rig", rig, err);
    if (!readCatalog || !readRig) {
        err << "wardrobe_check: FAILED\n";
        return 1;
    }
    // Checked up front, since a wrong folder would otherwise show up as a missing thumbnail for
    // each shown item.
    if (!fs::is_directory(dataDir, ec)) {
        err << "wardrobe_check: no data folder " << dataDir << "\n";
        err << "wardrobe_check: FAILED\n";
        return 1;
    }
    const std::vector<Finding> findings =
        Check(catalog, rig, [&](const std::string& r) { return PictureInFolder(dataDir, r); });
    if (!findings.empty()) {
        for (const Finding& f : findings) err << "wardrobe_check: " << Describe(f) << "\n";
        err << "wardrobe_check: FAILED " << findings.size() << " finding(s) in " << catalogPath
            << " / " << rigPath << " / " << dataDir << "\n";
        return 1;
    }
    if (!reportPath.empty()) {
        // No findings means that Check saw a catalog array whose categories each have a listItem
        // array, and a rig with a skins array, so the lookups below hold. The totals include
        // colour items and the "default" skin.
        size_t categories = catalog.size(), itemCount = 0, skinCount = 0;
        for (const auto& c : catalog) {
            if (auto it = c.find("listItem"); it != c.end()) itemCount += it->size();
        }
        skinCount = rig["skins"].size();
        std::ofstream rep(reportPath);
        rep << "wardrobe check: OK\n"
            << "catalog " << catalogPath << ": " << categories << " categories, " << itemCount
            << " items\n"
            << "rig " << rigPath << ": " << skinCount << " skins\n"
            << "thumbnails from " << dataDir << "\n";
        // Also catches a report that could not be opened, which turns a passing check into exit
        // code 1.
        if (!rep) {
            err << "wardrobe_check: cannot write the report " << reportPath << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace wardrobe

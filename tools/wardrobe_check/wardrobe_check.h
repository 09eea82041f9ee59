#pragma once
// The wardrobe bake check: the catalog, the doll rig and the baked data folder must agree.
//   - every catalog item (colour categories aside) has a non-empty skin "<category>/<item>";
//   - every such item of a shown category has its thumbnail "Thumbnails/<category>_<item>";
//   - every rig skin but "default" is a catalog item.
// The build runs it after the bake and fails on any finding (cmake/wardrobe_check.cmake).
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace wardrobe {

struct Finding {
    enum class Kind { NoSkin, EmptySkin, NoThumbnail, SkinWithoutItem, Duplicate, BadData };
    Kind kind;
    std::string name;  // skin name, resource name, or what is malformed
    bool operator==(const Finding&) const = default;
};

// One line for the build log: "catalog item without a skin: 08_Shirt/Tee01".
std::string Describe(const Finding& f);

// Hair and skin colours are swatches: no skin, no thumbnail.
bool IsColorCategory(const std::string& categoryName);

// `pictureExists(resource)` answers whether "Thumbnails/..." is in the data folder. Findings come
// in catalog order, then rig order.
std::vector<Finding> Check(const nlohmann::json& catalog, const nlohmann::json& rig,
                           const std::function<bool(const std::string&)>& pictureExists);

// A resource name as the game loads it: `dataDir/name` + ".png", ".jpg" or ".jpeg", with the
// exact letter case (phones' file systems care about case).
bool PictureInFolder(const std::string& dataDir, const std::string& resource);

// The command: reads the files, prints each finding to `err`, writes `reportPath` when there are
// none (and removes it when there are, so the next build checks again). Returns the exit code.
int Run(const std::string& catalogPath, const std::string& rigPath, const std::string& dataDir,
        const std::string& reportPath, std::ostream& err);

}  // namespace wardrobe

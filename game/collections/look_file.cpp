/*
 * Stores a look as JSON text inside a PNG of the doll and reads it back. Import() takes a file
 * through ReadLook(), which checks limits and text, a full picture decode, CheckAgainstCatalog(),
 * which swaps unknown items for defaults, and a thumbnail, and only then adds the archive entry.
 * ExportBesideGalleryCopy() goes the other way through Encode(). Install() connects both: export
 * to saved gallery copies, import to dropped files and the launch option. libpng reports errors by
 * longjmp, so its handles are freed in the setjmp branch as well as on the normal path.
 */
#include "game/collections/look_file.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/image_codec.h"
#include "game/collections/archives_screen.h"
#include "game/core/launch_options.h"
#include "game/data/data_base_manager.h"
#include "game/doll/category_controller.h"
#include "game/doll/character_controller.h"
#include "game/screens/ui_manager.h"
#include "game/stage/character_snapshot.h"
#include "platform/gallery.h"

namespace pellavine {

namespace {

// Bounds one PNG chunk, the look text and the JSON reader alike, so change it with all three in
// mind.
constexpr size_t kMaxChunkBytes = 64 * 1024;
constexpr int kMinSlots = CharacterController::kMinOutfitSlots;
constexpr int kMaxSlots = CharacterController::kRandomOutfitSlots;

struct ReadCursor {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* c = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // png_error() does not return, so the copy below runs only when n bytes are left.
    if (!c || c->at + n > c->bytes->size()) png_error(png, "the file ends early");
    std::memcpy(out, c->bytes->data() + c->at, n);
    c->at += n;
}

void WriteBytes(png_structp png, png_bytep in, png_size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + n);
}

// Given in place of null because libpng would then use its own flush, which treats the I/O pointer
// as a FILE; here it is a vector.
void NoFlush(png_structp) {}

// Must not return, as libpng requires of an error handler. The message is copied first, since the
// jump lands in the caller's setjmp branch, which reads it.
void PngError(png_structp png, png_const_charp msg) {
    auto* why = static_cast<std::string*>(png_get_error_ptr(png));
    if (why) *why = msg ? msg : "not a PNG";
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Empty fields are kept so that positions still name slots: "a,,b" gives three parts, "a," two,
// and an empty text one empty part. Join() is the exact reverse.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(',', start);
        out.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string* why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (why) *why = "no such file";
        return false;
    }
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is tested before reading, so a huge file is refused without being loaded.
    if (ec || size == 0 || size > LookFile::kMaxFileBytes) {
        if (why) *why = "not a look file (size)";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    out.assign(std::istreambuf_iterator<char>(in), {});
    if (out.size() != size) {
        if (why) *why = "the file could not be read";
        return false;
    }
    return true;
}

// The square around the doll's head and shoulders, over the archive's soft pink, 400 px.
eng::Pixels PortraitFrom(const eng::Pixels& doll, UIManager& ui) {
    // For an 800 x 1200 doll, side is 480, x0 is 160 and y0 is 120, a tenth of the way down. The
    // max with 1 keeps a tiny picture from giving an empty square, and the clamp keeps the square
    // inside the picture.
    const int side = std::max(1, std::min(doll.width, doll.height) * 3 / 5);
    const int x0 = (doll.width - side) / 2;
    const int y0 = std::clamp(doll.height / 10, 0, std::max(0, doll.height - side));
    eng::Pixels square;
    square.width = square.height = side;
    square.rgba.resize(static_cast<size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const uint8_t* s = &doll.rgba[(static_cast<size_t>(y0 + y) * doll.width + x0 + x) * 4];
            uint8_t* d = &square.rgba[(static_cast<size_t>(y) * side + x) * 4];
            const float a = s[3] / 255.0f;
            const uint8_t back[3] = {250, 226, 236};
            // Blends over the pink by alpha, with 0.5 added to round: alpha 0 gives the pink
            // itself, alpha 255 the doll's own colour.
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(s[c] * a + back[c] * (1 - a) + 0.5f);
            d[3] = 255;
        }
    }
    return ui.Resize(square, CharacterSnapshot::kPortraitSize, CharacterSnapshot::kPortraitSize);
}

}  // namespace

// Returns an empty vector on failure, even when libpng had already written part of the file into
// out.
std::vector<uint8_t> LookFile::Encode(const eng::Pixels& dollAlone, const Look& look) {
    std::vector<uint8_t> out;
    // The rows below point into rgba by width * 4, so a buffer of another size would be read past
    // its end or out of step.
    if (dollAlone.Empty() ||
        dollAlone.rgba.size() != static_cast<size_t>(dollAlone.width) * dollAlone.height * 4)
        return out;
    std::string why;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, PngError, PngWarning);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    const std::string payload =
        nlohmann::json{{"outfit", look.outfit}, {"background", look.backgroundId}}.dump();
    // Made before setjmp: a longjmp over an object with a destructor is undefined, so nothing of
    // that kind may be created between the two.
    std::vector<png_bytep> rows(static_cast<size_t>(dollAlone.height));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        eng::log::Warn("Look: the PNG could not be made: " + why);
        return {};
    }
    png_set_write_fn(png, &out, WriteBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(dollAlone.width),
                 static_cast<png_uint_32>(dollAlone.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_text text{};
    text.compression = PNG_TEXT_COMPRESSION_NONE;
    text.key = const_cast<char*>(kChunkKey);
    text.text = const_cast<char*>(payload.c_str());
    text.text_length = payload.size();
    png_set_text(png, info, &text, 1);  // before the picture data, where readers look first
    png_write_info(png, info);
    for (int y = 0; y < dollAlone.height; ++y)
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(&dollAlone.rgba[static_cast<size_t>(y) * dollAlone.width * 4]);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Reads the chunks before the pixels and leaves the pixels undecoded, so true does not mean the
// picture is whole; Import() decodes it separately. out changes only on success.
bool LookFile::ReadLook(const std::vector<uint8_t>& bytes, Look& out, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (bytes.size() > kMaxFileBytes) return fail("the file is too large for a look");
    // The signature is only compared here; the cursor still starts at byte 0 because libpng reads
    // those 8 bytes again.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return fail("not a PNG file");
    std::string pngWhy;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &pngWhy, PngError, PngWarning);
    if (!png) return fail("PNG reader unavailable");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail("PNG reader unavailable");
    }
    ReadCursor cursor{&bytes};
    std::string payload;
    volatile bool found = false;  // set between setjmp and a possible longjmp
    png_uint_32 w = 0, h = 0;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail("a broken PNG: " + pngWhy);
    }
    png_set_read_fn(png, &cursor, ReadBytes);
    // The limits must be set before png_read_info() so that they apply to the header and text
    // chunks it reads.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_read_info(png, info);  // header and the chunks before the picture data only
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    png_textp texts = nullptr;
    int count = 0;
    png_get_text(png, info, &texts, &count);
    // The first chunk with our key wins. The text is copied, because texts belongs to info and
    // goes with it below.
    for (int i = 0; i < count; ++i) {
        if (texts[i].key && std::strcmp(texts[i].key, kChunkKey) == 0 && texts[i].text) {
            payload.assign(texts[i].text, texts[i].text_length);
            found = true;
            break;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return fail("the picture's size is out of range");
    if (!found) return fail("a PNG without a Pellavine look in it");
    if (payload.size() > kMaxChunkBytes) return fail("the look text is too long");
    std::optional<nlohmann::json> read =
        eng::ReadJson(payload, "look", {kMaxChunkBytes, 8}, nullptr, /*quiet=*/true);
    if (!read || !read->is_object()) return fail("the look text is not readable");
    const nlohmann::json& doc = *read;
    auto outfit = doc.find("outfit");
    auto bg = doc.find("background");
    if (outfit == doc.end() || !outfit->is_string()) return fail("the look has no outfit");
    Look look;
    look.outfit = outfit->get<std::string>();
    if (look.outfit.size() > kMaxOutfitChars) return fail("the outfit text is too long");
    const size_t slots = Split(look.outfit).size();
    if (slots < static_cast<size_t>(kMinSlots) || slots > static_cast<size_t>(kMaxSlots))
        return fail("the outfit has " + std::to_string(slots) + " slots");
    if (bg != doc.end() && bg->is_number_integer()) {
        const long long id = bg->get<long long>();
        // An id outside 0 to kMaxBackground becomes 0 and does not refuse the look: -3 is stored
        // as 0 with a warning. A missing or non-integer background leaves the value Look starts
        // with.
        look.backgroundId = id >= 0 && id <= kMaxBackground ? static_cast<int>(id) : 0;
        if (id != look.backgroundId)
            eng::log::Warn("Look: background " + std::to_string(id) + " is not ours; none is used");
    }
    out = std::move(look);
    return true;
}

// Replaces, in place, each slot whose item does not fit, and returns how many it changed; slots at
// kDefault are left alone. The position decides the category, so a known item in the wrong slot is
// replaced too.
int LookFile::CheckAgainstCatalog(Look& look) {
    std::vector<std::string> slots = Split(look.outfit);
    int replaced = 0;
    auto replace = [&](size_t i, std::string with) {
        eng::log::Warn("Look: \"" + slots[i] + "\" is not in the catalog; \"" + with +
                       "\" is worn instead");
        slots[i] = std::move(with);
        ++replaced;
    };
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string& s = slots[i];
        if (s == CharacterController::kDefault) continue;
        const size_t slash = s.find('/');
        // "07_Dress/12" splits into category "07_Dress" and item "12"; with no slash the item is
        // empty.
        const std::string category = slash == std::string::npos ? s : s.substr(0, slash);
        const std::string item = slash == std::string::npos ? std::string() : s.substr(slash + 1);
        // The slot's category number: slot i is category i + 1 ("07_Dress" in slot 6).
        const int number = static_cast<int>(i) + 1;
        // Order matters: the length is tested before the indexing and the digits before std::stoi,
        // which throws on text that has no number.
        const bool numbered = category.size() > 3 && category[2] == '_' &&
                              std::isdigit(static_cast<unsigned char>(category[0])) &&
                              std::isdigit(static_cast<unsigned char>(category[1])) &&
                              std::stoi(category.substr(0, 2)) == number;
        if (i == 0) {  // the pose: every rebuild writes it again
            // The pose's item is not looked up; the category's number alone decides.
            if (!numbered) replace(i, "01_Pose/01");
            continue;
        }
        if (number == CharacterController::HAIR_UP || number == CharacterController::HAIR_DOWN) {
            // Hair items are looked up under 03_HairColor and not under the slot's own category.
            const bool up = number == CharacterController::HAIR_UP;
            if (!numbered || !CategoryController::GetItemData("03_HairColor", item))
                replace(i, up ? CharacterController::kHairUpDefault
                              : CharacterController::kHairDownDefault);
            continue;
        }
        if (number > CharacterController::HAIR_DOWN) {  // the spare slots of random outfits
            replace(i, CharacterController::kDefault);
            continue;
        }
        if (numbered && CategoryController::GetItemData(category, item)) continue;
        replace(i, CategoryController::GetNameDefault(number));
    }
    look.outfit = Join(slots);
    return replaced;
}

// Returns the new entry's id, or -1 with the reason in the log and, when given, in why.
int LookFile::Import(const std::string& path, std::string* why) {
    auto fail = [&](std::string reason) {
        eng::log::Warn("Look: " + path + " was not added: " + reason);
        if (why) *why = std::move(reason);
        return -1;
    };
    UIManager* ui = UIManager::Instance();
    DataBaseManager* db = DataBaseManager::Instance();
    if (!ui || !db) return fail("the game is not ready");
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadFile(path, bytes, &reason)) return fail(reason);
    Look look;
    if (!ReadLook(bytes, look, &reason)) return fail(reason);
    eng::Pixels doll;
    if (!eng::image::Decode(bytes.data(), bytes.size(), doll) || doll.Empty())
        return fail("the picture could not be decoded");
    CheckAgainstCatalog(look);
    const std::vector<uint8_t> thumb =
        eng::image::EncodeJPG(PortraitFrom(doll, *ui), UIManager::kJpgQuality);
    if (thumb.empty()) return fail("the thumbnail could not be made");
    // The next number after the saved amount: with 7 saved, the entry and its thumbnail get 8.
    const int id = db->GetAmountSavedArchives() + 1;
    const std::string thumbPath = ui->GetThumbnailPath(id);
    {
        std::ofstream out(thumbPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(thumb.data()),
                  static_cast<std::streamsize>(thumb.size()));
        // Closed before the test because buffered bytes may fail only when flushed; a partial
        // thumbnail is then removed.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(thumbPath, ec);
            return fail("the thumbnail could not be written");
        }
    }
    // The database is written last, so an import that fails above leaves no entry without a
    // thumbnail.
    db->SetAmountSavedArchives(id);
    db->SetArchivesFullItem(id, look.outfit);
    db->SetArchivesBackgroundId(id, look.backgroundId);
    eng::log::Info("Look: " + path + " added to the archive as entry " + std::to_string(id));
    if (auto* archives = ui->SlotAs<ArchivesScreen>(UIKind::ArchivesScreen)) archives->ReloadData();
    return id;
}

void LookFile::ExportBesideGalleryCopy(int n) {
    UIManager* ui = UIManager::Instance();
    Stage* stage = ui ? ui->stage.Get() : nullptr;
    CharacterSnapshot* snap = stage ? stage->playerSnapshot.Get() : nullptr;
    if (!snap) return;
    // Taken now and captured by copy, so the text holds the look at the time of this call,
    // whenever the picture arrives.
    Look look{ui->GetDataAllItem(), ui->selectedThemeId};
    snap->ScreenShootDollAlone(
        [look, n](eng::Pixels doll) {
            const std::vector<uint8_t> png = Encode(doll, look);
            std::string why;
            const std::string name = "PellavineSS" + std::to_string(n) + "_look.png";
            // An empty picture skips the gallery call, so why stays empty in the warning.
            if (png.empty() || plat::SaveImageToGallery(png, UIManager::kGalleryAlbum, name,
                                                        &why) != plat::GalleryPermission::Granted)
                eng::log::Warn("Look: " + name + " was not saved: " + why);
        },
        [] { eng::log::Warn("Look: no picture of the doll for the shared look"); });
}

void LookFile::Install(eng::Engine& engine) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->onGalleryCopySaved = [](int n) { ExportBesideGalleryCopy(n); };
    auto notify = [](const std::string& path) {
        std::string why;
        const int id = Import(path, &why);
        if (Stage* s = Stage::Instance())
            s->ShowNotification(id > 0 ? "Look Added" : "Not A Look", UIManager::kNoticeSeconds);
    };
    engine.GetService<eng::Input>().onFileDropped.Add(notify);
    const std::string file = LaunchOptions::Current().importLook;
    // Both values are copied because the delayed call runs after Install() has returned.
    if (!file.empty()) ui->StartDelayAction(3, [file, notify] { notify(file); });
}

}  // namespace pellavine

// The screen manager's archive of looks and the gallery copy: thumbnails and screenshots under
// the writable folder (JPEG bytes at quality 75 under ".png" names, which readers decode by
// content), the outfit and background of each entry in the player's store, and full pictures
// copied into the gallery's "Pellavine" album.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_system.h"
#include "engine/render/image_codec.h"
#include "game/core/guarded.h"
#include "game/data/data_base_manager.h"
#include "game/screens/ui_manager.h"
#include "game/services/sdk_manager.h"
#include "game/stage/character_snapshot.h"
#include "platform/gallery.h"
#include "platform/paths.h"

namespace pellavine {

namespace {

constexpr const char* kThumbnails = "Thumbnails";
constexpr const char* kScreenshots = "Screenshots";
// 16 * 1,048,576 = 16,777,216 bytes. LoadSpriteByPath still accepts a file of exactly this size.
constexpr uintmax_t kMaxPictureBytes = 16u << 20;  // an archive picture is far below this

// Id 7 gives "screenshot_7.png". Both folders use this name, so changing it would cut existing
// entries off from their files.
std::string EntryFileName(int id) {
    return "screenshot_" + std::to_string(id) + ".png";
}

// The path is returned even when the folder could not be made; the failure then shows when the
// file is written or looked up.
std::string Folder(const std::string& folder) {
    const std::string dir = plat::WritableDir() + folder + "/";
    std::string why;
    if (!plat::MakeDirs(dir, &why)) eng::log::Error("UIManager: cannot make " + dir + ": " + why);
    return dir;
}

// Written beside and renamed into place: a full disk leaves the old file, never half a new one.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the check below also catches an error that
        // appears only then, along with a failed open or write.
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            eng::log::Error("UIManager: cannot write " + path);
            return false;
        }
    }
    std::error_code ec;
    // The rename replaces an existing file of that name, which is how an edited entry gets its new
    // picture.
    std::filesystem::rename(part, path, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        eng::log::Error("UIManager: cannot write " + path + ": " + ec.message());
        return false;
    }
    return true;
}

void Notice(const char* text) {
    // Asks for the stage directly rather than through a manager, because a gallery save can end
    // after its manager is gone.
    if (Stage* s = Stage::Instance()) s->ShowNotification(text, UIManager::kNoticeSeconds);
}

// Save results are reported through here. An empty callback is allowed, and a failure inside one
// stays out of the saving code.
void Answer(const UIManager::SaveResult& act, bool ok) {
    Guarded("UIManager: a save callback", [&] {
        if (act) act(ok);
    });
}

}  // namespace

std::string UIManager::GetScreenshotPath(int id) {
    return Folder(kScreenshots) + EntryFileName(id);
}

std::string UIManager::GetThumbnailPath(int id) {
    return Folder(kThumbnails) + EntryFileName(id);
}

bool UIManager::CheckFileExist(const std::string& folder, const std::string& fileName) {
    std::error_code ec;
    // With the error code a missing file simply gives false instead of throwing. Because the path
    // comes from Folder, asking also creates the folder.
    return std::filesystem::is_regular_file(Folder(folder) + fileName, ec);
}

void UIManager::DeleteFile(const std::string& folder, const std::string& fileName) {
    // Built by hand instead of with Folder, so that deleting does not create a folder first.
    const std::string path = plat::WritableDir() + folder + "/" + fileName;
    std::error_code ec;
    // A file that is already absent is not an error. The warning needs ec to be set, since remove
    // also returns false, with ec clear, when the file vanished after the exists check.
    if (std::filesystem::exists(path, ec) && !std::filesystem::remove(path, ec) && ec)
        eng::log::Warn("UIManager: cannot delete " + path + ": " + ec.message());
}

// Only the two files go. The list of deleted ids that LiveArchiveIds reads is not changed here.
void UIManager::DeleteArchiveFile(int id) {
    DeleteFile(kThumbnails, EntryFileName(id));
    DeleteFile(kScreenshots, EntryFileName(id));
}

bool UIManager::SaveTexturesToJpg(const eng::Pixels& textureToSave, int id) {
    const std::vector<uint8_t> bytes = eng::image::EncodeJPG(textureToSave, kJpgQuality);
    // An empty encoding counts as a failure and leaves any existing screenshot untouched. This
    // writes to the screenshots folder, while the archive routine writes thumbnails.
    return !bytes.empty() && WriteFile(GetScreenshotPath(id), bytes);
}

std::vector<int> UIManager::LiveArchiveIds() const {
    std::vector<int> ids;
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) return ids;
    const std::vector<int32_t> deleted = db->GetDeleteArchivesIds();
    // The saved amount doubles as the highest id given out. With 5 saved and 2 and 4 deleted the
    // result is 5, 3, 1, so the amount must not be lowered when an entry is deleted.
    for (int id = db->GetAmountSavedArchives(); id >= 1; --id)
        if (std::find(deleted.begin(), deleted.end(), id) == deleted.end()) ids.push_back(id);
    return ids;
}

eng::Pixels UIManager::Resize(const eng::Pixels& texture2D, int targetX, int targetY) {
    eng::Pixels out;
    // An empty source or a target side of zero or less gives an empty picture, which callers have
    // to test for.
    if (texture2D.Empty() || targetX <= 0 || targetY <= 0) return out;
    if (targetX == texture2D.width && targetY == texture2D.height) return texture2D;
    // Bilinear, on the CPU: the same picture a render target would give, without needing one.
    out.width = targetX;
    out.height = targetY;
    // Four bytes per pixel. The cast comes first so that the whole product is computed in size_t
    // and not in int.
    out.rgba.resize(static_cast<size_t>(targetX) * targetY * 4);
    // Source pixels per target pixel: above 1 when shrinking, below 1 when enlarging.
    const float sx = static_cast<float>(texture2D.width) / targetX;
    const float sy = static_cast<float>(texture2D.height) / targetY;
    for (int y = 0; y < targetY; ++y) {
        // Maps pixel centres, not corners. From 4 rows to 2, sy is 2 and row 0 lands at 0.5 * 2 -
        // 0.5 = 0.5, midway between source rows 0 and 1. From 2 rows to 4, row 0 gives -0.25 and
        // is clamped to 0.
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, texture2D.height - 1.0f);
        // On the last source row y1 equals y0, so the blend never reads past the picture.
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, texture2D.height - 1);
        const float ty = fy - y0;
        for (int x = 0; x < targetX; ++x) {
            const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, texture2D.width - 1.0f);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, texture2D.width - 1);
            const float tx = fx - x0;
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) {
                    return static_cast<float>(
                        texture2D.rgba[(static_cast<size_t>(py) * texture2D.width + px) * 4 + c]);
                };
                // Blends along x on the two source rows first, then between them along y by ty.
                const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
                const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
                // Adding 0.5 before the truncating cast rounds to nearest: 99.6 becomes 100.1 and
                // is stored as 100. The clamp brings 255.5 back to 255, which still fits a byte.
                out.rgba[(static_cast<size_t>(y) * targetX + x) * 4 + c] = static_cast<uint8_t>(
                    std::clamp(top + (bottom - top) * ty + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    return out;
}

std::unique_ptr<LoadedPicture> UIManager::LoadSpriteByPath(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is checked before decoding, so an empty or oversized file is not read at all. A
    // file whose size cannot be read, such as a missing one, returns null without a warning.
    if (ec || size == 0 || size > kMaxPictureBytes) {
        if (!ec) eng::log::Warn("UIManager: " + path + " is not a picture of a usable size");
        return nullptr;
    }
    eng::Pixels pixels;
    if (!eng::image::LoadFile(path, pixels) || pixels.Empty()) return nullptr;
    eng::Engine* e = eng::Engine::Current();
    eng::Renderer* r = e ? e->GetService<eng::DrawSystem>().GetRenderer() : nullptr;
    // The texture needs a renderer, so without one the decoded pixels are dropped and the result
    // is null.
    if (!r) return nullptr;
    auto pic = std::make_unique<LoadedPicture>();
    pic->texture = r->CreateTexture(pixels);
    if (!pic->texture) return nullptr;
    pic->sprite.name = path;
    // The sprite only points at the texture that the LoadedPicture owns, so the caller must keep
    // the picture for as long as the sprite is drawn.
    pic->sprite.texture = pic->texture.get();
    pic->sprite.region = {0, 0, static_cast<float>(pixels.width),
                          static_cast<float>(pixels.height)};
    pic->sprite.pivot = {0.5f, 0.5f};
    return pic;
}

// --- saving a look ---

void UIManager::SaveToArchives(SaveResult act, int bgId) {
    // The portrait is delivered through a callback, so the callbacks hold a reference and check
    // that the manager still exists.
    eng::Ref<UIManager> self = this;
    auto withDefault = [self, act, bgId] {
        UIManager* m = self.Get();
        if (!m) return;
        // The default picture is read at the first need and then kept; while it is empty, each
        // further call tries to load it again.
        if (m->defaultArchiveTex.Empty()) {
            eng::Engine* e = eng::Engine::Current();
            const std::string file = e ? e->GetService<eng::AssetStore>().Resolve(
                                             kDefaultArchivePicture, eng::AssetKind::Sprite)
                                       : std::string();
            if (file.empty() || !eng::image::LoadFile(file, m->defaultArchiveTex))
                eng::log::Warn("UIManager: no default archive picture");
        }
        // SavedToArchives takes its picture by value, so the kept default is copied and stays
        // available for the next save.
        m->SavedToArchives(m->defaultArchiveTex, act, bgId);
    };
    Guarded("UIManager: the favourite-items event", trackFavouriteItems);
    CharacterSnapshot* snap = stage ? stage->playerSnapshot.Get() : nullptr;
    if (!snap) {
        withDefault();
        return;
    }
    snap->ScreenShoot(
        [self, act, bgId](eng::Pixels portrait) {
            if (UIManager* m = self.Get()) m->SavedToArchives(std::move(portrait), act, bgId);
        },
        withDefault);
}

void UIManager::SavedToArchives(eng::Pixels tex, SaveResult act, int bgId) {
    DataBaseManager* db = DataBaseManager::Instance();
    if (!db) {
        Answer(act, false);
        return;
    }
    // Counts finished dolls, not entries: editing an old look raises it too, and it goes up before
    // the file is written.
    const int n = db->GetAmountCharacterCreated() + 1;
    db->SetAmountCharacterCreated(n);
    Guarded("UIManager: the finished-doll events", [n] {
        // The first doll sends completed_level_1 and finish_doll_0, the eleventh
        // completed_level_11 and finish_doll_10. Dolls 12 to 20 send only the first event, later
        // ones neither.
        if (n > 20) return;
        QuenfoldSDK::SDKManager::PushAttributionEvent("completed_level_" + std::to_string(n));
        if (n <= 11)
            QuenfoldSDK::SDKManager::AddTrackingEvent("finish_doll_" + std::to_string(n - 1));
    });
    int id = editArchiveId;
    // A positive id overwrites the entry being edited. Otherwise a new one is made: with 5 saved
    // it gets id 6, and 6 becomes the stored amount.
    if (id <= 0) {
        id = db->GetAmountSavedArchives() + 1;
        db->SetAmountSavedArchives(id);
    }
    db->SetArchivesBackgroundId(id, bgId);
    if (!IsActiveAndEnabled()) {
        Answer(act, false);
        return;
    }
    StartRoutine(SaveToArchivesCorouVer2(id, std::move(tex), std::move(act)));
}

// The parameters are taken by value because the routine lives on across its waits, after the
// caller's variables are gone.
eng::Routine UIManager::SaveToArchivesCorouVer2(int id, eng::Pixels tex, SaveResult act) {
    std::vector<uint8_t> bytes;
    if (!tex.Empty()) {
        // Asking for the picture's own size takes the shortcut in Resize and gives a plain copy.
        const eng::Pixels copy = Resize(tex, tex.width, tex.height);
        bytes = eng::image::EncodeJPG(copy, kJpgQuality);
    }
    DataBaseManager* db = DataBaseManager::Instance();
    if (!bytes.empty() && db) {
        // The outfit is read from the doll here, when the routine runs, and not when the portrait
        // was requested.
        db->SetArchivesFullItem(id, GetDataAllItem());
        if (WriteFile(GetThumbnailPath(id), bytes)) {
            // Success is answered two frame ends after the thumbnail is in place; a failure is
            // answered without waiting.
            co_await eng::WaitForEndOfFrame{};
            co_await eng::WaitForEndOfFrame{};
            Answer(act, true);
            co_return;
        }
    }
    // Reached when the picture or its encoding is empty, when there is no data store, or when the
    // write failed.
    Notice("Save Unsuccessful");
    Answer(act, false);
}

// --- the gallery ---

void UIManager::SaveToGallery(SaveResult act) {
    eng::Ref<UIManager> self = this;
    // Captures only the callback, so it can still answer when the manager no longer exists.
    auto unable = [act] {
        Notice("Unable To Save");
        Answer(act, false);
    };
    CharacterSnapshot* snap = stage ? stage->playerSnapshot.Get() : nullptr;
    if (!snap) {
        unable();
        return;
    }
    snap->ScreenShootFullBody(
        [self, act, unable](eng::Pixels picture) {
            UIManager* m = self.Get();
            DataBaseManager* db = DataBaseManager::Instance();
            const std::vector<uint8_t> bytes = picture.Empty()
                                                   ? std::vector<uint8_t>{}
                                                   : eng::image::EncodeJPG(picture, kJpgQuality);
            if (!m || !db || bytes.empty()) {
                unable();
                return;
            }
            // With a stored id of 4 this copy is named PellavineSS5.jpg. A refused attempt uses up
            // its number as well, so the names can have gaps.
            const int n = db->GetGalleryId() + 1;
            std::string why;
            const plat::GalleryPermission permission = plat::SaveImageToGallery(
                bytes, kGalleryAlbum, "PellavineSS" + std::to_string(n) + ".jpg", &why);
            db->SetGalleryId(n);  // counted whatever the answer
            // Logged only when a reason came back; a refusal without one still reaches the player
            // through the notice below.
            if (permission != plat::GalleryPermission::Granted && !why.empty())
                eng::log::Error("error save to gallery:" + why);
            const bool granted = permission == plat::GalleryPermission::Granted;
            // The notice and the answer wait until the end of the third frame after this one,
            // counting 1 as the end of the current frame.
            m->StartDelayAction(4, [self, act, granted, n] {
                Notice(granted ? "Saved To Library" : "Unable To Save");
                Answer(act, granted);
                UIManager* mm = self.Get();
                // The hook runs last and only for a copy that was granted; the manager is looked
                // up again after the callback has run.
                if (granted && mm && mm->onGalleryCopySaved) {
                    Guarded("UIManager: after the gallery copy",
                            [&] { mm->onGalleryCopySaved(n); });
                }
            });
        },
        unable);
}

}  // namespace pellavine

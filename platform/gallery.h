#pragma once
// The phone's image gallery, as a desktop has it: the user's pictures folder
// (`xdg-user-dir PICTURES` when that command exists, else ~/Pictures), one folder per album.
//
//   std::string why;
//   plat::GalleryPermission p = plat::SaveImageToGallery(bytes, "Pellavine", "PellavineSS3.jpg",
//                                                        &why);
//   if (p != plat::GalleryPermission::Granted) ... "Unable To Save" ...
//
// Only Granted means the file was written. Denied: the folder cannot be made or written (the
// reason in `why`). A phone may also answer ShouldAsk (the player has not decided yet); the
// desktop never does. In a web page the picture becomes a download named <fileName> (the
// browser's downloads are its gallery; plat::web::Download): Granted once the browser took it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class GalleryPermission { Denied = 0, Granted = 1, ShouldAsk = 2 };

// Writes `bytes` as <pictures>/<album>/<fileName>. Album and file name are plain names (no '/',
// not "." or ".."); anything else is Denied.
GalleryPermission SaveImageToGallery(const std::vector<uint8_t>& bytes, std::string_view album,
                                     std::string_view fileName, std::string* why = nullptr);

// The pictures folder in use (ends in '/'); empty when none can be found.
std::string GalleryDir();
// Points the gallery at another folder (tests); empty text goes back to the user's own.
void SetGalleryDir(std::string dir);

}  // namespace plat

/*
 * Checks where a saved picture lands, which targets are denied and what the default folder looks
 * like. The tests that write use a temporary folder, and TearDown resets the setting so that one
 * test's folder does not reach the next.
 */
#include "platform/gallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class GalleryTest : public ::testing::Test {
  protected:
    void TearDown() override { plat::SetGalleryDir(""); }
    TempDir dir;
};

TEST_F(GalleryTest, WritesIntoTheAlbumFolderOfThePicturesFolder) {
    plat::SetGalleryDir(dir.Path());
    const std::vector<uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    EXPECT_EQ(plat::SaveImageToGallery(bytes, "Pellavine", "PellavineSS1.jpg"),
              plat::GalleryPermission::Granted);
    const fs::path file = fs::path(dir.Path()) / "Pellavine" / "PellavineSS1.jpg";
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
    // The finished picture must not leave a partial file beside it.
    EXPECT_FALSE(fs::exists(file.string() + ".part"));
}

TEST_F(GalleryTest, DeniesWhatCannotBeWrittenOrIsNotAPlainName) {
    // An ordinary file stands where the folder should be, so no album folder can be made inside
    // it, whatever rights the user has.
    const fs::path blocker = fs::path(dir.Path()) / "file";
    { std::ofstream(blocker) << "x"; }
    plat::SetGalleryDir(blocker.string());
    std::string why;
    EXPECT_EQ(plat::SaveImageToGallery({1, 2}, "Pellavine", "a.jpg", &why),
              plat::GalleryPermission::Denied);
    EXPECT_FALSE(why.empty());
    plat::SetGalleryDir(dir.Path());
    for (const char* name : {"../a.jpg", "a/b.jpg", "..", ""})
        EXPECT_EQ(plat::SaveImageToGallery({1, 2}, "Pellavine", name),
                  plat::GalleryPermission::Denied)
            << name;
    EXPECT_EQ(plat::SaveImageToGallery({1}, "..", "a.jpg"), plat::GalleryPermission::Denied);
    // With \"..\" as the album the picture would land in the parent of the temporary folder, so
    // that is where to look.
    EXPECT_FALSE(fs::exists(fs::path(dir.Path()).parent_path() / "a.jpg"));
}

TEST_F(GalleryTest, WithoutAnOverrideThePicturesFolderIsTheUsersOwn) {
    const std::string d = plat::GalleryDir();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back(), '/');
    EXPECT_EQ(d.front(), '/');
}

}  // namespace

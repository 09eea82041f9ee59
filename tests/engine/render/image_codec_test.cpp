#include "engine/render/image_codec.h"

#include <gtest/gtest.h>

#include "engine/assets/test_data_dir.h"

namespace {

using pvtest::LogCatcher;

std::string Bytes(const std::vector<uint8_t>& v) {
    return {v.begin(), v.end()};
}

eng::Pixels Plain(int w, int h) {
    eng::Pixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
    return p;
}

// A PNG signature and IHDR chunk claiming w x h, followed by nothing a decoder could use.
std::string PngHeaderOnly(uint32_t w, uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    s += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 255);
    s += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return s;
}

bool Decodes(const std::string& bytes, eng::Pixels& out) {
    return eng::image::Decode(bytes.data(), bytes.size(), out);
}

TEST(ImageCodec, RefusesFormatsOtherThanPngAndJpegBeforeDecoding) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        // 16 bytes for which SDL2_image's PNM decoder asks for 7.8 GB
        {"PNM", std::string("P4 88300 88300\n\0", 16)},
        {"SVG of 30000 x 30000 (3.6 GB of pixels)",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000"><rect width="9"/></svg>)"},
        {"small SVG", R"(<svg width="9e9" height="9e9"></svg>)"},
        {"XCF of 0 x 0 (decoded as a success)",
         std::string("gimp xcf file\0\0\0\0\0\0\0\0\0\0\0\0\0", 26)},
        {"BMP",
         std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x10\x27\0\0\x10\x27\0\0", 26)},
        {"text", "this is not a picture"},
    };
    for (const Case& c : cases) {
        LogCatcher log;
        eng::Pixels p = Plain(2, 2);
        EXPECT_FALSE(Decodes(c.bytes, p)) << c.what;
        EXPECT_TRUE(p.Empty()) << c.what;
        EXPECT_TRUE(log.Has("decode picture", "not a PNG or JPEG")) << c.what;
    }
}

TEST(ImageCodec, ReadsTheSizeFromTheHeaderAndRefusesTooLargeOrEmptyPictures) {
    eng::image::Header h;
    const std::string png = Bytes(eng::image::EncodePNG(Plain(300, 7)));
    ASSERT_TRUE(eng::image::ReadHeader(png.data(), png.size(), h));
    EXPECT_EQ(h.format, eng::image::Format::PNG);
    EXPECT_EQ(h.width, 300);
    EXPECT_EQ(h.height, 7);
    const std::string jpg = Bytes(eng::image::EncodeJPG(Plain(17, 300), 80));
    ASSERT_TRUE(eng::image::ReadHeader(jpg.data(), jpg.size(), h));
    EXPECT_EQ(h.format, eng::image::Format::JPEG);
    EXPECT_EQ(h.width, 17);
    EXPECT_EQ(h.height, 300);

    struct Case {
        const char* what;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"PNG header of 30000 x 30000", PngHeaderOnly(30000, 30000), "over the limit"},
        {"PNG header of 4 G x 1", PngHeaderOnly(0xFFFFFFFF, 1), "out of range"},
        {"PNG of 0 x 5", PngHeaderOnly(0, 5), "empty size"},
        {"PNG one past the side", Bytes(eng::image::EncodePNG(Plain(8193, 1))), "over the limit"},
        {"JPEG one past the side", Bytes(eng::image::EncodeJPG(Plain(4, 8193), 50)),
         "over the limit"},
        {"PNG cut in its header", png.substr(0, 20), "cut short"},
        {"JPEG without a frame", std::string("\xff\xd8\xff\xd9", 4), "without a frame"},
        {"PNG cut after its header", png.substr(0, 40), "decode picture"},
    };
    for (const Case& c : cases) {
        LogCatcher log;
        eng::Pixels p;
        EXPECT_FALSE(Decodes(c.bytes, p)) << c.what;
        EXPECT_TRUE(log.Has("decode picture", c.said)) << c.what;
    }
    // At the limit still decodes.
    eng::Pixels p;
    EXPECT_TRUE(Decodes(Bytes(eng::image::EncodePNG(Plain(8192, 1))), p));
    EXPECT_EQ(p.width, 8192);
    EXPECT_TRUE(Decodes(Bytes(eng::image::EncodeJPG(Plain(2, 8192), 50)), p));
    EXPECT_EQ(p.height, 8192);
}

TEST(ImageCodec, LoadFileReadsOurTallOutputsButStillBoundsThePixels) {
    pvtest::TestDataDir dir;
    ASSERT_TRUE(eng::image::SavePNG(Plain(2, 9000), dir.File("tall.png")));
    eng::Pixels p;
    EXPECT_TRUE(eng::image::LoadFile(dir.File("tall.png"), p));
    EXPECT_EQ(p.height, 9000);
    dir.Write("huge.png", PngHeaderOnly(10000, 10000));  // 100 M pixels
    LogCatcher log;
    EXPECT_FALSE(eng::image::LoadFile(dir.File("huge.png"), p));
    EXPECT_TRUE(log.Has("10000 x 10000", "over the limit"));
}

}  // namespace

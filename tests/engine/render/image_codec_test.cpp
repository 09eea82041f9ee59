/*
 * Checks which encoded pictures decode to pixels and which are refused with a logged reason. Input
 * comes from two sources: the engine's own encoders, for real pictures of a chosen size, and bytes
 * put together by hand, for foreign formats, headers claiming huge sizes and palette pictures with
 * chosen transparency. Most of it travels as std::string through one decode helper; the last test
 * goes through files on disk instead. Refusals are judged by the log text as well as by the
 * result.
 */
#include "engine/render/image_codec.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/assets/test_data_dir.h"

namespace {

using pvtest::LogCatcher;

// The range constructor copies zero bytes too, so a whole picture fits in a string and can be cut
// with substr.
std::string Bytes(const std::vector<uint8_t>& v) {
    return {v.begin(), v.end()};
}

// Each byte is 200, alpha included: the tests using it look at sizes, not colours.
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
    // The length is passed because the literal begins with zero bytes, which would otherwise end
    // the string at once. The eight bytes are the data length, 13, and the chunk type.
    s += std::string("\0\0\0\x0dIHDR", 8);
    // Big-endian, as PNG stores its numbers: 30000 is 0x7530 and goes out as 00 00 75 30.
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 255);
    // 8 bits a channel, colour type 6 (RGBA), three zero method bytes, then four zeros in the
    // place of the CRC, which is not computed.
    s += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return s;
}

bool Decodes(const std::string& bytes, eng::Pixels& out) {
    return eng::image::Decode(bytes.data(), bytes.size(), out);
}

// A palette PNG (colour type 3, 8 bits a pixel) written by hand, laid out as pngquant writes the
// shipped art: PLTE, then a tRNS of the first `alphas` entries' alpha (the rest are opaque), one
// stored deflate block.
using Rgba = std::array<uint8_t, 4>;
// Needs w * h indices, each below the palette's size, and alphas no larger than that size. The
// rows, h * (w + 1) bytes with their filter bytes, must fit the 16-bit length of one stored block:
// 5 x 3 gives 18.
std::string PalettePng(int w, int h, const std::vector<Rgba>& palette, size_t alphas,
                       const std::vector<uint8_t>& indices) {
    auto be32 = [](std::string& s, uint32_t v) {
        for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 255);
    };
    auto chunk = [&](std::string& out, const char* type, const std::string& data) {
        // The length counts the data alone, while the CRC below covers the type and the data.
        be32(out, static_cast<uint32_t>(data.size()));
        const std::string body = type + data;
        uint32_t crc = 0xFFFFFFFFu;
        for (unsigned char c : body) {
            crc ^= c;
            // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit.
            for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        out += body;
        be32(out, crc ^ 0xFFFFFFFFu);
    };
    std::string ihdr;
    be32(ihdr, static_cast<uint32_t>(w));
    be32(ihdr, static_cast<uint32_t>(h));
    ihdr += std::string("\x08\x03\0\0\0", 5);
    std::string plte, trns, raw;
    for (const Rgba& c : palette)
        plte += {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2])};
    for (size_t i = 0; i < alphas; ++i) trns += static_cast<char>(palette[i][3]);
    for (int y = 0; y < h; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < w; ++x)
            raw += static_cast<char>(indices[static_cast<size_t>(y * w + x)]);
    }
    std::string z = "\x78\x01\x01";  // zlib header, one final stored block
    // The block's length and its complement, low byte first: 18 bytes give 12 00 ED FF.
    z += {static_cast<char>(raw.size() & 255), static_cast<char>(raw.size() >> 8),
          static_cast<char>(~raw.size() & 255), static_cast<char>((~raw.size() >> 8) & 255)};
    z += raw;
    // Adler-32 of the uncompressed rows, filter bytes included. b must add the already updated a,
    // and the result is stored big-endian, unlike the block length above.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    be32(z, b << 16 | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", ihdr);
    chunk(png, "PLTE", plte);
    // PNG wants tRNS after PLTE and before IDAT. With no alphas the chunk is left out altogether,
    // not written empty.
    if (alphas > 0) chunk(png, "tRNS", trns);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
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
        // Starts with pixels in it, so the Empty check shows that a refusal clears the old
        // picture.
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
        // Part of the expected log message, so a refusal for the wrong reason fails the case.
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
    // The two cut PNGs end on either side of the header's end: 20 bytes stop after the width,
    // before the height; 40 bytes hold all 33 of signature and IHDR, so the size is readable but
    // the picture data is missing.
    for (const Case& c : cases) {
        LogCatcher log;
        eng::Pixels p;
        EXPECT_FALSE(Decodes(c.bytes, p)) << c.what;
        EXPECT_TRUE(log.Has("decode picture", c.said)) << c.what;
    }
    // At the limit still decodes.
    eng::Pixels p;
    // With the 8193 cases above this pins the limit exactly, by width for PNG and by height for
    // JPEG.
    EXPECT_TRUE(Decodes(Bytes(eng::image::EncodePNG(Plain(8192, 1))), p));
    EXPECT_EQ(p.width, 8192);
    EXPECT_TRUE(Decodes(Bytes(eng::image::EncodeJPG(Plain(2, 8192), 50)), p));
    EXPECT_EQ(p.height, 8192);
}

// The shipped art is quantised to palette PNGs. Each palette entry must come out as its own colour
// and alpha: partly clear entries (anti-aliased edges), a single clear entry beside an opaque one
// of the same colour (a colour key must not clear the opaque black too), and no tRNS at all.
TEST(ImageCodec, DecodesPalettePicturesWithTheirTransparencyExactly) {
    struct Case {
        const char* what;
        std::vector<Rgba> palette;
        // Entries from this index on get no tRNS alpha, so the palette must list them with 255: it
        // also serves as the expected result.
        size_t alphas;
    } cases[] = {
        {"partial alpha", {{0, 0, 0, 0}, {255, 0, 0, 128}, {0, 0, 0, 255}, {10, 200, 30, 255}}, 2},
        {"one clear entry",
         {{0, 0, 0, 0}, {0, 0, 0, 255}, {250, 250, 250, 255}, {9, 8, 7, 255}},
         1},
        {"opaque", {{0, 0, 0, 255}, {1, 2, 3, 255}, {250, 250, 250, 255}, {9, 8, 7, 255}}, 0},
    };
    const int w = 5, h = 3;
    std::vector<uint8_t> indices(w * h);
    // A row comes out as 0, 3, 2, 1, 0, so all four palette entries are used.
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = static_cast<uint8_t>((i * 7 + i / w) % 4);
    for (const Case& c : cases) {
        const std::string png = PalettePng(w, h, c.palette, c.alphas, indices);
        eng::image::Header head;
        ASSERT_TRUE(eng::image::ReadHeader(png.data(), png.size(), head)) << c.what;
        EXPECT_EQ(head.width, w);
        EXPECT_EQ(head.height, h);
        eng::Pixels p;
        ASSERT_TRUE(Decodes(png, p)) << c.what;
        ASSERT_EQ(p.width, w);
        ASSERT_EQ(p.height, h);
        for (size_t i = 0; i < indices.size(); ++i) {
            const Rgba& want = c.palette[indices[i]];
            const uint8_t* got = &p.rgba[i * 4];
            EXPECT_EQ(got[3], want[3]) << c.what << ", pixel " << i;
            if (want[3] == 0) continue;  // a clear pixel's colour is not drawn
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            EXPECT_EQ((Rgba{got[0], got[1], got[2], got[3]}), want) << c.what << ", pixel " << i;
        }
    }
}

// LoadFile takes a side of 9000, which Decode would refuse as over 8192, yet it still refuses a
// picture with too many pixels.
TEST(ImageCodec, LoadFileReadsOurTallOutputsButStillBoundsThePixels) {
    pvtest::TestDataDir dir;
    ASSERT_TRUE(eng::image::SavePNG(Plain(2, 9000), dir.File("tall.png")));
    eng::Pixels p;
    EXPECT_TRUE(eng::image::LoadFile(dir.File("tall.png"), p));
    EXPECT_EQ(p.height, 9000);
    // Only a header, so the log text below matters: it shows the refusal came from the claimed
    // size, not from the absent data.
    dir.Write("huge.png", PngHeaderOnly(10000, 10000));  // 100 M pixels
    LogCatcher log;
    EXPECT_FALSE(eng::image::LoadFile(dir.File("huge.png"), p));
    EXPECT_TRUE(log.Has("10000 x 10000", "over the limit"));
}

}  // namespace

/*
 * Decodes each image embedded in the generated binary-data header and checks that it parses, has
 * the expected pixel size, carries an alpha channel and leaves its top-left pixel fully
 * transparent.
 */
#include <OrvaneBinaryData.h>

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

namespace
{
// The decoder is chosen from the bytes themselves; a failed decode gives an invalid image rather
// than throwing, which the caller's assertion catches.
juce::Image decode (const void* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}
} // namespace

TEST (EmbeddedArtwork, ImagesDecodeAtTheirSizes)
{
    struct Case
    {
        const char* name;
        const void* data;
        int size, width, height;
    };

    const Case cases[] = {
        { "tolvik_logo", BinaryData::tolvik_logo_png, BinaryData::tolvik_logo_pngSize, 1774, 1446 },
        { "tolvik_logo_dark", BinaryData::tolvik_logo_dark_png, BinaryData::tolvik_logo_dark_pngSize, 1774, 887 },
        { "logo_light", BinaryData::logo_light_png, BinaryData::logo_light_pngSize, 1024, 400 },
        { "logo_dark", BinaryData::logo_dark_png, BinaryData::logo_dark_pngSize, 1024, 400 },
        { "vell_icon", BinaryData::vell_icon_png, BinaryData::vell_icon_pngSize, 256, 256 },
    };

    for (const auto& c : cases)
    {
        const auto image = decode (c.data, c.size);
        // ASSERT ends the test at the first image that fails to decode, since the size and pixel
        // checks after it would be meaningless on an invalid image.
        ASSERT_TRUE (image.isValid()) << c.name;
        EXPECT_EQ (image.getWidth(), c.width) << c.name;
        EXPECT_EQ (image.getHeight(), c.height) << c.name;
        EXPECT_TRUE (image.hasAlphaChannel()) << c.name;
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << c.name << ": the corners stay transparent";
    }
}

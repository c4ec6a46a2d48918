// The module's resources as data: the string table, the toolbox bitmap kept bottom-up at four
// bits a pixel, and the version block.
#include "resources/module_resources.h"

#include <gtest/gtest.h>

namespace {

TEST(ModuleResources, TheStringTableHoldsTheModulesName) {
  EXPECT_EQ(ModuleString(IDS_PROJNAME), u"tabvine");
  EXPECT_EQ(ModuleString(101), u"");
}

TEST(ModuleResources, TheToolboxBitmapIsKeptBottomUpTwoPixelsAByte) {
  const ToolboxBitmap& bitmap = ToolboxBitmap101();
  EXPECT_EQ(bitmap.pixels.size(), 128u);
  EXPECT_EQ(bitmap.palette[15], 0xFFFFFFu);
  // Row y of the picture is row 15 - y of the data.
  EXPECT_EQ(bitmap.PixelAt(2, 2), 4);
  EXPECT_EQ(bitmap.pixels[(13 * 16 + 2) / 2], 0x44);
  EXPECT_EQ(bitmap.PixelAt(1, 4), 8);
  EXPECT_EQ(bitmap.PixelAt(2, 4), 15);
  EXPECT_EQ(bitmap.pixels[(11 * 16 + 0) / 2], 0x08);
}

TEST(ModuleResources, TheVersionBlockIsAPreReleaseDllOfVersion15) {
  const VersionBlock& version = ModuleVersion();
  EXPECT_EQ(version.fileVersion, (std::array<WORD, 4>{15, 0, 0, 0}));
  EXPECT_EQ(version.productVersion, version.fileVersion);
  EXPECT_TRUE(version.prerelease);
  EXPECT_EQ(version.language, 0x0409);
  ASSERT_EQ(version.strings.size(), 8u);
  EXPECT_EQ(version.strings[5].key, u"OriginalFilename");
  EXPECT_EQ(version.strings[5].value, u"tabvine.DLL");
}

}  // namespace

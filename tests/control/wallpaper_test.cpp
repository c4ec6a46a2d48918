// The grid's background picture: where the file is looked for, what a missing or wrong file
// gives, each kind of picture file, and who holds the picture afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "control/wallpaper_picture.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/ole/picture.h"
#include "support/capture.h"
#include "support/loaded_control.h"
#include "support/picture_files.h"
#include "support/set_content_text.h"
#include "support/temporary_folder.h"
#include "support/working_folder.h"

namespace {

namespace fs = std::filesystem;

// Sets the picture through the control and reads the result back from the grid, so the tests see
// what reached the grid and not only the HRESULT.
class WallpaperTest : public testing::Test {
 protected:
  ~WallpaperTest() override {
    // The error_code form of remove does not throw on a file system error, which matters in a
    // destructor. A planted file that is already gone is no error either.
    std::error_code ignored;
    for (const fs::path& file : planted_) fs::remove(file, ignored);
  }

  HRESULT SetWallpaper(const std::string& path, LONG alignment = 3) {
    return SetContentText([&](BSTR* text) { return control_->SetWallpaper(text, alignment); }, FromAnsi(path));
  }

  // The picture the grid holds, with its size in pixels; "none" for none.
  std::string GridPicture() const {
    ComPtr<IDispatch> picture = control_.Grid()->GetGridPicture();
    std::shared_ptr<const PictureImage> image = PictureImageOf(picture.get());
    // Tells an object that carries no picture image from no object at all, so a wrong object does
    // not pass as "none".
    if (!image) return picture ? "not a picture" : "none";
    return std::to_string(image->width) + "x" + std::to_string(image->height);
  }
  LONG GridAlignment() const { return control_.Grid()->GetGridPictureAlignment(); }

  // A file of a name no other test uses, in a folder this test does not own; removed after it.
  std::string Plant(const fs::path& folder, const std::string& bytes) {
    // The process id keeps test programs running side by side apart. The number of files planted
    // so far keeps those of one test apart: the first ends in _0, the second in _1.
    const std::string name = "wallpaper_" + std::to_string(::getpid()) + "_" + std::to_string(planted_.size()) + ".bmp";
    // Noted before the file is written, so that a file left half written is removed as well.
    planted_.push_back(folder / name);
    WriteFileBytes(planted_.back(), bytes);
    return name;
  }
  // The link leads to the running test program, whose folder is the module's folder in these
  // tests.
  static fs::path ModuleFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

  LoadedControl control_;
  TemporaryFolder folder_{"wallpaper"};
  std::vector<fs::path> planted_;
};

// An empty text, a null string and a null pointer to the string all have to fail before the grid
// is touched, which the unchanged call count shows.
TEST_F(WallpaperTest, AnEmptyPathFailsAndCallsNothingOnTheGrid) {
  const long calls = control_.Grid()->CallCount();
  EXPECT_EQ(SetWallpaper(""), E_FAIL);
  BSTR none = nullptr;
  EXPECT_EQ(control_->SetWallpaper(&none, 1), E_FAIL);
  EXPECT_EQ(control_->SetWallpaper(nullptr, 1), E_FAIL);
  EXPECT_EQ(control_.Grid()->CallCount(), calls);
}

// A picture format's name and the function that makes the bytes of such a file in a given size.
struct KindCase {
  const char* name;
  std::string (*make)(int width, int height);
};

class WallpaperKinds : public WallpaperTest, public testing::WithParamInterface<KindCase> {};

TEST_P(WallpaperKinds, AFileOfEachKindGivesTheGridItsPicture) {
  // The name has no extension, so the format has to be recognised from the content. The unequal
  // sides, 40 by 30, would show width and height exchanged.
  const fs::path file = folder_.Path() / "picture";
  WriteFileBytes(file, GetParam().make(40, 30));
  EXPECT_EQ(SetWallpaper(file.string(), 7), S_OK);
  EXPECT_EQ(GridPicture(), "40x30");
  EXPECT_EQ(GridAlignment(), 7);
}

void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.name; }

// The last argument makes each case's name part of the test's name, so names have to be distinct
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Kinds, WallpaperKinds,
                         testing::Values(KindCase{"Bitmap", BitmapFileBytes}, KindCase{"Gif", GifFileBytes},
                                         KindCase{"Jpeg", JpegFileBytes}, KindCase{"Icon", IconFileBytes}),
                         [](const testing::TestParamInfo<KindCase>& test) { return std::string(test.param.name); });

TEST_F(WallpaperTest, TheGridHoldsThePicturesOnlyReference) {
  WriteFileBytes(folder_.Path() / "a.bmp", BitmapFileBytes(4, 4));
  ASSERT_EQ(SetWallpaper((folder_.Path() / "a.bmp").string()), S_OK);
  ComPtr<IDispatch> picture = control_.Grid()->GetGridPicture();
  ASSERT_TRUE(picture);
  // Release answers the count that remains, so a pair of AddRef and Release reads the count
  // without changing it.
  picture->AddRef();
  EXPECT_EQ(picture->Release(), 2u);  // the grid's and this test's
}

TEST_F(WallpaperTest, AMissingOrNonPictureFileGivesNullAndSucceeds) {
  WriteFileBytes(folder_.Path() / "a.bmp", BitmapFileBytes(4, 4));
  // Begins like a bitmap file but ends before a complete header.
  WriteFileBytes(folder_.Path() / "notes.bmp", "BM but nothing more");
  // A good picture goes in first, so that "none" afterwards means the call replaced it with null
  // and did not merely leave the grid alone.
  ASSERT_EQ(SetWallpaper((folder_.Path() / "a.bmp").string()), S_OK);
  ASSERT_EQ(GridPicture(), "4x4");

  EXPECT_EQ(SetWallpaper((folder_.Path() / "missing.bmp").string(), 5), S_OK);
  EXPECT_EQ(GridPicture(), "none");
  EXPECT_EQ(GridAlignment(), 5);
  EXPECT_EQ(SetWallpaper((folder_.Path() / "notes.bmp").string(), 6), S_OK);
  EXPECT_EQ(GridPicture(), "none");
  EXPECT_EQ(GridAlignment(), 6);
  EXPECT_EQ(SetWallpaper(folder_.Path().string()), S_OK);  // a folder is no file
  EXPECT_EQ(GridPicture(), "none");
}

TEST_F(WallpaperTest, ARelativePathIsFoundFromTheCurrentDirectoryFirst) {
  WriteFileBytes(folder_.Path() / "here.bmp", BitmapFileBytes(3, 2));
  // The same name exists beside the module with 9 by 9 pixels and in the current directory with 5
  // by 5, so the size tells which file was taken.
  const std::string name = Plant(ModuleFolder(), BitmapFileBytes(9, 9));
  WriteFileBytes(folder_.Path() / name, BitmapFileBytes(5, 5));
  WorkingFolder inFolder(folder_.Path());
  EXPECT_EQ(SetWallpaper("here.bmp"), S_OK);
  EXPECT_EQ(GridPicture(), "3x2");
  // The backslash has to work as a separator here too, although the files lie on a file system
  // that uses slashes.
  EXPECT_EQ(SetWallpaper(".\\" + name), S_OK);
  EXPECT_EQ(GridPicture(), "5x5");
}

TEST_F(WallpaperTest, APlainNameIsSoughtBesideTheModuleThenOneFolderUp) {
  const std::string besideModule = Plant(ModuleFolder(), BitmapFileBytes(6, 2));
  const std::string above = Plant(ModuleFolder().parent_path(), BitmapFileBytes(2, 6));
  // The current directory becomes a folder without the planted files, so the search has to go on
  // to the module's folder and the one above it.
  WorkingFolder inFolder(folder_.Path());
  EXPECT_EQ(SetWallpaper(besideModule), S_OK);
  EXPECT_EQ(GridPicture(), "6x2");
  EXPECT_EQ(SetWallpaper(above), S_OK);
  EXPECT_EQ(GridPicture(), "2x6");
  // A name with a folder of its own is looked for beside the module only.
  EXPECT_EQ(SetWallpaper("sub/" + above), S_OK);
  EXPECT_EQ(GridPicture(), "none");
}

TEST_F(WallpaperTest, ANameOfMoreThan511CharactersIsNotTried) {
  // The length is built up from folders of 40 characters because file systems limit a single name,
  // commonly to 255 bytes.
  fs::path deep = folder_.Path();
  while (deep.string().size() < 400) deep /= std::string(40, 'd');
  fs::create_directories(deep);
  const auto named = [&](size_t length) {
    // Appending an empty name adds the trailing separator, so base counts it. The name then takes
    // length - base - 4 characters and ".bmp" the last four, which makes the path exactly as long
    // as asked.
    const size_t base = (deep / "").string().size();
    return deep / (std::string(length - base - 4, 'p') + ".bmp");
  };
  // Both files exist and hold good pictures, so only the length of the path can make the second
  // one fail.
  WriteFileBytes(named(511), BitmapFileBytes(2, 2));
  WriteFileBytes(named(512), BitmapFileBytes(3, 3));
  ASSERT_EQ(named(512).string().size(), 512u);
  EXPECT_EQ(SetWallpaper(named(511).string()), S_OK);
  EXPECT_EQ(GridPicture(), "2x2");
  EXPECT_EQ(SetWallpaper(named(512).string()), S_OK);
  EXPECT_EQ(GridPicture(), "none");
}

TEST_F(WallpaperTest, AFileOfMoreThan256MegabytesIsNotRead) {
  const fs::path file = folder_.Path() / "huge.bmp";
  WriteFileBytes(file, BitmapFileBytes(4, 4));
  // One byte over the limit: 256 * 1048576 + 1 = 268435457. The start of the file is still a good
  // bitmap, so its size alone decides.
  fs::resize_file(file, (std::uintmax_t{256} << 20) + 1);  // sparse: nothing is written
  EXPECT_EQ(SetWallpaper(file.string()), S_OK);
  EXPECT_EQ(GridPicture(), "none");
}

TEST_F(WallpaperTest, TheGridsAnswersToThePictureCallsAreNotLookedAt) {
  WriteFileBytes(folder_.Path() / "a.bmp", BitmapFileBytes(4, 4));
  // Each of the two grid calls is made to fail in turn, with the faults cleared in between. The
  // other call has to take effect all the same, and SetWallpaper still succeeds.
  control_.Grid()->FailCall("PutGridPictureAlignment", E_UNEXPECTED);
  EXPECT_EQ(SetWallpaper((folder_.Path() / "a.bmp").string()), S_OK);
  EXPECT_EQ(GridPicture(), "4x4");
  control_.Grid()->ClearFaults();
  control_.Grid()->FailCall("PutGridPicture", E_UNEXPECTED);
  EXPECT_EQ(SetWallpaper((folder_.Path() / "a.bmp").string(), 9), S_OK);
  control_.Grid()->ClearFaults();
  EXPECT_EQ(GridAlignment(), 9);
}

TEST(WallpaperCandidates, TheFolderAboveTheModulesTakesEitherSeparator) {
  struct Case {
    const char* moduleCandidate;
    const char* path;
    const char* above;  // "" for none
  };
  // In the first case the file name and the folder "lib" are taken off and the path is put back
  // on: "/opt/app/lib/pic.bmp" gives "/opt/app/pic.bmp". The separator before the removed folder
  // is kept as it is. Where no folder is left to remove, there is no candidate.
  const Case cases[] = {
      {"/opt/app/lib/pic.bmp", "pic.bmp", "/opt/app/pic.bmp"},
      {"C:\\App\\Bin\\pic.bmp", "pic.bmp", "C:\\App\\pic.bmp"},
      {"/opt/app\\lib/pic.bmp", "pic.bmp", "/opt/app\\pic.bmp"},
      // A path with a folder of its own names the module's folder again.
      {"/opt/app/lib/art/pic.bmp", "art/pic.bmp", "/opt/app/lib/art/pic.bmp"},
      {"/pic.bmp", "pic.bmp", ""},
      {"pic.bmp", "pic.bmp", ""},
  };
  for (const Case& test : cases) {
    const std::optional<std::string> above = WallpaperPicture::ParentFolderCandidate(test.moduleCandidate, test.path);
    EXPECT_EQ(above.value_or(""), test.above) << test.moduleCandidate;
  }
  // One folder up, the path would be "/a/" and 510 characters, 513 in all and so past the 511 that
  // are still tried.
  const std::string longPath(510, 'p');
  EXPECT_FALSE(WallpaperPicture::ParentFolderCandidate("/a/b/" + longPath, longPath));
  EXPECT_FALSE(WallpaperPicture::ModuleFolderCandidate(longPath));
}

// A missing file alone succeeds when there is a grid, so the failure here comes from the grid's
// absence. The second debug record has to be the system's text for E_POINTER.
TEST(WallpaperWithoutGrid, ACaughtComErrorFailsAndWritesItsTexts) {
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  DebugOutputCapture debug;
  EXPECT_EQ(SetContentText([&](BSTR* text) { return control->SetWallpaper(text, 0); }, u"missing.bmp"), E_FAIL);
  ASSERT_EQ(debug.Records().size(), 2u);
  EXPECT_EQ(debug.Records()[1], SystemMessageText(E_POINTER));
}

}  // namespace

/*
 * Checks picture decoding and the picture object with files built in memory. The bytes take two
 * ways: straight into PictureKindOf and DecodePicture, or through a global block and a stream into
 * OleLoadPicture, whose object gives its decoded image back through PictureImageOf. The
 * parameterised tests run both ways for each entry of kKinds, and the bad files must fail on both.
 * The last tests cover the object's interfaces and how the loader uses the stream's position and
 * the length it is given.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/ole/hglobal_stream.h"
#include "platform/ole/picture.h"
#include "support/picture_files.h"

namespace {

// A view, not a copy: the string must outlive the span.
std::span<const BYTE> Bytes(const std::string& text) {
  return {reinterpret_cast<const BYTE*>(text.data()), text.size()};
}

// The bytes in a global block, as the control hands a picture file to the loader.
HGLOBAL GlobalBlock(const std::string& bytes) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (void* at = GlobalLock(memory)) {
    std::memcpy(at, bytes.data(), bytes.size());
    GlobalUnlock(memory);
  }
  return memory;
}

// Returns the picture, null on failure, with the loader's code in *hr. The stream does not own the
// block (FALSE), so the block is freed here, after the stream is released. The picture outlives
// both and so must not need them once loaded.
ComPtr<IPicture> LoadPicture(const std::string& bytes, HRESULT* hr) {
  HGLOBAL memory = GlobalBlock(bytes);
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(memory, FALSE, stream.put()), S_OK);
  ComPtr<IPicture> picture;
  *hr = OleLoadPicture(stream.get(), static_cast<LONG>(bytes.size()), FALSE, IID_IPicture, picture.put_void());
  stream.Release();
  GlobalFree(memory);
  return picture;
}

// Release answers the count left after the extra reference is dropped, which is the count from
// before the call.
ULONG ReferenceCount(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

// Takes one byte out of a pixel: 0xFF102030 with shift 16 gives 0x10, with shift 24 the alpha
// 0xFF.
int Channel(DWORD pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

struct KindCase {
  const char* name;
  std::string (*make)(int width, int height);
  PictureKind kind;
  SHORT type;
  int tolerance;  // JPEG is lossy
};

// GIF and JPEG files load as PICTYPE_BITMAP like bitmaps do; of the four, the icon alone has a
// picture type of its own.
const KindCase kKinds[] = {
    {"Bitmap", BitmapFileBytes, PictureKind::Bitmap, PICTYPE_BITMAP, 0},
    {"Gif", GifFileBytes, PictureKind::Gif, PICTYPE_BITMAP, 0},
    {"Jpeg", JpegFileBytes, PictureKind::Jpeg, PICTYPE_BITMAP, 60},
    {"Icon", IconFileBytes, PictureKind::Icon, PICTYPE_ICON, 0},
};

// GoogleTest finds this by argument lookup and prints the name in its messages; without it the
// parameter would be shown as raw bytes.
void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.name; }

class PictureKinds : public testing::TestWithParam<KindCase> {};

TEST_P(PictureKinds, DecodesSizeAndRowsTheRightWayUp) {
  const KindCase& kind = GetParam();
  const std::string file = kind.make(24, 16);
  ASSERT_EQ(PictureKindOf(Bytes(file)), kind.kind);
  std::shared_ptr<const PictureImage> image = DecodePicture(Bytes(file));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 24);
  EXPECT_EQ(image->height, 16);
  ASSERT_EQ(image->pixels.size(), 24u * 16u);
  // The middle of the top row and of the bottom row, away from JPEG's blurred edge.
  for (auto [y, colour] : {std::pair{0, kTopColour}, std::pair{15, kRestColour}}) {
    // Column 12 is the middle of 24. An image decoded upside down would show the two colours
    // swapped.
    const DWORD pixel = image->Pixel(12, y);
    for (int shift : {0, 8, 16}) EXPECT_NEAR(Channel(pixel, shift), Channel(colour, shift), kind.tolerance) << y;
    EXPECT_EQ(Channel(pixel, 24), 255) << "opaque";
  }
}

TEST_P(PictureKinds, LoadsAsAPictureObjectWithItsTypeAndSize) {
  const KindCase& kind = GetParam();
  HRESULT hr = E_FAIL;
  ComPtr<IPicture> picture = LoadPicture(kind.make(96, 48), &hr);
  ASSERT_EQ(hr, S_OK);
  // Loading must leave the caller's reference as the only one.
  EXPECT_EQ(ReferenceCount(picture.get()), 1u);
  SHORT type = 0;
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  EXPECT_EQ(picture->get_Type(&type), S_OK);
  EXPECT_EQ(picture->get_Width(&width), S_OK);
  EXPECT_EQ(picture->get_Height(&height), S_OK);
  EXPECT_EQ(type, kind.type);
  EXPECT_EQ(width, 2540);  // 96 pixels are an inch
  // HIMETRIC counts hundredths of a millimetre, 2540 to the inch, so 48 pixels at 96 to the inch
  // are 1270.
  EXPECT_EQ(height, 1270);
  std::shared_ptr<const PictureImage> image = PictureImageOf(picture.get());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 96);
}

// The lambda makes each kind's name part of its test's name, so names must be unique and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, PictureKinds, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<KindCase>& test) { return std::string(test.param.name); });

std::string WithByte(std::string bytes, size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

// The lowest byte comes first: 12 in four bytes is 0C 00 00 00. The count may be at most 4, since
// shifting a 32-bit value by 32 is undefined.
std::string LittleEndianBytes(DWORD value, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
  return out;
}

// A bitmap header that states a size of width x height and carries no pixels.
std::string BitmapHeaderOnly(DWORD width, DWORD height) {
  // 54 bytes are the 14-byte file header and the 40-byte info header. Width and height are the
  // 32-bit fields at 18 and 22.
  std::string file = BitmapFileBytes(1, 1).substr(0, 54);
  file.replace(18, 4, LittleEndianBytes(width, 4));
  file.replace(22, 4, LittleEndianBytes(height, 4));
  return file;
}

struct BadCase {
  const char* name;
  std::string bytes;
};

TEST(PictureDecoding, AnythingButAWholePictureOfTheFourKindsFails) {
  const std::string png = "\x89PNG\r\n\x1A\n" + std::string(40, '\0');
  // An icon file starts with a 6-byte header and a 16-byte entry for each image. With one image,
  // the entry's last four bytes, at 18, hold the image's offset, and the image's own header starts
  // at 22, which another case below overwrites.
  std::string iconOutside = IconFileBytes(4, 4);
  iconOutside.replace(18, 4, LittleEndianBytes(0x7FFFFFF0, 4));  // the image's offset
  // Each case spoils one thing. Byte 4 of a GIF is the second digit of its version, so '8' makes
  // it "GIF88a"; bytes 6 to 9 are its width and height, which become 65535 each. The icon header
  // of no images needs its length spelt out, because it holds NUL bytes.
  const BadCase cases[] = {
      {"empty", ""},
      {"text", "hello, world"},
      {"png", png},
      {"gif of another version", WithByte(GifFileBytes(4, 4), 4, '8')},
      {"bitmap cut inside its header", BitmapFileBytes(8, 8).substr(0, 30)},
      {"jpeg cut short", JpegFileBytes(8, 8).substr(0, 20)},
      {"icon image outside the file", iconOutside},
      {"icon of no images", std::string("\0\0\1\0\0\0", 6) + std::string(16, '\0')},
      {"icon image that is no bitmap", IconFileBytes(4, 4).replace(22, 4, LittleEndianBytes(12, 4))},
      // 20000 x 20000 pixels would take 1.6 GB: refused before any is made.
      {"bitmap stating a huge size", BitmapHeaderOnly(20000, 20000)},
      {"gif stating a huge size", GifFileBytes(4, 4).replace(6, 4, "\xFF\xFF\xFF\xFF")},
  };
  for (const BadCase& bad : cases) {
    EXPECT_FALSE(DecodePicture(Bytes(bad.bytes))) << bad.name;
    HRESULT hr = S_OK;
    EXPECT_FALSE(LoadPicture(bad.bytes, &hr)) << bad.name;
    EXPECT_EQ(hr, CTL_E_INVALIDPICTURE) << bad.name;
  }
}

TEST(PictureObject, AnswersItsDispatchFaceAndOnlyPictureInterfaces) {
  HRESULT hr = E_FAIL;
  ComPtr<IPicture> picture = LoadPicture(BitmapFileBytes(48, 24), &hr);
  ASSERT_EQ(hr, S_OK);
  // The second interface belongs to the same object and shares its count, so the count is now 2.
  ComPtr<IPictureDisp> disp = picture.As<IPictureDisp>();
  ASSERT_TRUE(disp);
  EXPECT_EQ(ReferenceCount(picture.get()), 2u);

  // A writable array, because LPOLESTR points to characters that are not const.
  OLECHAR name[] = u"Width";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  ASSERT_EQ(disp->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, DISPID_PICT_WIDTH);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  VARIANT width;
  VariantInit(&width);
  // The variable named width takes the height here: 24 pixels at 96 to the inch are 24 * 2540 / 96
  // = 635.
  ASSERT_EQ(disp->Invoke(DISPID_PICT_HEIGHT, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &width, nullptr, nullptr), S_OK);
  EXPECT_EQ(width.vt, VT_I4);
  EXPECT_EQ(width.lVal, 635);
  // The size can be read through Invoke but not set.
  EXPECT_EQ(disp->Invoke(DISPID_PICT_WIDTH, IID_NULL, 0, DISPATCH_PROPERTYPUT, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(PictureImageOf(disp.get())->height, 24);

  ComPtr<IStream> notAPicture;
  EXPECT_EQ(picture->QueryInterface(IStream::iid, notAPicture.put_void()), E_NOINTERFACE);
  EXPECT_FALSE(PictureImageOf(nullptr));
}

TEST(OleLoadPicture, ReadsTheGivenLengthFromWhereTheStreamStands) {
  const std::string file = "junk" + IconFileBytes(4, 2) + "trailing bytes";
  HGLOBAL memory = GlobalBlock(file);
  ComPtr<IStream> stream;
  // TRUE hands the block to the stream, so the test does not free it.
  ASSERT_EQ(CreateStreamOnHGlobal(memory, TRUE, stream.put()), S_OK);
  // Skips the four bytes of "junk". The length passed below ends the picture before the trailing
  // bytes.
  ASSERT_EQ(stream->Seek(4, STREAM_SEEK_SET, nullptr), S_OK);
  ComPtr<IPictureDisp> picture;
  EXPECT_EQ(OleLoadPicture(stream.get(), static_cast<LONG>(IconFileBytes(4, 2).size()), TRUE, IID_IPictureDisp,
                           picture.put_void()),
            S_OK);
  EXPECT_TRUE(picture);

  ComPtr<IStream> unused;
  // picture still held the icon before this call; after the failure it must be null.
  EXPECT_EQ(OleLoadPicture(nullptr, 0, FALSE, IID_IPicture, picture.put_void()), E_POINTER);
  EXPECT_FALSE(picture);
  EXPECT_EQ(OleLoadPicture(stream.get(), -1, FALSE, IID_IPicture, picture.put_void()), E_INVALIDARG);
  // The loader reads from where the stream stands, so the stream goes back to the icon's first
  // byte. What fails next is the request for IStream, which a picture does not answer.
  ASSERT_EQ(stream->Seek(4, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(OleLoadPicture(stream.get(), 0, FALSE, IStream::iid, unused.put_void()), E_NOINTERFACE);
  EXPECT_FALSE(unused);
}

}  // namespace

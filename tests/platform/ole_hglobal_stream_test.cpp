/*
 * Checks the stream that CreateStreamOnHGlobal lays over a movable global block: it works on the
 * block's own bytes, does not grow it, frees it only when told to, and fails once the block is
 * gone. The fixture gives its tests a fresh six-byte block and frees it afterwards, so a test that
 * frees the block itself must clear memory_.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/ole/hglobal_stream.h"

namespace {

class HGlobalStreamTest : public testing::Test {
 protected:
  HGlobalStreamTest() {
    if (char* bytes = static_cast<char*>(GlobalLock(memory_))) {
      std::memcpy(bytes, "abcdef", 6);
      GlobalUnlock(memory_);
    }
  }
  ~HGlobalStreamTest() override { GlobalFree(memory_); }

  std::string ReadAll(IStream* stream) {
    char buffer[16] = {};
    ULONG read = 0;
    // The buffer is larger than the block, and a read that comes up short must still answer S_OK.
    EXPECT_EQ(stream->Read(buffer, sizeof buffer, &read), S_OK);
    return std::string(buffer, read);
  }

  // Member initialisers run before the constructor's body, so the block exists when the body locks
  // it.
  HGLOBAL memory_ = GlobalAlloc(GMEM_MOVEABLE, 6);
};

TEST_F(HGlobalStreamTest, ReadsAndWritesTheBlockInPlaceWithinItsSize) {
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(memory_, FALSE, stream.put()), S_OK);
  EXPECT_EQ(ReadAll(stream.get()), "abcdef");
  ULONGLONG position = 0;
  // Two back from the end of six bytes is offset 4, so "XY" replaces "ef" and leaves no room for
  // "Z".
  ASSERT_EQ(stream->Seek(-2, STREAM_SEEK_END, &position), S_OK);
  EXPECT_EQ(position, 4u);
  ULONG written = 0;
  EXPECT_EQ(stream->Write("XY", 2, &written), S_OK);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(stream->Write("Z", 1, &written), STG_E_MEDIUMFULL);  // the block does not grow
  EXPECT_EQ(stream->Seek(-7, STREAM_SEEK_END, nullptr), STG_E_INVALIDFUNCTION);
  ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(ReadAll(stream.get()), "abcdXY");
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(memory_)), 6), "abcdXY");
  GlobalUnlock(memory_);
}

TEST_F(HGlobalStreamTest, LeavesTheBlockToItsOwnerUnlessToldToFreeIt) {
  const long blocks = GlobalLiveCount();
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(memory_, FALSE, stream.put()), S_OK);
  stream.Release();
  EXPECT_EQ(GlobalLiveCount(), blocks);

  HGLOBAL owned = GlobalAlloc(GMEM_MOVEABLE, 3);
  ASSERT_EQ(CreateStreamOnHGlobal(owned, TRUE, stream.put()), S_OK);
  EXPECT_EQ(GlobalLiveCount(), blocks + 1);
  stream.Release();
  EXPECT_EQ(GlobalLiveCount(), blocks);
  EXPECT_EQ(GlobalSize(owned), 0u);
}

TEST_F(HGlobalStreamTest, ABlockFreedUnderTheStreamFailsItsReads) {
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(memory_, FALSE, stream.put()), S_OK);
  GlobalFree(memory_);
  char buffer[4];
  // Starts at 9 so that the 0 below proves the failed read set the count.
  ULONG read = 9;
  EXPECT_EQ(stream->Read(buffer, sizeof buffer, &read), STG_E_READFAULT);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(stream->Write("a", 1, nullptr), STG_E_MEDIUMFULL);
  // Keeps the destructor from freeing the block a second time.
  memory_ = nullptr;
}

TEST(HGlobalStream, RefusesANullBlockOrOutPointer) {
  ComPtr<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, stream.put()), E_INVALIDARG);
  EXPECT_FALSE(stream);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 1);
  EXPECT_EQ(CreateStreamOnHGlobal(memory, FALSE, nullptr), E_POINTER);
  GlobalFree(memory);
}

}  // namespace

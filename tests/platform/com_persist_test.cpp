// Persistence: the memory stream, storage and property bag, and property-map round trips
// through all three.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "platform/com/persist.h"
#include "support/com_testing.h"

namespace {

// Checks persistence on stores that live in memory. The first tests pin down how the stream,
// storage and property bag behave by themselves; the fixture then sends one four-entry property
// map through each of them. A round trip sets the members, saves, overwrites them with marker
// values, loads and compares, so a load that does nothing cannot pass. Streams have a single
// position for reading and writing, so it must be moved back to the start between saving and
// loading.
ComPtr<IStream> NewStream() {
  ComPtr<IStream> stream;
  EXPECT_EQ(Hr(CreateMemoryStream(stream.put())), Hr(S_OK));
  return stream;
}

// Rewinds first, so the caller's position does not matter, but leaves the position after the bytes
// read. It returns at most 64 bytes, which limits the contents a test can compare with it.
std::vector<BYTE> ReadAll(IStream* stream) {
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  std::vector<BYTE> bytes(64);
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  bytes.resize(read);
  return bytes;
}

TEST(MemoryStream, ReadsBackWhatWasWritten) {
  ComPtr<IStream> stream = NewStream();
  ULONG written = 0;
  ASSERT_EQ(Hr(stream->Write("abcdef", 6, &written)), Hr(S_OK));
  EXPECT_EQ(written, 6u);
  ULONGLONG position = 0;
  ASSERT_EQ(Hr(stream->Seek(-4, STREAM_SEEK_END, &position)), Hr(S_OK));
  EXPECT_EQ(position, 2u);
  char buffer[8] = {};
  ULONG read = 0;
  ASSERT_EQ(Hr(stream->Read(buffer, sizeof buffer, &read)), Hr(S_OK));
  EXPECT_EQ(read, 4u);  // a short read at the end is no failure
  EXPECT_EQ(std::string(buffer, read), "cdef");
  ASSERT_EQ(Hr(stream->Read(buffer, sizeof buffer, &read)), Hr(S_OK));
  EXPECT_EQ(read, 0u);
}

TEST(MemoryStream, SeekingBeforeTheStartFailsAndPastTheEndLeavesAGap) {
  ComPtr<IStream> stream = NewStream();
  stream->Write("ab", 2, nullptr);
  ULONGLONG position = 99;
  // The position is 2 after the write, so moving by -3 would give -1.
  EXPECT_EQ(Hr(stream->Seek(-3, STREAM_SEEK_CUR, &position)), Hr(STG_E_INVALIDFUNCTION));
  // 7 is none of the three seek origins.
  EXPECT_EQ(Hr(stream->Seek(0, 7, &position)), Hr(STG_E_INVALIDFUNCTION));
  // This offset has no positive counterpart in 64 bits, so a range check that negated it would
  // overflow.
  EXPECT_EQ(Hr(stream->Seek(LLONG_MIN, STREAM_SEEK_END, &position)), Hr(STG_E_INVALIDFUNCTION));
  // Seeking past the end is allowed and writes nothing. The later write at 4 extends the two bytes
  // to five and fills offsets 2 and 3 with zeros.
  ASSERT_EQ(Hr(stream->Seek(4, STREAM_SEEK_SET, &position)), Hr(S_OK));
  stream->Write("z", 1, nullptr);
  EXPECT_EQ(ReadAll(stream.get()), (std::vector<BYTE>{'a', 'b', 0, 0, 'z'}));
}

TEST(MemoryStorage, KeepsNamedStreams) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(Hr(CreateMemoryStorage(storage.put())), Hr(S_OK));
  ComPtr<IStream> stream;
  EXPECT_EQ(Hr(storage->OpenStream(u"Contents", stream.put())), Hr(STG_E_FILENOTFOUND));
  EXPECT_FALSE(stream);
  ASSERT_EQ(Hr(storage->CreateStream(u"Contents", stream.put())), Hr(S_OK));
  // Nothing is committed: what is written here shows at once through a stream opened by the same
  // name.
  stream->Write("xyz", 3, nullptr);
  ComPtr<IStream> opened;
  ASSERT_EQ(Hr(storage->OpenStream(u"Contents", opened.put())), Hr(S_OK));
  EXPECT_EQ(ReadAll(opened.get()), (std::vector<BYTE>{'x', 'y', 'z'}));
  ASSERT_EQ(Hr(storage->CreateStream(u"Contents", stream.put())), Hr(S_OK));
  ASSERT_EQ(Hr(storage->OpenStream(u"Contents", opened.put())), Hr(S_OK));
  EXPECT_TRUE(ReadAll(opened.get()).empty());  // creating again replaced it
}

TEST(MemoryPropertyBag, ConvertsToTheTypeAsked) {
  ComPtr<IPropertyBag> bag;
  ASSERT_EQ(Hr(CreateMemoryPropertyBag(bag.put())), Hr(S_OK));
  variant_t text(u"12");
  ASSERT_EQ(Hr(bag->Write(u"Count", &text)), Hr(S_OK));
  variant_t asNumber;
  // The type on entry is the request: Read converts the stored text to it. An empty variant, as
  // used below, asks for the value as stored.
  asNumber.vt = VT_UI4;
  ASSERT_EQ(Hr(bag->Read(u"Count", &asNumber, nullptr)), Hr(S_OK));
  EXPECT_EQ(asNumber.vt, VT_UI4);
  EXPECT_EQ(asNumber.ulVal, 12u);
  variant_t asStored;
  ASSERT_EQ(Hr(bag->Read(u"Count", &asStored, nullptr)), Hr(S_OK));
  EXPECT_EQ(asStored.ToBstr(), u"12");
  EXPECT_EQ(Hr(bag->Read(u"Absent", &asStored, nullptr)), Hr(E_INVALIDARG));
  variant_t asFlag;
  asFlag.vt = VT_DISPATCH;
  EXPECT_EQ(Hr(bag->Read(u"Count", &asFlag, nullptr)), Hr(DISP_E_TYPEMISMATCH));
}

// A control's property map in miniature.
class PersistedPropertiesTest : public testing::Test {
 protected:
  LONG width = 0, rows = 0;
  VARIANT_BOOL enabled = VARIANT_FALSE, preview = VARIANT_FALSE;
  // The entries point at the members above, so saving reads them and loading writes them directly.
  // The order of entries is the order of the bytes in a stream. The counts are signed LONG members
  // stored as VT_UI4, which is why loading has to limit them.
  std::array<PersistedProperty, 4> props{{
      {u"_cx", VT_UI4, &width},
      {u"NumRows", VT_UI4, &rows},
      {u"Enabled", VT_BOOL, &enabled},
      {u"PrintPreviewMode", VT_BOOL, &preview},
  }};

  void SetValues() {
    width = 10583;
    // Four different bytes, so a wrong byte order would show.
    rows = 0x01020304;
    enabled = VARIANT_TRUE;
    preview = VARIANT_FALSE;
  }
  // Neither marker equals a saved value, and 5 is neither VARIANT_TRUE nor VARIANT_FALSE, so a
  // flag left untouched can be told from a loaded one.
  void ClearValues() {
    width = rows = 7;
    enabled = preview = 5;
  }
  void ExpectValues() {
    EXPECT_EQ(width, 10583);
    EXPECT_EQ(rows, 0x01020304);
    EXPECT_EQ(enabled, VARIANT_TRUE);
    EXPECT_EQ(preview, VARIANT_FALSE);
  }
};

TEST_F(PersistedPropertiesTest, StreamRoundTripInItsByteForm) {
  ComPtr<IStream> stream = NewStream();
  SetValues();
  ASSERT_EQ(Hr(SaveProperties(stream.get(), props.data(), props.size())), Hr(S_OK));
  // The values stand one after another, low byte first, without names, types or padding: 4 + 4 + 2
  // + 2 = 12 bytes. 10583 is 0x2957, hence 57 29 00 00, and VARIANT_TRUE is -1, hence FF FF.
  EXPECT_EQ(ReadAll(stream.get()), (std::vector<BYTE>{0x57, 0x29, 0, 0, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0, 0}));
  ClearValues();
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(Hr(LoadProperties(stream.get(), props.data(), props.size())), Hr(S_OK));
  ExpectValues();
}

TEST_F(PersistedPropertiesTest, StorageRoundTrip) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(Hr(CreateMemoryStorage(storage.put())), Hr(S_OK));
  // A storage that was never saved to has no stream to load from, and that is reported as an
  // error.
  EXPECT_EQ(Hr(LoadProperties(storage.get(), props.data(), props.size())), Hr(STG_E_FILENOTFOUND));
  SetValues();
  ASSERT_EQ(Hr(SaveProperties(storage.get(), props.data(), props.size())), Hr(S_OK));
  ClearValues();
  ASSERT_EQ(Hr(LoadProperties(storage.get(), props.data(), props.size())), Hr(S_OK));
  ExpectValues();
}

TEST_F(PersistedPropertiesTest, PropertyBagRoundTrip) {
  ComPtr<IPropertyBag> bag;
  ASSERT_EQ(Hr(CreateMemoryPropertyBag(bag.put())), Hr(S_OK));
  SetValues();
  ASSERT_EQ(Hr(SaveProperties(bag.get(), props.data(), props.size())), Hr(S_OK));
  variant_t stored;
  ASSERT_EQ(Hr(bag->Read(u"Enabled", &stored, nullptr)), Hr(S_OK));
  EXPECT_EQ(stored.vt, VT_BOOL);
  ClearValues();
  ASSERT_EQ(Hr(LoadProperties(bag.get(), props.data(), props.size())), Hr(S_OK));
  ExpectValues();
}

TEST_F(PersistedPropertiesTest, LoadedCountsClampToTheSignedRange) {
  ComPtr<IStream> stream = NewStream();
  // Unsigned 4294967295 and 2147483648, the latter one more than INT_MAX, then a flag of 1 and a
  // flag of 0. Taken as signed, the two counts would turn negative.
  const BYTE bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00};
  stream->Write(bytes, sizeof bytes, nullptr);
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(Hr(LoadProperties(stream.get(), props.data(), props.size())), Hr(S_OK));
  EXPECT_EQ(width, INT_MAX);
  EXPECT_EQ(rows, INT_MAX);
  EXPECT_EQ(enabled, VARIANT_TRUE);  // any non-zero flag loads as true
  EXPECT_EQ(preview, VARIANT_FALSE);

  ComPtr<IPropertyBag> bag;
  ASSERT_EQ(Hr(CreateMemoryPropertyBag(bag.put())), Hr(S_OK));
  variant_t huge(4000000000u);
  bag->Write(u"_cx", &huge);
  ASSERT_EQ(Hr(LoadProperties(bag.get(), props.data(), props.size())), Hr(S_OK));
  EXPECT_EQ(width, INT_MAX);
}

TEST_F(PersistedPropertiesTest, ShortStreamChangesNothing) {
  ComPtr<IStream> stream = NewStream();
  // Five bytes hold all of the first count but only one byte of the second. The first must stay
  // unchanged too, so values may be stored only once every entry has been read.
  stream->Write("\x01\x02\x03\x04\x05", 5, nullptr);
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  ClearValues();
  EXPECT_EQ(Hr(LoadProperties(stream.get(), props.data(), props.size())), Hr(STG_E_READFAULT));
  EXPECT_EQ(width, 7);
  EXPECT_EQ(rows, 7);
}

TEST_F(PersistedPropertiesTest, BagKeepsMembersItCannotGive) {
  ComPtr<IPropertyBag> bag;
  ASSERT_EQ(Hr(CreateMemoryPropertyBag(bag.put())), Hr(S_OK));
  // All three are texts, so each entry depends on conversion. Unlike a short stream, a bag entry
  // that is absent or cannot be converted is skipped and the load still succeeds.
  variant_t word(u"wide"), count(u"25"), flag(u"True");
  bag->Write(u"_cx", &word);
  bag->Write(u"NumRows", &count);
  bag->Write(u"Enabled", &flag);
  ClearValues();
  ASSERT_EQ(Hr(LoadProperties(bag.get(), props.data(), props.size())), Hr(S_OK));
  EXPECT_EQ(width, 7);  // not a number
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(enabled, VARIANT_TRUE);
  EXPECT_EQ(preview, 5);  // absent
}

TEST_F(PersistedPropertiesTest, RefusesEntriesOfOtherTypes) {
  double other = 0;
  const PersistedProperty odd[] = {{u"Odd", VT_R8, &other}};
  ComPtr<IStream> stream = NewStream();
  EXPECT_EQ(Hr(SaveProperties(stream.get(), odd, 1)), Hr(E_INVALIDARG));
  // The cast picks the stream overload; a bare nullptr would fit the storage and bag ones as well.
  EXPECT_EQ(Hr(LoadProperties(static_cast<IStream*>(nullptr), props.data(), props.size())), Hr(E_POINTER));
}

}  // namespace

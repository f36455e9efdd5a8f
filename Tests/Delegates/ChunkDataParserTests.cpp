/*
 * Checks the chunk parser's body format in both directions. Named int32, double and text entries
 * follow a four-byte marker, with values big-endian and padded to four bytes; they are written,
 * read back, rewritten unchanged, and refused where a body is damaged. ChunkBuffer gives each
 * chunk a header, a body of a chosen size and an eight-byte guard of 0xEE after it. Write sizes
 * such a buffer from GetChunkDataSize, fills it and checks that the guard is untouched. Expected
 * bodies are spelled out with Concat, Text and cMarker, and the lookup tests rely on each search
 * continuing from the last hit.
 */
#include "QVR_CChunkDataParser.h"
#include "QVR_Results.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<unsigned char>;

/** A chunk record in its own buffer, with room for a body of the given size. */
class ChunkBuffer
{
  public:
    // Every byte starts as 0xEE so bytes a writer leaves alone stay recognisable; the eight extra
    // bytes after the body's room are the guard that Tail reads.
    explicit ChunkBuffer(size_t bodySize) : mStorage(QVR_SPlugInChunk::cHeaderSize + bodySize + 8, 0xEE)
    {
        mBodySize = bodySize;
        // A size of -1 can never equal a reported size of four or more, so a writer that forgets
        // to set fSize fails Write's size check.
        Chunk()->fSize = -1;
        Chunk()->fVersion = 0;
    }

    /** A chunk whose body is exactly the given bytes. */
    static ChunkBuffer WithBody(const Bytes& body, int32_t version = 0)
    {
        ChunkBuffer buffer(body.size());
        // The header's size is the body length exactly, so a reader is told to stop before the
        // guard bytes.
        buffer.Chunk()->fSize = static_cast<int32_t>(body.size());
        buffer.Chunk()->fVersion = version;
        std::memcpy(QVR_ChunkBody(buffer.Chunk()), body.data(), body.size());
        return buffer;
    }

    QVR_SPlugInChunk* Chunk() { return reinterpret_cast<QVR_SPlugInChunk*>(mStorage.data()); }

    // Only the room given to the body, without header or guard, so the result compares directly
    // with an expected body.
    Bytes Body() { return Bytes(QVR_ChunkBody(Chunk()), QVR_ChunkBody(Chunk()) + mBodySize); }

    /** The bytes after the room given to the body: a writer must leave them alone. */
    Bytes Tail() { return Bytes(mStorage.end() - 8, mStorage.end()); }

  private:
    Bytes mStorage;
    // Kept apart because the storage's size also counts the header and the guard.
    size_t mBodySize;
};

// Writes the parser's list into a buffer of exactly the size it reports and returns the body. The
// checks fail the calling test if the writer reports an error, records another size, or touches
// bytes past that size.
Bytes Write(const QVR_CChunkDataParser& parser)
{
    ChunkBuffer buffer(static_cast<size_t>(parser.GetChunkDataSize()));
    EXPECT_EQ(parser.GetChunkData(buffer.Chunk()), QVR_SUCCESS);
    EXPECT_EQ(buffer.Chunk()->fSize, parser.GetChunkDataSize());
    EXPECT_EQ(buffer.Tail(), Bytes(8, 0xEE));
    return buffer.Body();
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The NUL is included, so Text("abc") is four bytes.
Bytes Text(const char* text)
{
    return Bytes(text, text + std::strlen(text) + 1);
}

// Every body starts with these four bytes; a body with any other marker is refused, as the "other
// marker" case shows.
const Bytes cMarker = {1, 1, 1, 1};

// ---------------------------------------------------------------------------------------------------------
// Writing

TEST(ChunkWrite, EmptyListIsTheMarkerAlone)
{
    const QVR_CChunkDataParser parser;
    EXPECT_EQ(parser.GetChunkDataSize(), 4);
    EXPECT_EQ(Write(parser), cMarker);
}

TEST(ChunkWrite, InstanceIdExampleIsByteExact)
{
    QVR_CChunkDataParser parser;
    parser.AddInt32("Instance ID", 7);
    // 24 = the marker's 4, then 'l', '_' and the 12 bytes of "Instance ID" with its NUL (14,
    // padded with 2 zeros to 16), then the 4-byte value.
    EXPECT_EQ(parser.GetChunkDataSize(), 24);
    EXPECT_EQ(Write(parser), Concat({cMarker, {'l', '_'}, Text("Instance ID"), {0, 0}, {0, 0, 0, 7}}));
}

TEST(ChunkWrite, ValuesAreBigEndianAndAlignedToFourBytes)
{
    QVR_CChunkDataParser parser;
    parser.AddInt32("a", -1);      // 'l' '_' 'a' NUL ends on a multiple of 4
    parser.AddDouble("Gain", 1.0); // 2 + 4 + 1 = 7 bytes of text, one zero
    parser.AddString("s1", "abc"); // text and NUL fill 4 bytes
    parser.AddString("s2", "abcd");
    // An empty text still writes its NUL, padded to four zero bytes.
    parser.AddString("s3", "");
    // clang-format off
    const Bytes expected = Concat({cMarker, {'l', '_', 'a', 0}, {0xFF, 0xFF, 0xFF, 0xFF},                   //
                                   {'d', '_'}, Text("Gain"), {0}, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0},             //
                                   {'r', '_'}, Text("s1"), {0, 0, 0}, Text("abc"),                            //
                                   {'r', '_'}, Text("s2"), {0, 0, 0}, Text("abcd"), {0, 0, 0},                //
                                   {'r', '_'}, Text("s3"), {0, 0, 0}, {0, 0, 0, 0}});
    // clang-format on
    EXPECT_EQ(parser.GetChunkDataSize(), static_cast<int32_t>(expected.size()));
    // The int32 -1 appears as FF FF FF FF, and the double 1.0 as its IEEE 754 bits 3F F0 00 00 00
    // 00 00 00, most significant byte first.
    EXPECT_EQ(Write(parser), expected);
}

TEST(ChunkWrite, ANullChunkIsRefused)
{
    // A null target is answered with the parser's own cWriteFailed, not a shared result code.
    EXPECT_EQ(QVR_CChunkDataParser().GetChunkData(nullptr), QVR_CChunkDataParser::cWriteFailed);
}

// ---------------------------------------------------------------------------------------------------------
// Reading

TEST(ChunkRead, WrittenValuesReadBack)
{
    QVR_CChunkDataParser writer;
    writer.AddDouble("Delay", 0.123456789012345);
    // The smallest int32, written as an expression because 2147483648 does not fit in an int; it
    // checks the sign bit survives the round trip.
    writer.AddInt32("Sync", -2147483647 - 1);
    writer.AddString("Name", "Tape 1");
    // Four characters with their NUL take five bytes, so the text is padded with three zeros
    // before the "Last" entry begins.
    writer.AddString("abcd", "abcd");
    writer.AddInt32("Last", 42);
    // Version 17 goes in the header, not the body, and must come back through GetChunkVersion.
    ChunkBuffer buffer = ChunkBuffer::WithBody(Write(writer), 17);

    QVR_CChunkDataParser reader;
    EXPECT_EQ(reader.LoadChunk(buffer.Chunk()), QVR_SUCCESS);
    EXPECT_EQ(reader.GetChunkVersion(), 17);
    ASSERT_EQ(reader.GetDataValues().size(), 5u);

    double delay = 0.0;
    int32_t sync = 0;
    int32_t last = 0;
    QVR_CString name;
    QVR_CString abcd;
    EXPECT_TRUE(reader.FindDouble("Delay", &delay));
    EXPECT_TRUE(reader.FindInt32("Sync", &sync));
    EXPECT_TRUE(reader.FindString("Name", &name));
    EXPECT_TRUE(reader.FindString("abcd", &abcd));
    EXPECT_TRUE(reader.FindInt32("Last", &last));
    EXPECT_EQ(delay, 0.123456789012345);
    EXPECT_EQ(sync, -2147483647 - 1);
    EXPECT_EQ(name, "Tape 1");
    EXPECT_EQ(abcd, "abcd");
    EXPECT_EQ(last, 42);

    // The reader's list writes the same body again.
    EXPECT_EQ(Write(reader), buffer.Body());
}

// Types the reader keeps but offers no Find call for: a float 'f', a short 's', an unknown 'x' and
// a zero byte where an entry should start. The int32 after them shows the reader stayed aligned.
TEST(ChunkRead, FloatAndShortEntriesKeepTheirBitsButAreNotFound)
{
    // clang-format off
    const Bytes body = Concat({cMarker, {'f', '_', 'F', 0}, {0x3F, 0x80, 0, 0},              //
                               {'s', '_', 'S', 0}, {0x80, 0x01, 0, 0},                         //
                               {'x', '_'}, Text("odd"), {0, 0},                                //
                               {0, 0, 0, 0},                                                   //
                               {'l', '_', 'L', 0}, {0, 0, 1, 0}});
    // clang-format on
    ChunkBuffer buffer = ChunkBuffer::WithBody(body);
    QVR_CChunkDataParser parser;
    EXPECT_EQ(parser.LoadChunk(buffer.Chunk()), QVR_SUCCESS);

    const auto& values = parser.GetDataValues();
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].mDataType, QVR_CChunkDataParser::eFloat);
    // The float's four bytes are kept as raw bits; 0x3F800000 is 1.0f.
    EXPECT_EQ(values[0].mValue, 0x3F800000u);
    // A short's two value bytes are followed by two pad bytes, so the next entry still starts on a
    // multiple of four.
    EXPECT_EQ(values[1].mDataType, QVR_CChunkDataParser::eInt16);
    EXPECT_EQ(values[1].mValue, 0x8001u); // zero-extended
    EXPECT_EQ(values[2].mDataType, QVR_CChunkDataParser::eUntyped);
    EXPECT_EQ(values[2].mName, "odd");
    EXPECT_EQ(values[3].mDataType, QVR_CChunkDataParser::eUntyped); // a zero byte where an entry begins
    EXPECT_EQ(values[3].mName, "");
    // The bytes 0, 0, 1, 0 read big-endian are 256, so reading stayed in step after the untyped
    // entries.
    EXPECT_EQ(values[4].mValue, 256u);

    double d = 5.0;
    int32_t i = 5;
    EXPECT_FALSE(parser.FindDouble("F", &d));
    EXPECT_FALSE(parser.FindInt32("S", &i));
    // Failed finds leave their outputs as they were.
    EXPECT_EQ(d, 5.0);
    EXPECT_EQ(i, 5);

    // Float and short entries go back out unchanged.
    QVR_CChunkDataParser floats;
    // The marker's 4, the float entry's 8 and the short entry's 8 make 20 bytes: a body holding
    // only those two entries.
    ChunkBuffer typed = ChunkBuffer::WithBody(Bytes(body.begin(), body.begin() + 20));
    floats.LoadChunk(typed.Chunk());
    EXPECT_EQ(Write(floats), typed.Body());
}

// One damaged or edge-case body, with the number of entries the reader keeps before it stops and
// what LoadChunk returns.
struct DamagedCase
{
    const char* what;
    Bytes body;
    // Entries loaded before the damage stay in the list even when the result is an error.
    size_t entriesKept;
    int32_t result;
};

std::ostream& operator<<(std::ostream& os, const DamagedCase& c)
{
    return os << c.what;
}

class ChunkReadDamaged : public ::testing::TestWithParam<DamagedCase>
{
};

TEST_P(ChunkReadDamaged, StopsAtTheDamageKeepingWhatCameBefore)
{
    const DamagedCase& c = GetParam();
    // The body sits at the very end of its own allocation, so any read past it is caught.
    auto storage = std::make_unique<unsigned char[]>(QVR_SPlugInChunk::cHeaderSize + c.body.size());
    auto* chunk = reinterpret_cast<QVR_SPlugInChunk*>(storage.get());
    // The size covers the body exactly, with nothing after it in the allocation.
    chunk->fSize = static_cast<int32_t>(c.body.size());
    chunk->fVersion = 3;
    if (!c.body.empty())
        std::memcpy(QVR_ChunkBody(chunk), c.body.data(), c.body.size());

    QVR_CChunkDataParser parser;
    // This entry predates the load; whatever the result, LoadChunk must drop it, so "stale" is
    // never found afterwards.
    parser.AddInt32("stale", 1);
    EXPECT_EQ(parser.LoadChunk(chunk), c.result);
    // The version is taken from the header even when the body is refused.
    EXPECT_EQ(parser.GetChunkVersion(), 3);
    EXPECT_EQ(parser.GetDataValues().size(), c.entriesKept);
    int32_t value = 0;
    EXPECT_FALSE(parser.FindInt32("stale", &value));
}

// One whole int32 entry, 'a' = 9, eight bytes long.
const Bytes cGood = {'l', '_', 'a', 0, 0, 0, 0, 9};

// Where it can, the damage comes after cGood, so an entriesKept of 1 shows that the sound entry
// before it stays. A short at the body's end needs only its two value bytes, without padding. Of
// the name lengths tested, 255 bytes before the NUL (type letter included) are read and 256 are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkReadDamaged,
    ::testing::Values(
        DamagedCase{"empty body", {}, 0, QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"marker alone", cMarker, 0, QVR_SUCCESS},
        DamagedCase{"cut marker", {1, 1, 1}, 0, QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"other marker", Concat({{1, 1, 1, 2}, cGood}), 0, QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"sound body", Concat({cMarker, cGood}), 1, QVR_SUCCESS},
        DamagedCase{"name without NUL", Concat({cMarker, cGood, {'l', '_', 'a', 'b'}}), 1,
                    QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"int cut short", Concat({cMarker, cGood, {'l', '_', 'b', 0, 0, 0, 1}}), 1,
                    QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"int missing", Concat({cMarker, cGood, {'l', '_', 'b', 0}}), 1,
                    QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"double cut short", Concat({cMarker, {'d', '_', 'b', 0, 0x3F, 0xF0, 0, 0}}), 0,
                    QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"text without NUL", Concat({cMarker, cGood, {'r', '_', 'b', 0, 'x', 'y'}}), 1,
                    QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"text missing", Concat({cMarker, {'r', '_', 'b', 0}}), 0, QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"short of two bytes is whole", Concat({cMarker, {'s', '_', 'b', 0, 0, 5}}), 1,
                    QVR_SUCCESS},
        DamagedCase{"name of 256 bytes", Concat({cMarker, Bytes(256, 'l'), {0, 0, 0, 0}}), 0,
                    QVR_ERROR_MALFORMED_CHUNK},
        DamagedCase{"name of 255 bytes", Concat({cMarker, Bytes(255, 'x'), {0}}), 1, QVR_SUCCESS}));

// A negative fSize is refused, and no entries are loaded.
TEST(ChunkRead, ANegativeSizeLoadsNothing)
{
    ChunkBuffer buffer = ChunkBuffer::WithBody(Concat({cMarker, cGood}));
    buffer.Chunk()->fSize = -8;
    QVR_CChunkDataParser parser;
    EXPECT_EQ(parser.LoadChunk(buffer.Chunk()), QVR_ERROR_MALFORMED_CHUNK);
    EXPECT_TRUE(parser.GetDataValues().empty());
}

// ---------------------------------------------------------------------------------------------------------
// Lookup

TEST(ChunkFind, LookupsInWrittenOrderHitAtTheFirstComparison)
{
    QVR_CChunkDataParser parser;
    parser.AddInt32("A", 1);
    parser.AddInt32("B", 2);
    parser.AddInt32("C", 3);
    // Each search starts just after the last hit and wraps round, so names asked in written order
    // are each the first entry compared.
    EXPECT_EQ(parser.FindName("B"), 1);
    EXPECT_EQ(parser.FindName("C"), 2);
    EXPECT_EQ(parser.FindName("A"), 0); // wraps round to the start
    EXPECT_EQ(parser.FindName("A"), 0); // the last hit itself is compared last
    // A miss returns -1 and leaves the last hit on A, so B is again the first entry compared.
    EXPECT_EQ(parser.FindName("Z"), -1);
    EXPECT_EQ(parser.FindName("B"), 1);
    // An empty list has nothing to find.
    EXPECT_EQ(QVR_CChunkDataParser().FindName("A"), -1);
}

TEST(ChunkFind, EqualNamesAreFoundInTurn)
{
    QVR_CChunkDataParser parser;
    parser.AddInt32("CC", 10);
    parser.AddDouble("other", 0.5);
    parser.AddInt32("CC", 20);
    int32_t value = 0;
    std::vector<int32_t> found;
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(parser.FindInt32("CC", &value));
        found.push_back(value);
    }
    // Because each search starts after the last hit, repeated finds step through entries with the
    // same name in turn and wrap back to the first.
    EXPECT_EQ(found, (std::vector<int32_t>{10, 20, 10, 20}));
}

TEST(ChunkFind, ATypeMismatchMissesButMovesTheLastHit)
{
    QVR_CChunkDataParser parser;
    parser.AddInt32("n", 4);
    parser.AddDouble("x", 2.5);
    parser.AddInt32("x", 7);

    double d = -1.0;
    int32_t i = -1;
    QVR_CString s("keep");
    // A name found with the wrong type returns false and leaves the output alone, but still
    // becomes the last hit.
    EXPECT_FALSE(parser.FindDouble("n", &d));
    EXPECT_EQ(d, -1.0);
    EXPECT_FALSE(parser.FindString("n", &s));
    EXPECT_EQ(s, "keep");
    // The last hit is now "n", so the int32 "x" behind the double "x" is not the next one met.
    EXPECT_FALSE(parser.FindInt32("x", &i));
    // The mismatch on the double "x" moved the last hit onto it, so this search meets the int32
    // "x" first.
    EXPECT_TRUE(parser.FindInt32("x", &i));
    EXPECT_EQ(i, 7);

    // Clear empties the list and sets the version back to -1.
    parser.Clear();
    EXPECT_EQ(parser.GetChunkVersion(), -1);
    EXPECT_FALSE(parser.FindInt32("x", &i));
}
} // namespace

// The room-type table against its source: a checksum of every field and a few cells typed in by hand.
#include "LumbraneNumbers.h"
#include "Reverb_RoomTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

namespace
{
using Reverb::cRevTypes;

/** FNV-1a over the bytes of every float field (little-endian) and the reflections switch, row by row. */
uint64_t Checksum()
{
    // The FNV-1a 64-bit offset basis: each byte is XORed in and then multiplied by the FNV prime,
    // so the result depends on the order of the bytes as well as their values.
    uint64_t h = 0xcbf29ce484222325ull;
    const auto add = [&h](const void* bytes, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
        {
            h ^= static_cast<const uint8_t*>(bytes)[i];
            h *= 0x100000001b3ull;
        }
    };
    // Rows are hashed in table order and fields in the fixed order below. Reordering rows or
    // fields changes the golden value even when every number stays the same.
    for (const Reverb::SRevType& t : cRevTypes)
    {
        const float fields[] = {t.decay,        t.earlyShape, t.earlySpread, t.size,
                                t.outputCutoff, t.preDelay,   t.tankCutoff,  t.diffusion};
        // The array is passed as raw bytes, 8 floats of 4 bytes each, in memory order. A change in
        // the last bit of any float changes the hash, even where EXPECT_FLOAT_EQ's 4-ULP tolerance
        // would still pass.
        add(fields, sizeof fields);
        // sizeof of the member array covers every entry, so the number of reflection taps is part
        // of the hash as well as their values.
        add(t.reflectionLevels, sizeof t.reflectionLevels);
        add(t.reflectionTimes, sizeof t.reflectionTimes);
        // These are the 14 remaining floats. Their order here only has to match the order the
        // golden value was computed with, not the order of the row-by-row test below.
        const float rest[] = {
            t.lowCrossover,        t.highCrossover,   t.lowRatio,  t.midRatio,        t.highRatio,
            t.eqLowCorner,         t.eqHighCorner,    t.eqLowGain, t.eqMidGain,       t.eqHighGain,
            t.reflectionTimeScale, t.reflectionLevel, t.lateLevel, t.reflectionOffset};
        add(rest, sizeof rest);
        // Only the first byte of reflectionsOn enters the hash.
        add(&t.reflectionsOn, 1);
    }
    return h;
}

TEST(RoomTypes, EveryFieldMatchesTheGoldenChecksum)
{
    // A mismatch only says that some hashed byte differs. The spot checks and the row-by-row
    // comparison below name the field.
    EXPECT_EQ(Checksum(), 0x01e2ed29033a4be2ull);
}

TEST(RoomTypes, SpotChecksInEachSubTable)
{
    // Main fields.
    EXPECT_FLOAT_EQ(cRevTypes[0].decay, 0.3033f);
    // EXPECT_FLOAT_EQ allows 4 ULPs, so these hand-typed cells catch a wrong value in each
    // sub-table but not last-bit drift, which the checksum catches.
    EXPECT_FLOAT_EQ(cRevTypes[1].size, 6.9f);
    EXPECT_FLOAT_EQ(cRevTypes[11].lateLevel, 0.5495f);
    EXPECT_FLOAT_EQ(cRevTypes[16].earlySpread, 0.97f);
    EXPECT_FLOAT_EQ(cRevTypes[20].outputCutoff, 22000.0f);
    EXPECT_FLOAT_EQ(cRevTypes[22].decay, 10.0f);
    // The switch is compared exactly: row 19 has reflections off and row 18 has them on.
    EXPECT_EQ(cRevTypes[19].reflectionsOn, 0);
    EXPECT_EQ(cRevTypes[18].reflectionsOn, 1);
    // Reflections.
    EXPECT_FLOAT_EQ(cRevTypes[0].reflectionTimes[4], 0.4828f);
    EXPECT_FLOAT_EQ(cRevTypes[5].reflectionLevels[5], -6.4f);
    EXPECT_FLOAT_EQ(cRevTypes[17].reflectionOffset, 0.0126f);
    EXPECT_FLOAT_EQ(cRevTypes[18].reflectionTimeScale, 0.11f);
    EXPECT_FLOAT_EQ(cRevTypes[3].reflectionLevel, 0.759f);
    // Damping and EQ.
    EXPECT_FLOAT_EQ(cRevTypes[16].midRatio, 2.0f);
    EXPECT_FLOAT_EQ(cRevTypes[11].eqHighCorner, 469.4f);
    EXPECT_FLOAT_EQ(cRevTypes[23].eqLowCorner, 200.0f);
    EXPECT_FLOAT_EQ(cRevTypes[10].eqMidGain, -2.8f);
    EXPECT_FLOAT_EQ(cRevTypes[14].lowCrossover, 383.8f);
}

TEST(RoomTypes, NamesAndShortNamesInTypeOrder)
{
    EXPECT_STREQ(Reverb::gLumbraneTypeStrings[0], "Echo Room");
    EXPECT_STREQ(Reverb::gLumbraneTypeStrings[6], "Medium Room");
    EXPECT_STREQ(Reverb::gLumbraneTypeStrings[24], "Early Reflect 2");
    // Both name arrays hold 25 names followed by a null entry, which matches the 25 rows compared
    // at the end of the file.
    EXPECT_EQ(Reverb::gLumbraneTypeStrings[25], nullptr);
    EXPECT_STREQ(Reverb::gLumbraneTypeShortStrings[13], "Cncert");
    EXPECT_EQ(Reverb::gLumbraneTypeShortStrings[25], nullptr);
    // Every short name fits in 6 characters. "Cncert" sits exactly at that limit.
    for (int i = 0; i < Reverb::cNumRevTypes; ++i)
        EXPECT_LE(std::strlen(Reverb::gLumbraneTypeShortStrings[i]), 6u) << i;
}
// Every field of every row, and both names, against the table written out in LumbraneNumbers.h.
TEST(RoomTypes, EveryFieldOfEveryRowIsTheWrittenOutTable)
{
    // Indexes 0-24 are the same 25 rows whose name lists end with null at index 25.
    for (int i = 0; i < 25; ++i)
    {
        const Reverb::SRevType& t = cRevTypes[i];
        const LumbraneNumbers::Room& r = LumbraneNumbers::cRooms[i];
        // Each failure in this iteration carries the room's name, so a mismatch identifies its
        // row.
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(Reverb::gLumbraneTypeStrings[i], r.name);
        EXPECT_STREQ(Reverb::gLumbraneTypeShortStrings[i], r.shortName);
        // got, want and names are parallel arrays: entry f of each must refer to the same field.
        // Adding a field means inserting it at the same position in all three.
        const float got[] = {
            t.decay,           t.earlyShape,       t.earlySpread,  t.size,          t.outputCutoff,
            t.preDelay,        t.tankCutoff,       t.diffusion,    t.lateLevel,     t.reflectionTimeScale,
            t.reflectionLevel, t.reflectionOffset, t.lowCrossover, t.highCrossover, t.lowRatio,
            t.midRatio,        t.highRatio,        t.eqLowCorner,  t.eqHighCorner,  t.eqLowGain,
            t.eqMidGain,       t.eqHighGain};
        const float want[] = {
            r.decay,           r.earlyShape,       r.earlySpread,  r.size,          r.outputCutoff,
            r.preDelay,        r.tankCutoff,       r.diffusion,    r.lateLevel,     r.reflectionTimeScale,
            r.reflectionLevel, r.reflectionOffset, r.lowCrossover, r.highCrossover, r.lowRatio,
            r.midRatio,        r.highRatio,        r.eqLowCorner,  r.eqHighCorner,  r.eqLowGain,
            r.eqMidGain,       r.eqHighGain};
        const char* names[] = {
            "decay",           "earlyShape",       "earlySpread",  "size",          "outputCutoff",
            "preDelay",        "tankCutoff",       "diffusion",    "lateLevel",     "reflectionTimeScale",
            "reflectionLevel", "reflectionOffset", "lowCrossover", "highCrossover", "lowRatio",
            "midRatio",        "highRatio",        "eqLowCorner",  "eqHighCorner",  "eqLowGain",
            "eqMidGain",       "eqHighGain"};
        // EXPECT_EQ compares floats exactly, which is stricter than the spot checks above. A NaN
        // would never compare equal.
        for (std::size_t f = 0; f < std::size(got); ++f)
            EXPECT_EQ(got[f], want[f]) << names[f];
        // Six taps per row are compared, level and time at the same index.
        for (int k = 0; k < 6; ++k)
        {
            EXPECT_EQ(t.reflectionLevels[k], r.reflectionLevels[k]) << "reflection level " << k;
            EXPECT_EQ(t.reflectionTimes[k], r.reflectionTimes[k]) << "reflection time " << k;
        }
        EXPECT_EQ(t.reflectionsOn, r.reflectionsOn);
    }
}
} // namespace

// The binary record of calculation files and the settings file, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "calc/choke.h"
#include "calc/cp1251.h"
#include "calc/design_sheet.h"
#include "files/calculation_record.h"
#include "hex_bytes.h"

namespace zelva {
namespace {

using test::HexBytes;

// A new sheet's record with an empty core. It holds a 4-byte little-endian material code, then ten
// texts each behind a one-byte length; the empty core is the lone 00. The total is
// 4+3+3+3+3+4+2+4+5+1+2 = 34 bytes.
const std::string kNewSheetRecord = HexBytes(
    "01 00 00 00  02 31 30  02 32 34  02 31 32  02 31 30  03 31 30 30  01 37"
    "  03 30 2C 34  04 30 2C 36 33  00  01 31");

constexpr std::string_view kEndOfFileMessage = "An attempt was made to access an unnamed file past its end.";
constexpr std::string_view kUnknownMessage = "An unknown error occurred while accessing an unnamed file.";

// A sheet whose every field differs from the defaults, to see which items a read replaced.
DesignSheet OtherSheet() {
    DesignSheet sheet;
    // SheetFields pairs each text member with its name. Each field gets "old " plus that name, so
    // every field differs from the defaults and from every other field.
    for (const SheetField& field : SheetFields()) sheet.*field.member = "old " + std::string(field.name);
    // 42 differs from the new sheet's code of 1, so a read of any record shows whether the code
    // was replaced.
    sheet.MaterialCode = 42;
    return sheet;
}

// The eleven items of a record as texts, in record order.
std::vector<std::string> Items(const DesignSheet& s, const std::string& core) {
    // The material code is turned into decimal text so all eleven items compare as one vector; the
    // core sits tenth, between the wire diameter and the ring count.
    return {std::to_string(s.MaterialCode), s.InductanceUh, s.PulseVoltage, s.OutputVoltage,
            s.OutputCurrent, s.FrequencyKhz, s.CurrentDensity, s.FillFactorLimit, s.WireDiameter,
            core, s.RingCount};
}

struct ReadOutcome {
    RecordReadError error;
    DesignSheet sheet;
    std::string core;
};

// By default the read starts from OtherSheet and "old core", so any item the reader did not reach
// keeps a value no record holds.
ReadOutcome ReadRecord(std::string_view bytes, DesignSheet sheet = OtherSheet(),
                       std::string core = "old core") {
    MemorySource source(bytes);
    // The reader takes the sheet and core by reference and changes them item by item as it goes.
    const RecordReadError error = ReadCalculationRecord(source, sheet, core);
    return {error, std::move(sheet), std::move(core)};
}

TEST(CalculationRecord, NewSheetIsThirtyFourBytes) {
    EXPECT_EQ(WriteCalculationRecord(DesignSheet{}, ""), kNewSheetRecord);
}

TEST(CalculationRecord, CalculatedSheetHasPointsAtOffsets24And28) {
    DesignSheet sheet;
    CalculateChoke(sheet);
    std::string expected = kNewSheetRecord;
    // Both bytes are second body bytes of the eighth and ninth items, the fill factor limit and
    // the wire diameter. After the calculation, those two texts hold points there, and the rest of
    // the record is the same.
    expected[24] = expected[28] = '\x2E';
    EXPECT_EQ(WriteCalculationRecord(sheet, ""), expected);
}

TEST(CalculationRecord, ReadsTheNewSheetRecordBack) {
    const ReadOutcome read = ReadRecord(kNewSheetRecord);
    ASSERT_EQ(read.error, RecordReadError::None);
    // All eleven items come back as a new sheet holds them, although the read started from
    // OtherSheet.
    EXPECT_EQ(Items(read.sheet, read.core), Items(DesignSheet{}, ""));
    // Fields the record does not carry keep what they held.
    EXPECT_EQ(read.sheet.CoreArea, OtherSheet().CoreArea);
    EXPECT_EQ(read.sheet.Turns, OtherSheet().Turns);
}

TEST(CalculationRecord, CyrillicTextsAreWrittenByteForByte) {
    DesignSheet sheet;
    sheet.InductanceUh = std::string("мкГн"_w1251);
    // Offset 4 is the first text's one-byte length, 04, and its four Windows-1251 bytes follow
    // unchanged.
    EXPECT_EQ(WriteCalculationRecord(sheet, "").substr(4, 5), HexBytes("04 EC EA C3 ED"));
}

TEST(CalculationRecord, EveryItemRoundTrips) {
    DesignSheet sheet = OtherSheet();
    sheet.InductanceUh = std::string(70'000, '\xFF');  // a 7-byte prefix; FF is no escape in a body
    // A 300-byte text takes the three-byte prefix form.
    sheet.PulseVoltage = std::string(300, '7');
    // An empty text is a lone 00 prefix and reads back empty, not as the old value.
    sheet.OutputVoltage.clear();
    // Zero, line-end and end-of-text bytes are carried as they are; only the prefix gives a text's
    // length.
    sheet.WireDiameter = std::string("\0\x01\r\n\x1A", 5);
    const std::string core = std::string("R20/10/5-26 Ферроксон"_w1251);
    // Reads into a new sheet and an empty core, so every item shown was replaced by the record.
    const ReadOutcome read = ReadRecord(WriteCalculationRecord(sheet, core), DesignSheet{}, "");
    ASSERT_EQ(read.error, RecordReadError::None);
    EXPECT_EQ(Items(read.sheet, read.core), Items(sheet, core));
}

TEST(CalculationRecord, MaterialCodeIsStoredUnchanged) {
    for (const int code : {0, 2, 7, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        DesignSheet sheet;
        sheet.MaterialCode = code;
        const std::string record = WriteCalculationRecord(sheet, "");
        const ReadOutcome read = ReadRecord(record);
        EXPECT_EQ(read.error, RecordReadError::None) << code;
        EXPECT_EQ(read.sheet.MaterialCode, code);
    }
    DesignSheet minusOne;
    minusOne.MaterialCode = -1;
    // The code is a 4-byte little-endian two's-complement int: -1 is four FF bytes.
    EXPECT_EQ(WriteCalculationRecord(minusOne, "").substr(0, 4), HexBytes("FF FF FF FF"));
    // Swapping in 07 00 00 00 yields 7, which shows the low byte comes first.
    EXPECT_EQ(ReadRecord(HexBytes("07 00 00 00") + kNewSheetRecord.substr(4)).sheet.MaterialCode, 7);
}

TEST(CalculationRecord, ExtraBytesAfterTheRecordAreIgnored) {
    // The reader stops after the eleventh item and neither checks nor reports the bytes after it.
    const ReadOutcome read = ReadRecord(kNewSheetRecord + HexBytes("FF FF FF 00 01 02"));
    EXPECT_EQ(read.error, RecordReadError::None);
    EXPECT_EQ(Items(read.sheet, read.core), Items(DesignSheet{}, ""));
}

// A file cut anywhere: the items wholly before the cut are read, the rest keep their values.
TEST(CalculationRecord, FileCutInsideAnyItemKeepsTheItemsBeforeIt) {
    DesignSheet written;
    // The 300-byte text gives a three-byte prefix, so some cuts fall inside a prefix and not only
    // inside a body.
    written.PulseVoltage = std::string(300, '5');  // a 3-byte prefix to cut into
    written.RingCount = "3";
    const std::string core = "R20/10/5-26";
    const std::string record = WriteCalculationRecord(written, core);

    // Where each item ends in the record.
    const std::vector<std::string> after = Items(written, core);
    // ends[k] is the offset just past item k. The material code ends at 4, and each text adds its
    // prefix and body.
    std::vector<std::size_t> ends = {4};
    for (std::size_t k = 1; k < after.size(); ++k) {
        const std::string& text = after[k];
        std::string prefix;
        // Uses the writer's own prefix encoder to learn each prefix's size. For example, "24" adds
        // 1+2 and ends at 10, while the 300 fives add 3+300.
        WriteStringLength(prefix, text.size());
        ends.push_back(ends.back() + prefix.size() + text.size());
    }
    // The last item ends exactly at the record's end, which checks the offsets and shows the
    // writer adds nothing after the items.
    ASSERT_EQ(ends.back(), record.size());

    const std::vector<std::string> before = Items(OtherSheet(), "old core");
    // Every cut from 0 bytes to one short of the whole record is an EndOfFile.
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        const ReadOutcome read = ReadRecord(std::string_view(record).substr(0, cut));
        EXPECT_EQ(read.error, RecordReadError::EndOfFile) << "cut at " << cut;
        const std::vector<std::string> items = Items(read.sheet, read.core);
        for (std::size_t k = 0; k < items.size(); ++k) {
            // An item counts as read when it ends at or before the cut (ends[k] <= cut). A partly
            // present item keeps its old value, as do all items after it.
            EXPECT_EQ(items[k], ends[k] <= cut ? after[k] : before[k]) << "item " << k + 1 << ", cut at " << cut;
        }
    }
}

TEST(CalculationRecord, EmptyAndVeryShortFilesChangeNothing) {
    // Zero to three bytes: not even the material code is whole.
    for (const std::string& bytes : {std::string(), HexBytes("01"), HexBytes("01 00"), HexBytes("01 00 00")}) {
        const ReadOutcome read = ReadRecord(bytes);
        EXPECT_EQ(read.error, RecordReadError::EndOfFile) << bytes.size() << " bytes";
        // Nothing is replaced, not even the material code.
        EXPECT_EQ(read.sheet, OtherSheet());
        EXPECT_EQ(read.core, "old core");
    }
}

TEST(CalculationRecord, ErrorMessages) {
    EXPECT_EQ(RecordReadMessage(RecordReadError::EndOfFile), kEndOfFileMessage);
    EXPECT_EQ(RecordReadMessage(RecordReadError::Unknown), kUnknownMessage);
    // No error has an empty message.
    EXPECT_EQ(RecordReadMessage(RecordReadError::None), "");
}

// --- Length prefixes ---

struct PrefixCase {
    // count is the length the prefix encodes; bytes is the expected prefix as hex pairs.
    std::uint64_t count;
    const char* bytes;
};

// A one-byte prefix holds 0 to 254, since FF opens the longer forms. 255 is FF followed by a
// 16-bit count. The 16-bit values FFFE and FFFF mark a wide text and the four-byte form, so 65534
// and 65535 take FF FFFF plus 32 bits. 0xFFFFFFFF in turn needs the 64-bit form.
TEST(StringLength, WriterUsesTheShortestForm) {
    const PrefixCase cases[] = {
        {0, "00"},
        {254, "FE"},
        {255, "FF FF 00"},
        {65533, "FF FD FF"},
        {65534, "FF FF FF FE FF 00 00"},
        {65535, "FF FF FF FF FF 00 00"},
        {0xFFFFFFFE, "FF FF FF FE FF FF FF"},
        {0xFFFFFFFF, "FF FF FF FF FF FF FF FF FF FF FF 00 00 00 00"},
        {0x123456789A, "FF FF FF FF FF FF FF 9A 78 56 34 12 00 00 00"},
    };
    for (const PrefixCase& c : cases) {
        // Starts from "x" to show the writer appends the prefix after what the string holds.
        std::string out = "x";
        WriteStringLength(out, c.count);
        EXPECT_EQ(out, "x" + HexBytes(c.bytes)) << c.count;
    }
}

struct ReadPrefixCase {
    const char* bytes;
    RecordReadError error;
    std::uint64_t count;
    // 1 for a count of bytes and 2 for a count of 16-bit units; 0 where the read fails.
    int charSize;
};

// The reader also accepts forms longer than needed. A 64-bit count is taken only up to 7FFFFFFF;
// anything above, even 0x80000000, is Unknown rather than a cut file.
TEST(StringLength, ReaderTakesEveryForm) {
    using enum RecordReadError;
    const ReadPrefixCase cases[] = {
        {"00", None, 0, 1},
        {"FE", None, 254, 1},
        {"FF FF 00", None, 255, 1},
        {"FF 00 00", None, 0, 1},  // a long form of a short count is read too
        {"FF FD FF", None, 65533, 1},
        {"FF FF FF FE FF 00 00", None, 65534, 1},
        {"FF FF FF FE FF FF FF", None, 0xFFFFFFFE, 1},
        {"FF FF FF FF FF FF FF 02 00 00 00 00 00 00 00", None, 2, 1},
        {"FF FF FF FF FF FF FF FF FF FF 7F 00 00 00 00", None, 0x7FFFFFFF, 1},
        {"FF FF FF FF FF FF FF 00 00 00 80 00 00 00 00", Unknown, 0, 0},
        {"FF FF FF FF FF FF FF FF FF FF FF 00 00 00 00", Unknown, 0, 0},
        {"FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", Unknown, 0, 0},
        // Wide texts: the marker FF FEFF, then an ordinary prefix counting 16-bit units.
        {"FF FE FF 02", None, 2, 2},
        {"FF FE FF 00", None, 0, 2},
        {"FF FE FF FF 00 01", None, 256, 2},
        {"FF FE FF FF FE FF", None, 65534, 2},  // a second FFFE is a count, not another marker
        {"FF FE FF FF FF FF 00 00 01 00", None, 65536, 2},
        {"FF FE FF FF FF FF FF FF FF FF 03 00 00 00 00 00 00 00", None, 3, 2},
        // Cut prefixes.
        {"", EndOfFile, 0, 0},
        {"FF", EndOfFile, 0, 0},
        {"FF FF", EndOfFile, 0, 0},
        {"FF FF FF FF FF", EndOfFile, 0, 0},
        {"FF FF FF FF FF FF FF 01 00 00 00 00 00 00", EndOfFile, 0, 0},
        {"FF FE FF", EndOfFile, 0, 0},
        {"FF FE FF FF 01", EndOfFile, 0, 0},
    };
    for (const ReadPrefixCase& c : cases) {
        const std::string bytes = HexBytes(c.bytes);
        MemorySource source(bytes);
        StringLength length;
        EXPECT_EQ(ReadStringLength(source, length), c.error) << c.bytes;
        if (c.error == None) {
            EXPECT_EQ(length.count, c.count) << c.bytes;
            EXPECT_EQ(length.charSize, c.charSize) << c.bytes;
            // Nothing left over shows the reader consumed exactly the prefix bytes, no more and no
            // fewer.
            EXPECT_EQ(source.Remaining(), 0u) << c.bytes;
        }
    }
}

// Texts at the edges of the prefix forms, inside a whole record.
TEST(StringLength, TextsAtTheFormBoundariesRoundTrip) {
    // The counts on each side of the one-byte and 16-bit forms' upper limits.
    const PrefixCase cases[] = {{254, "FE"}, {255, "FF FF 00"}, {65533, "FF FD FF"},
                                {65534, "FF FF FF FE FF 00 00"}};
    for (const PrefixCase& c : cases) {
        DesignSheet sheet;
        sheet.InductanceUh = std::string(c.count, 'L');
        const std::string record = WriteCalculationRecord(sheet, "");
        const std::string prefix = HexBytes(c.bytes);
        EXPECT_EQ(record.substr(4, prefix.size()), prefix) << c.count;
        // The default first text takes 3 bytes (prefix 02 and two bytes), and this one takes
        // prefix plus count. For 255 that is 34 - 3 + 3 + 255 = 289 bytes.
        EXPECT_EQ(record.size(), kNewSheetRecord.size() - 3 + prefix.size() + c.count);
        const ReadOutcome read = ReadRecord(record);
        ASSERT_EQ(read.error, RecordReadError::None) << c.count;
        EXPECT_EQ(read.sheet.InductanceUh, sheet.InductanceUh);
        // The item after the long text reads right, so the reader used the prefix's length to find
        // where the body ends.
        EXPECT_EQ(read.sheet.PulseVoltage, "24");
    }
}

// --- Wide texts ---

// A record of the new sheet whose first text is replaced by `text`.
std::string RecordWithFirstText(const std::string& text) {
    // Bytes 0 to 3 are the code and 4 to 6 the default first text with its one-byte prefix. The
    // new text takes their place, and the second item follows at once.
    return kNewSheetRecord.substr(0, 4) + text + kNewSheetRecord.substr(7);
}

// Wide texts are 16-bit little-endian units, converted to Windows-1251. Anything without a byte
// there, including a lone or cut surrogate, becomes '?', and a surrogate pair gives a single '?'.
TEST(WideText, IsConvertedToWindows1251) {
    struct Case {
        const char* bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"FF FE FF 02 31 00 30 00", "10"},
        {"FF FE FF 00", ""},
        {"FF FE FF 04 3C 04 3A 04 13 04 3D 04", std::string("мкГн"_w1251)},
        {"FF FE FF 03 31 00 16 21 AC 20", std::string("1№€"_w1251)},
        {"FF FE FF 03 31 00 E9 00 32 00", "1?2"},        // é is not in Windows-1251
        {"FF FE FF 03 3D D8 00 DE 21 00", "?!"},         // one character beyond 16 bits, one "?"
        {"FF FE FF 02 00 DC 41 00", "?A"},               // a stray low surrogate
        {"FF FE FF 02 41 00 00 D8", "A?"},               // a high surrogate at the end
        {"FF FE FF 02 98 00 00 00", std::string("?\0", 2)},  // U+0098 has no byte; U+0000 is kept
    };
    for (const Case& c : cases) {
        const ReadOutcome read = ReadRecord(RecordWithFirstText(HexBytes(c.bytes)));
        ASSERT_EQ(read.error, RecordReadError::None) << c.bytes;
        EXPECT_EQ(read.sheet.InductanceUh, c.expected) << c.bytes;
        // The second item still reads "24", so the reader consumed two bytes per unit of the
        // count.
        EXPECT_EQ(read.sheet.PulseVoltage, "24") << c.bytes;
    }
}

TEST(WideText, LongWideTextWithThreeByteCount) {
    std::string text = HexBytes("FF FE FF FF 00 01");
    for (int i = 0; i < 256; ++i) text += HexBytes("4F 04");  // я
    const ReadOutcome read = ReadRecord(RecordWithFirstText(text));
    ASSERT_EQ(read.error, RecordReadError::None);
    // 256 units give 256 bytes: each unit maps to one Windows-1251 byte.
    EXPECT_EQ(read.sheet.InductanceUh, std::string(256, '\xFF'));
}

TEST(WideText, CutWideTextKeepsThePreviousValue) {
    // The text announces 2 units, 4 bytes, but only 11 bytes remain: 4 for the code, 3 for the
    // marker, 1 for the count, and 3 of the 4 body bytes.
    const ReadOutcome read = ReadRecord(RecordWithFirstText(HexBytes("FF FE FF 02 31 00 30")).substr(0, 11));
    EXPECT_EQ(read.error, RecordReadError::EndOfFile);
    // The code before the cut text was taken from the record, while the wide text keeps its old
    // value.
    EXPECT_EQ(read.sheet.MaterialCode, 1);
    EXPECT_EQ(read.sheet.InductanceUh, OtherSheet().InductanceUh);
}

// --- Counts larger than the file ---

// Serves a fixed byte string and records the largest piece it was asked for.
class RecordingSource final : public ByteSource {
public:
    // bytes_ is declared before inner_, so it is built before inner_ is made from it.
    explicit RecordingSource(std::string bytes) : bytes_(std::move(bytes)), inner_(bytes_) {}
    bool Read(void* dst, std::size_t n) override {
        // Keeps the largest n of any call, whether or not the read succeeds.
        largest = std::max(largest, n);
        return inner_.Read(dst, n);
    }
    std::uint64_t Remaining() const override { return inner_.Remaining(); }
    std::size_t largest = 0;

private:
    std::string bytes_;
    MemorySource inner_;
};

TEST(CountTooLarge, AHugeCountOnAShortFileIsEndOfFileWithoutReservingIt) {
    const char* prefixes[] = {
        "FF FF FF FE FF FF FF",                           // 4 294 967 294 bytes
        "FF FF FF FF FF FF FF FF FF FF 7F 00 00 00 00",   // 64-bit 7FFFFFFF
        "FF FE FF FF FF FF FE FF FF FF",                  // 4 294 967 294 wide units
    };
    for (const char* prefix : prefixes) {
        DesignSheet sheet = OtherSheet();
        std::string core;
        RecordingSource source(RecordWithFirstText(HexBytes(prefix) + "short"));
        EXPECT_EQ(ReadCalculationRecord(source, sheet, core), RecordReadError::EndOfFile) << prefix;
        // The reader never asked the source for more than 64 bytes in one call, so it did not try
        // to fetch the announced count in one piece.
        EXPECT_LE(source.largest, 64u) << prefix;
        // The code before the huge count was read; the first text kept its old value.
        EXPECT_EQ(sheet.MaterialCode, 1);
        EXPECT_EQ(sheet.InductanceUh, OtherSheet().InductanceUh);
    }
}

// A sparse file holds any count's worth of bytes without taking the room; a text longer than
// any design needs is taken for a cut file before memory is reserved for it.
TEST(CountTooLarge, ATextBeyondOneMebibyteIsEndOfFileEvenWhenTheFileHoldsIt) {
    struct Case {
        const char* prefix;
        std::size_t bytes;  // of the text that follows the prefix
        RecordReadError expected;
    };
    // The limit is 1 MiB of text bytes in the file, not of units. 0x80000 wide units are exactly 1
    // MiB and pass, while one unit more is 1 MiB + 2 bytes and is refused.
    const Case cases[] = {
        {"FF FF FF 00 00 10 00", 1 << 20, RecordReadError::None},            // exactly 1 MiB
        {"FF FF FF 01 00 10 00", (1 << 20) + 1, RecordReadError::EndOfFile},  // one byte more
        {"FF FE FF FF FF FF 00 00 08 00", 1 << 20, RecordReadError::None},    // 512 Ki wide units
        {"FF FE FF FF FF FF 01 00 08 00", (1 << 20) + 2, RecordReadError::EndOfFile},
    };
    for (const Case& c : cases) {
        DesignSheet sheet = OtherSheet();
        std::string core;
        RecordingSource source(RecordWithFirstText(HexBytes(c.prefix) + std::string(c.bytes, '1')));
        EXPECT_EQ(ReadCalculationRecord(source, sheet, core), c.expected) << c.prefix;
        // Only refused reads are checked for the size of the pieces they asked for.
        if (c.expected == RecordReadError::None) continue;
        EXPECT_LE(source.largest, 64u) << c.prefix;
        EXPECT_EQ(sheet.MaterialCode, 1);
        EXPECT_EQ(sheet.InductanceUh, OtherSheet().InductanceUh);
    }
}

TEST(CountTooLarge, ASixtyFourBitCountAbove7FFFFFFFIsAnUnknownError) {
    const ReadOutcome read =
        ReadRecord(RecordWithFirstText(HexBytes("FF FF FF FF FF FF FF 00 00 00 80 00 00 00 00") + "10"));
    // A 64-bit count above 7FFFFFFF is Unknown, not EndOfFile, even though the file is also short.
    EXPECT_EQ(read.error, RecordReadError::Unknown);
    EXPECT_EQ(read.sheet.MaterialCode, 1);
    EXPECT_EQ(read.sheet.InductanceUh, OtherSheet().InductanceUh);
    // Reading stops at the bad prefix: the first text and every later one keep their old values.
    EXPECT_EQ(read.sheet.PulseVoltage, OtherSheet().PulseVoltage);
}

TEST(CountTooLarge, ASixtyFourBitCountThatFitsIsRead) {
    const ReadOutcome read =
        ReadRecord(RecordWithFirstText(HexBytes("FF FF FF FF FF FF FF 02 00 00 00 00 00 00 00") + "33"));
    EXPECT_EQ(read.error, RecordReadError::None);
    EXPECT_EQ(read.sheet.InductanceUh, "33");
}

TEST(MemorySource, ReadsExactlyWhatIsLeft) {
    MemorySource source("abcde");
    char buffer[8] = {};
    EXPECT_EQ(source.Remaining(), 5u);
    EXPECT_TRUE(source.Read(buffer, 3));
    EXPECT_EQ(std::string(buffer, 3), "abc");
    EXPECT_EQ(source.Remaining(), 2u);
    // A read of more than is left fails and takes nothing: the two bytes are still there for the
    // next read.
    EXPECT_FALSE(source.Read(buffer, 3));
    // A zero-byte read succeeds.
    EXPECT_TRUE(source.Read(buffer, 0));
    EXPECT_TRUE(source.Read(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "de");
    EXPECT_EQ(source.Remaining(), 0u);
    EXPECT_FALSE(source.Read(buffer, 1));
}

}  // namespace
}  // namespace zelva

#pragma once

// The binary record of calculation files (*.sav) and of the settings file: the material code and
// ten texts of the sheet, with the length prefixes of the MFC archive.

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/design_sheet.h"

namespace zelva {

// Where a record is read from: an in-memory buffer or an open file. Knowing what is left lets
// the reader refuse a count larger than the rest of the file before reserving any memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads exactly n bytes into dst; false (and an unspecified dst) when fewer are left.
    virtual bool Read(void* dst, std::size_t n) = 0;
    virtual std::uint64_t Remaining() const = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    bool Read(void* dst, std::size_t n) override;
    std::uint64_t Remaining() const override { return bytes_.size() - pos_; }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

enum class RecordReadError { None, EndOfFile, Unknown };

// A text of a record is a few bytes long; one longer than this counts as the end of a cut file.
inline constexpr std::uint64_t kRecordTextLimit = 1024 * 1024;

// "An attempt was made to access an unnamed file past its end." and
// "An unknown error occurred while accessing an unnamed file."; empty for None.
std::string_view RecordReadMessage(RecordReadError error);

struct StringLength {
    std::uint64_t count = 0;
    int charSize = 1;  // 1 for an 8-bit text, 2 for a wide (UTF-16LE) text
};

void WriteStringLength(std::string& out, std::uint64_t n);
// On failure returns the error and leaves `length` unspecified.
RecordReadError ReadStringLength(ByteSource& in, StringLength& length);

// Items: MaterialCode, InductanceUh, PulseVoltage, OutputVoltage, OutputCurrent, FrequencyKhz,
// CurrentDensity, FillFactorLimit, WireDiameter, the core name, RingCount.
std::string WriteCalculationRecord(const DesignSheet& sheet, std::string_view coreName);

// Reads the eleven items in order; each goes into its field as soon as it has been read whole
// (the core name into `coreName`). At the first item that cannot be read whole it stops and
// returns the error; that item and the later ones keep their previous values. A text longer
// than kRecordTextLimit bytes is not read and gives EndOfFile.
RecordReadError ReadCalculationRecord(ByteSource& in, DesignSheet& sheet, std::string& coreName);

}  // namespace zelva

#include "files/calculation_record.h"

#include <array>
#include <cstring>
#include <new>

#include "calc/cp1251.h"

namespace zelva {

namespace {

// The ten texts of a record, in their order after the material code. The core name, the ninth,
// is not a sheet field: a null member stands for it.
constexpr std::array<std::string DesignSheet::*, 10> kRecordTexts = {
    &DesignSheet::InductanceUh,   &DesignSheet::PulseVoltage,    &DesignSheet::OutputVoltage,
    &DesignSheet::OutputCurrent,  &DesignSheet::FrequencyKhz,    &DesignSheet::CurrentDensity,
    &DesignSheet::FillFactorLimit, &DesignSheet::WireDiameter,   nullptr,
    &DesignSheet::RingCount};

template <typename T>
void PutLittleEndian(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

template <typename T>
bool GetLittleEndian(ByteSource& in, T& value) {
    unsigned char bytes[sizeof(T)];
    if (!in.Read(bytes, sizeof bytes)) return false;
    value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(bytes[i]) << (8 * i));
    return true;
}

// Windows-1251 bytes of the UTF-16 code units 0..FFFF; '?' for what the code page lacks.
const std::array<char, 0x10000>& Cp1251ByCodeUnit() {
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t{};
        t.fill('?');
        for (char32_t c = 0; c < 0x80; ++c) t[c] = static_cast<char>(c);
        for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
            if (kCp1251High[i] != 0) t[kCp1251High[i]] = static_cast<char>(0x80 + i);
        }
        return t;
    }();
    return table;
}

std::string WideToCp1251(const unsigned char* units, std::uint64_t count) {
    const auto& table = Cp1251ByCodeUnit();
    std::string out;
    out.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const unsigned unit = units[2 * i] | (units[2 * i + 1] << 8);
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        if (high && i + 1 < count) {
            const unsigned next = units[2 * i + 2] | (units[2 * i + 3] << 8);
            // A character beyond the 16-bit plane is one character that the code page lacks.
            if (next >= 0xDC00 && next < 0xE000) ++i;
        }
        out += table[unit];
    }
    return out;
}

RecordReadError ReadText(ByteSource& in, std::string& text) {
    StringLength length;
    if (const RecordReadError error = ReadStringLength(in, length); error != RecordReadError::None) {
        return error;
    }
    // Counts go up to 2^32 - 2 code units, so this product cannot overflow. A count that the
    // rest of the file cannot hold fails here, before any memory is taken for it; so does one
    // that no real design comes near, which a sparse file can hold without taking the room.
    const std::uint64_t size = length.count * static_cast<std::uint64_t>(length.charSize);
    if (size > kRecordTextLimit || size > in.Remaining()) return RecordReadError::EndOfFile;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.Read(bytes.data(), bytes.size())) return RecordReadError::EndOfFile;
    if (length.charSize == 2) {
        text = WideToCp1251(reinterpret_cast<const unsigned char*>(bytes.data()), length.count);
    } else {
        text = std::move(bytes);
    }
    return RecordReadError::None;
}

}  // namespace

bool MemorySource::Read(void* dst, std::size_t n) {
    if (n > bytes_.size() - pos_) return false;
    if (n > 0) std::memcpy(dst, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
}

std::string_view RecordReadMessage(RecordReadError error) {
    switch (error) {
        case RecordReadError::EndOfFile:
            return "An attempt was made to access an unnamed file past its end.";
        case RecordReadError::Unknown:
            return "An unknown error occurred while accessing an unnamed file.";
        case RecordReadError::None:
            break;
    }
    return {};
}

void WriteStringLength(std::string& out, std::uint64_t n) {
    // FF, FFFE and FFFF are escapes, never counts.
    if (n < 0xFF) {
        out += static_cast<char>(n);
        return;
    }
    out += '\xFF';
    if (n < 0xFFFE) {
        PutLittleEndian(out, static_cast<std::uint16_t>(n));
        return;
    }
    PutLittleEndian(out, std::uint16_t{0xFFFF});
    if (n < 0xFFFFFFFF) {
        PutLittleEndian(out, static_cast<std::uint32_t>(n));
        return;
    }
    PutLittleEndian(out, std::uint32_t{0xFFFFFFFF});
    PutLittleEndian(out, n);
}

RecordReadError ReadStringLength(ByteSource& in, StringLength& length) {
    constexpr RecordReadError eof = RecordReadError::EndOfFile;
    length.charSize = 1;
    std::uint8_t byte = 0;
    if (!GetLittleEndian(in, byte)) return eof;
    if (byte < 0xFF) {
        length.count = byte;
        return RecordReadError::None;
    }
    std::uint16_t word = 0;
    if (!GetLittleEndian(in, word)) return eof;
    if (word == 0xFFFE) {
        // The wide-text marker; an ordinary prefix follows, in which FFFE is a count again.
        length.charSize = 2;
        if (!GetLittleEndian(in, byte)) return eof;
        if (byte < 0xFF) {
            length.count = byte;
            return RecordReadError::None;
        }
        if (!GetLittleEndian(in, word)) return eof;
    }
    if (word < 0xFFFF) {
        length.count = word;
        return RecordReadError::None;
    }
    std::uint32_t dword = 0;
    if (!GetLittleEndian(in, dword)) return eof;
    if (dword < 0xFFFFFFFF) {
        length.count = dword;
        return RecordReadError::None;
    }
    std::uint64_t qword = 0;
    if (!GetLittleEndian(in, qword)) return eof;
    if (qword > 0x7FFFFFFF) return RecordReadError::Unknown;
    length.count = qword;
    return RecordReadError::None;
}

std::string WriteCalculationRecord(const DesignSheet& sheet, std::string_view coreName) {
    std::string out;
    PutLittleEndian(out, static_cast<std::uint32_t>(sheet.MaterialCode));
    for (const auto member : kRecordTexts) {
        const std::string_view text = member != nullptr ? std::string_view(sheet.*member) : coreName;
        WriteStringLength(out, text.size());
        out += text;
    }
    return out;
}

namespace {

RecordReadError ReadRecordItems(ByteSource& in, DesignSheet& sheet, std::string& coreName) {
    std::uint32_t code = 0;
    if (!GetLittleEndian(in, code)) return RecordReadError::EndOfFile;
    sheet.MaterialCode = static_cast<std::int32_t>(code);
    for (const auto member : kRecordTexts) {
        std::string text;
        if (const RecordReadError error = ReadText(in, text); error != RecordReadError::None) {
            return error;
        }
        (member != nullptr ? sheet.*member : coreName) = std::move(text);
    }
    return RecordReadError::None;
}

}  // namespace

RecordReadError ReadCalculationRecord(ByteSource& in, DesignSheet& sheet, std::string& coreName) {
    try {
        return ReadRecordItems(in, sheet, coreName);
    } catch (const std::bad_alloc&) {
        // The texts are small, but a reader must never end the program.
        return RecordReadError::Unknown;
    }
}

}  // namespace zelva

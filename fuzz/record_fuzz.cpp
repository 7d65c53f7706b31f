// Reads any bytes as a calculation record; what was read must write and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/design_sheet.h"
#include "files/calculation_record.h"

using namespace zelva;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DesignSheet sheet;
    std::string core;
    MemorySource source(bytes);
    const RecordReadError error = ReadCalculationRecord(source, sheet, core);
    if (RecordReadMessage(error).empty() != (error == RecordReadError::None)) std::abort();
    // No text longer than a real design needs is ever taken in.
    if (core.size() > kRecordTextLimit) std::abort();
    for (const SheetField& field : SheetFields()) {
        if ((sheet.*field.member).size() > kRecordTextLimit) std::abort();
    }

    // Whatever the reader stored, complete record or not, the writer must give back.
    const std::string written = WriteCalculationRecord(sheet, core);
    DesignSheet again;
    again.InductanceUh = "not read";
    std::string againCore = "not read";
    MemorySource writtenSource(written);
    if (ReadCalculationRecord(writtenSource, again, againCore) != RecordReadError::None) std::abort();
    if (writtenSource.Remaining() != 0 || !(again == sheet) || againCore != core) std::abort();

    // A whole record comes back no longer than it was read, since the writer takes the shortest
    // prefix and no wide texts; and as long only when it was stored that way, byte for byte.
    if (error == RecordReadError::None) {
        const std::uint64_t consumed = size - source.Remaining();
        if (written.size() > consumed) std::abort();
        if (written.size() == consumed && bytes.substr(0, written.size()) != written) std::abort();
    }
    return 0;
}

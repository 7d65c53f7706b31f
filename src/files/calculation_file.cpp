/*
 * ReadCalculationFile opens the file exclusively, takes its size from fstat and hands
 * ReadCalculationRecord a FileSource. The record reader pulls bytes through Read and weighs stated
 * text lengths against Remaining. A device error during reading then replaces whatever error the
 * record reader reported with Unknown. Writing goes through WriteFileSafely with the serialized
 * record, and BuildProposedFileName makes the name offered in the Save dialog.
 */
#include "files/calculation_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "calc/cp1251.h"
#include "files/exclusive_file.h"

namespace zelva {

namespace {

// Reads a record straight from an open file, a few kilobytes at a time.
class FileSource final : public ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : fd_(fd), left_(size) {}

    // Bytes come from the buffer, with a refill each time it is empty. A false return can leave
    // part of dst already filled.
    bool Read(void* dst, std::size_t n) override {
        auto* out = static_cast<char*>(dst);
        while (n > 0) {
            if (begin_ == end_ && !Refill()) return false;
            const std::size_t take = std::min(n, end_ - begin_);
            std::memcpy(out, buffer_ + begin_, take);
            begin_ += take;
            out += take;
            n -= take;
        }
        return true;
    }

    // What the file held when it was opened, less what has been taken from it.
    std::uint64_t Remaining() const override { return left_ + (end_ - begin_); }

    bool failed() const { return failed_; }

private:
    // left_ counts down from the size at open, so reading stops there: 10000 bytes arrive as 4096,
    // 4096 and 1808. A read interrupted by a signal is retried. A read of 0 bytes ends the data
    // without marking a failure; a negative one sets failed_.
    bool Refill() {
        begin_ = end_ = 0;
        if (left_ == 0) return false;
        const auto ask = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer_, left_));
        ssize_t got;
        do {
            got = ::read(fd_, buffer_, ask);
        } while (got < 0 && errno == EINTR);
        if (got < 0) failed_ = true;
        if (got <= 0) return false;
        end_ = static_cast<std::size_t>(got);
        left_ -= std::min<std::uint64_t>(left_, end_);
        return true;
    }

    int fd_;
    std::uint64_t left_;
    char buffer_[4096];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool failed_ = false;
};

}  // namespace

RecordFileRead ReadCalculationFile(const std::filesystem::path& file, DesignSheet& sheet,
                                   std::string& coreName) {
    RecordFileRead result;
    // An open or fstat failure leaves opened false.
    const UniqueFd fd = OpenForExclusiveRead(file);
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) return result;
    result.opened = true;
    FileSource source(fd.get(), static_cast<std::uint64_t>(st.st_size));
    result.error = ReadCalculationRecord(source, sheet, coreName);
    // A read that the device refused is no end of file.
    if (source.failed()) result.error = RecordReadError::Unknown;
    return result;
}

WriteResult WriteCalculationFile(const std::filesystem::path& file, const DesignSheet& sheet,
                                 std::string_view coreName) {
    return WriteFileSafely(file, WriteCalculationRecord(sheet, coreName));
}

std::string BuildProposedFileName(std::string_view coreName, const DesignSheet& sheet) {
    constexpr std::size_t kSaveDialogNameLimit = 253;  // its buffer, less the terminating zero
    std::string name(coreName);
    // A '/' in the name would make it a path.
    std::replace(name.begin(), name.end(), '/', 'x');
    name += ' ';
    name += sheet.InductanceUh;
    name += "мкГн, "_w1251;
    name += sheet.OutputVoltage;
    name += "В, "_w1251;
    name += sheet.OutputCurrent;
    name += "А"_w1251;
    // The cut counts bytes, so it can split a multi-byte character in the name.
    if (name.size() > kSaveDialogNameLimit) name.resize(kSaveDialogNameLimit);
    return name;
}

}  // namespace zelva

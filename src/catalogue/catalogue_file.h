#pragma once

// The catalogue file BaseRingCores.txt: reading it, and changing it as one step under a lock of
// the file, so that no change made meanwhile by another program or process is lost.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "calc/cp1251.h"
#include "files/safe_file.h"

namespace zelva {

inline constexpr std::string_view kCatalogueFileName = "BaseRingCores.txt";
inline constexpr std::size_t kCatalogueSizeLimit = 999'999;
// How long a reader or a change waits for a change of another process to finish.
inline constexpr std::chrono::milliseconds kCatalogueLockWait{5000};

// Shown (title "Внимание!") at start-up when the catalogue file cannot be opened.
inline constexpr std::string_view kCatalogueMissingMessage =
    "В папке с программой отсутствует файл базы данных сердечников!"_w1251;
// Shown (title "Внимание!") when a catalogue larger than kCatalogueSizeLimit has been loaded.
inline constexpr std::string_view kCatalogueTooLargeMessage =
    "Файл базы данных сердечников больше 999999 байт. Загружены только сердечники из первых "
    "999999 байт; добавление и удаление сердечников отключено, чтобы не потерять остальные."_w1251;
// Shown (title "Внимание!") when a catalogue holding a zero byte has been loaded.
inline constexpr std::string_view kCatalogueZeroByteMessage =
    "Файл базы данных сердечников содержит нулевой байт. Загружены только сердечники до него; "
    "добавление и удаление сердечников отключено, чтобы не потерять остальные."_w1251;

// Why a change of the catalogue was refused (title "Внимание!").
inline constexpr std::string_view kCatalogueEditLockedMessage =
    "Файл базы данных сердечников больше 999999 байт, поэтому добавление и удаление "
    "сердечников отключено."_w1251;
inline constexpr std::string_view kCatalogueZeroByteEditMessage =
    "Файл базы данных сердечников содержит нулевой байт, поэтому добавление и удаление "
    "сердечников отключено."_w1251;
inline constexpr std::string_view kCatalogueWouldBeTooLargeMessage =
    " С этим сердечником файл базы данных сердечников стал бы больше 999999 байт, поэтому "
    "сердечник не добавлен."_w1251;
inline constexpr std::string_view kCatalogueBusyMessage =
    "Файл базы данных сердечников сейчас изменяет другая программа. Попробуйте ещё раз "
    "через несколько секунд."_w1251;

// Shown (title "Внимание!") at start-up when another program has held the catalogue for longer
// than the wait.
inline constexpr std::string_view kCatalogueInUseMessage =
    "Файл базы данных сердечников занят другой программой. Закройте её и запустите программу "
    "снова; до тех пор список сердечников пуст."_w1251;
// Why a change of the catalogue was refused on a file system that keeps no file locks.
inline constexpr std::string_view kCatalogueNoLocksMessage =
    "Файл базы данных сердечников лежит на диске, который не поддерживает блокировку файлов, "
    "поэтому добавление и удаление сердечников отключено: другая программа могла бы изменить "
    "его одновременно, и сердечник бы потерялся."_w1251;

// The refusal for a catalogue whose last record's name has no closing "]": `cutName` is what
// follows its "[" on that line.
std::string CutRecordMessage(std::string_view cutName);

enum class CatalogueLoadStatus {
    Loaded,
    Missing,   // could not be opened (for writing too, when that was asked for)
    Busy,      // another program held it locked for longer than kCatalogueLockWait
    TooLarge,  // larger than kCatalogueSizeLimit: only whole records within the limit are held
    ZeroByte,  // holds a zero byte: only the text before it is held
};

struct CatalogueLoad {
    CatalogueLoadStatus status = CatalogueLoadStatus::Missing;
    // The file's bytes up to its first zero byte. For TooLarge, the part of the first
    // kCatalogueSizeLimit bytes that lies before the last "[" in them, so no record is cut.
    std::string text;
};

enum class CatalogueAccess {
    ReadWrite,  // the dialog's start-up: a catalogue that may not be rewritten counts as missing
    Read,       // commands that only read it
};

// Reads the catalogue, waiting up to kCatalogueLockWait while another process changes it or
// holds it (Busy after that). On a file system that keeps no locks it is read all the same.
CatalogueLoad LoadCatalogueFile(const std::filesystem::path& file,
                                CatalogueAccess access = CatalogueAccess::ReadWrite);

// Rewrites the catalogue file whole, safely (see WriteFileSafely), without any lock of its own.
WriteResult WriteCatalogueFile(const std::filesystem::path& file, std::string_view text);

enum class CatalogueEditStatus {
    Done,     // changed on disk, or nothing needed changing
    Refused,  // the text on disk does not allow it, or the change refused: `message`
    Busy,     // another process held the file locked longer than the wait: kCatalogueBusyMessage
    Failed,   // the file could not be opened or written: the file layer's `message`
};

struct CatalogueEditResult {
    CatalogueEditStatus status = CatalogueEditStatus::Failed;
    std::string message;  // Windows-1251
    // Done: the catalogue text now on disk (after a rewrite in place, a text that reads the same:
    // the file keeps the blanks of removed records, see InPlaceCatalogueText)
    std::string text;
    bool opened = false;  // the file could be opened for the change (and was locked)
    FileProblem problem = FileProblem::None;  // Failed: why (see FileProblemMessage)
};

// Changes the text in place; returns an empty text to go on, or the message of a refusal.
using CatalogueChange = std::function<std::string(std::string& text)>;

struct CatalogueEditOptions {
    bool createWhenMissing = false;  // a missing file is started empty
    std::chrono::milliseconds wait = kCatalogueLockWait;
    // Runs after the text has been read and before the change is written; for tests of races.
    std::function<void()> betweenReadAndWrite;
    // Called at each step of a rewrite in place (WriteOptions::atStep); for tests that stop a
    // change there.
    std::function<void(WriteStep)> atWriteStep;
};

// One change of the catalogue file: the file itself is locked (flock, waiting up to `wait` for
// another change or reader to finish; the path is opened again when a change that went first
// replaced the file; where the file system keeps no locks the change is Refused with
// kCatalogueNoLocksMessage, since nothing would keep another change out), its text read from the
// disk, checked (whole, no zero byte, no record cut before its "]"), changed, checked against the
// size limit and written back safely (WriteFileSafely with the lock's descriptor) before the lock
// goes. The change never works on an older copy of the text, so racing changes all keep their
// effect.
CatalogueEditResult EditCatalogueFile(const std::filesystem::path& file,
                                      const CatalogueChange& change,
                                      const CatalogueEditOptions& options = {});

}  // namespace zelva

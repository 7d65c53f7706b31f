/*
 * Turns the errno of a failed open or write into a FileProblem, and a FileProblem into a message
 * that names the file. ProblemOfOpenError handles the codes particular to opening and passes the
 * rest to ProblemOfWriteError, so a full disk met while creating still reads as DiskFull. Pattern
 * chooses the wording by language, FileProblemMessage puts the shown path into it, and
 * FullPathText makes that path.
 */
#include "files/file_messages.h"

#include <cerrno>
#include <system_error>

#include "calc/cp1251.h"

namespace zelva {

// The same errno can mean different things before and after the open. At open, EACCES and EPERM
// are the folder's refusal and EROFS counts as not found. Codes not listed fall through to the
// write mapping, e.g. ENOSPC gives DiskFull.
FileProblem ProblemOfOpenError(int err) {
    switch (err) {
        case 0:
            return FileProblem::None;
        case ENOENT:
        case ENOTDIR:
        case EROFS:
            return FileProblem::NotFound;
        case EWOULDBLOCK:
            return FileProblem::HeldByAnother;
        case EACCES:
        case EPERM:
            return FileProblem::FolderRefuses;
        case ENAMETOOLONG:
            return FileProblem::NameTooLong;
        case ELOOP:
            return FileProblem::LinkLoop;
        case EISDIR:
            return FileProblem::IsFolder;
        case EINVAL:
        case ENXIO:
        case ENODEV:
            return FileProblem::NotRegularFile;
        default:
            return ProblemOfWriteError(err);
    }
}

// Any code not listed here, EINTR included, becomes Unknown.
FileProblem ProblemOfWriteError(int err) {
    switch (err) {
        case 0:
            return FileProblem::None;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FileProblem::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileProblem::AccessDenied;
        case EIO:
            return FileProblem::HardwareError;
        default:
            return FileProblem::Unknown;
    }
}

namespace {

// None shares the not-found text. Only the six cases with a Russian pattern differ between the
// languages.
std::string_view Pattern(FileProblem problem, MessageLanguage language) {
    const bool window = language == MessageLanguage::Window;
    switch (problem) {
        case FileProblem::None:
        case FileProblem::NotFound:
            return "%1 was not found.";
        case FileProblem::HeldByAnother:
            return window
                       ? "Файл %1 занят другой программой. Закройте её и попробуйте ещё раз."_w1251
                       : "%1 is in use by another program.";
        case FileProblem::FolderRefuses:
            return window ? "В папке файла %1 нет права создавать файлы."_w1251
                          : "%1 cannot be created: the folder does not allow new files.";
        case FileProblem::NameTooLong:
            return window ? "Имя файла %1 слишком длинное."_w1251 : "The name %1 is too long.";
        case FileProblem::LinkLoop:
            return window ? "Символические ссылки %1 замыкаются в круг."_w1251
                          : "%1 is a loop of symbolic links.";
        case FileProblem::IsFolder:
            return window ? "%1 - это папка, а не файл."_w1251 : "%1 is a folder, not a file.";
        case FileProblem::NotRegularFile:
            return window ? "%1 - не обычный файл (канал или устройство)."_w1251
                          : "%1 is not a regular file (a pipe or a device).";
        case FileProblem::DiskFull:
            return "Disk full while accessing %1.";
        case FileProblem::AccessDenied:
            return "Access to %1 was denied.";
        case FileProblem::HardwareError:
            return "A hardware I/O error was reported while accessing %1.";
        case FileProblem::Unknown:
            break;
    }
    return "An unknown error occurred while accessing %1.";
}

}  // namespace

std::string FileProblemMessage(FileProblem problem, std::string_view shownPath,
                               MessageLanguage language) {
    std::string out(Pattern(problem, language));
    // Only the first "%1" is replaced. Every pattern must hold one, since a failed find gives npos
    // and replace would throw.
    out.replace(out.find("%1"), 2, shownPath);
    return out;
}

std::string FullPathText(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(file, ec);
    // When the absolute path cannot be made, for instance when the current folder cannot be found,
    // the name is shown as given.
    if (ec) full = file;
    // Normalizing drops "." and ".." parts, e.g. "/data/./calc/../x.sav" becomes "/data/x.sav".
    return Utf8ToCp1251(full.lexically_normal().string());
}

// Uses the default FileLayer language, as UnknownErrorMessage below does.
std::string NotFoundMessage(const std::filesystem::path& file) {
    return FileProblemMessage(FileProblem::NotFound, FullPathText(file));
}

std::string UnknownErrorMessage(const std::filesystem::path& file) {
    return FileProblemMessage(FileProblem::Unknown, FullPathText(file));
}

}  // namespace zelva

#include "catalogue/catalogue_edit.h"

#include <algorithm>
#include <vector>

#include "catalogue/catalogue_text.h"

namespace zelva {

std::string BuildCoreRecord(std::string_view name, const DesignSheet& sheet) {
    std::string record;
    record.reserve(name.size() + sheet.CoreArea.size() + sheet.WindowArea.size() +
                   sheet.PathLength.size() + sheet.CoreVolume.size() + 32);
    record.append("[").append(name).append("]\r\n");
    record.append("Ae = ").append(sheet.CoreArea).append("\r\n");
    record.append("An = ").append(sheet.WindowArea).append("\r\n");
    record.append("le = ").append(sheet.PathLength).append("\r\n");
    record.append("Ve = ").append(sheet.CoreVolume).append("\r\n");
    record.append("\r\n");
    return record;
}

std::string AppendMaterialSuffixes(std::string name, std::string_view materialText) {
    for (const std::string_view suffix : {"-26", "-52", "-8"}) {
        if (materialText.find(suffix) != std::string_view::npos) name.append(suffix);
    }
    return name;
}

bool CoreNameHasBrackets(std::string_view name) {
    return name.find_first_of("[]") != std::string_view::npos;
}

bool CoreNameHasControlCharacters(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code < 32 || code == 127;
    });
}

bool CoreNameIsBlank(std::string_view name) {
    return !name.empty() && name.find_first_not_of(" \xA0") == std::string_view::npos;
}

bool CatalogueHasCoreName(std::string_view text, std::string_view name) {
    const std::vector<CoreRecordSpan> records = ScanCoreRecords(text);
    return std::any_of(records.begin(), records.end(), [&](const CoreRecordSpan& record) {
        return record.close != std::string_view::npos && record.name(text) == name;
    });
}

std::string ShownCoreName(std::string_view name) {
    if (name.size() <= kMostNameShown) return std::string(name);
    return std::string(name.substr(0, kMostNameShown)) + "...";
}

std::string DuplicateNameMessage(std::string_view name) {
    return std::string(" Сердечник \""_w1251) + ShownCoreName(name) +
           std::string("\" уже есть в базе. Выберите другое название."_w1251);
}

std::string AppendCoreRecord(std::string& text, std::string_view name, std::string_view record) {
    if (CatalogueHasCoreName(text, name)) return DuplicateNameMessage(name);
    text.append(record);
    return {};
}

bool RemoveCoreRecord(std::string& text, std::string_view name) {
    for (const CoreRecordSpan& record : ScanCoreRecords(text)) {
        // A "[" left open at the end of the text lists an empty name but is no record.
        if (record.close == std::string::npos || record.name(text) != name) continue;
        text.erase(record.open, record.end - record.open);
        return true;
    }
    return false;
}

namespace {

bool EndsWithLineBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// `old` with `added` after it, the record starting on a page of its own when it would cross a
// page boundary; `added` alone when it cannot be helped.
std::string AppendOnOnePage(std::string_view old, std::string_view added, std::size_t pageSize,
                            std::size_t sizeLimit) {
    std::string text(old);
    const std::size_t inPage = old.size() % pageSize;
    // After a line break a line of blanks reads as nothing; elsewhere it would lengthen a line.
    if (inPage + added.size() > pageSize && added.size() <= pageSize && EndsWithLineBreak(old)) {
        std::size_t fill = pageSize - inPage;
        if (fill < 3) fill += pageSize;  // room for a blank and the line break
        if (old.size() + fill + added.size() <= sizeLimit)
            text.append(fill - 2, ' ').append("\r\n");
    }
    text.append(added);
    return text;
}

// `old` with the record turned into blanks, all but its line breaks (of a CR LF the LF stays,
// so that an empty line becomes a line of blanks too). Where one of its lines runs over a
// page boundary, a "." stays at the end of the line's first part: written with that page, it
// keeps the rest of the line, on the next page, from beginning a line of its own, which might
// begin a record (a "[" after blanks) or a label of the record before, before that page is
// written too. A line holding "." and blanks only is read as nothing.
std::string BlankRecord(std::string_view old, const CoreRecordSpan& record, std::size_t pageSize) {
    std::string text(old);
    for (std::size_t i = record.open; i < record.end; ++i) {
        const bool lineBreak = text[i] == '\n' || (text[i] == '\r' && old.substr(i, 2) != "\r\n");
        if (!lineBreak) text[i] = ' ';
    }
    for (std::size_t boundary = (record.open / pageSize + 1) * pageSize; boundary < record.end;
         boundary += pageSize) {
        if (old[boundary - 1] == '\r' || old[boundary - 1] == '\n') continue;
        std::size_t rest = boundary;
        while (rest < record.end && (old[rest] == ' ' || old[rest] == '\t')) ++rest;
        if (rest < record.end && old[rest] != '\r' && old[rest] != '\n') text[boundary - 1] = '.';
    }
    return text;
}

}  // namespace

std::string InPlaceCatalogueText(std::string_view old, std::string_view now, std::size_t pageSize,
                                 std::size_t sizeLimit) {
    if (now.size() > old.size() && now.starts_with(old)) {
        return AppendOnOnePage(old, now.substr(old.size()), pageSize, sizeLimit);
    }
    if (now.size() < old.size()) {
        // `now` is `old` without the bytes from p on, for every p between the two texts' common
        // head and the start of their common tail; one of these stretches is to be a record.
        const std::size_t removed = old.size() - now.size();
        const std::size_t head = static_cast<std::size_t>(
            std::mismatch(now.begin(), now.end(), old.begin()).first - now.begin());
        const std::size_t tail = static_cast<std::size_t>(
            std::mismatch(now.rbegin(), now.rend(), old.rbegin()).first - now.rbegin());
        const std::size_t lowest = now.size() - tail;
        for (const CoreRecordSpan& record : ScanCoreRecords(old)) {
            if (record.open > head) break;
            if (record.open < lowest || record.end - record.open != removed) continue;
            return BlankRecord(old, record, pageSize);
        }
    }
    return std::string(now);
}

}  // namespace zelva

#pragma once

// Adding a core record to the catalogue text and removing one from it.

#include <string>
#include <string_view>

#include "calc/cp1251.h"
#include "calc/design_sheet.h"

namespace zelva {

// Messages of adding and deleting cores (title "Внимание!").
inline constexpr std::string_view kEmptyCoreNameMessage =
    " Вы забыли перед добавлением ввести название сердечника"_w1251;
inline constexpr std::string_view kMissingDimensionsMessage =
    " Вы забыли перед добавлением ввести все размеры"_w1251;
inline constexpr std::string_view kBracketNameMessage =
    " Название сердечника не может содержать квадратные скобки [ ]"_w1251;
inline constexpr std::string_view kControlCharacterNameMessage =
    " Название сердечника не может содержать управляющие символы (перевод строки, табуляцию "
    "и т. п.)"_w1251;

// The refusal of a name that the catalogue holds already.
std::string DuplicateNameMessage(std::string_view name);

// A name as a message quotes it: its first kMostNameShown characters, and "..." when it is
// longer.
inline constexpr std::size_t kMostNameShown = 100;
std::string ShownCoreName(std::string_view name);

// The six-line record: "[name]", "Ae = ..", "An = ..", "le = ..", "Ve = .." and an empty line,
// each ended by CR LF, with the four core data texts of the sheet exactly as they stand.
std::string BuildCoreRecord(std::string_view name, const DesignSheet& sheet);

// The name with "-26", "-52" and "-8" appended, each when the material text contains it, in
// this order.
std::string AppendMaterialSuffixes(std::string name, std::string_view materialText);

// A core name holding "[" or "]" would break the record structure and is refused.
bool CoreNameHasBrackets(std::string_view name);

// A core name holding a character below code 32 (a line break, a tab, an escape) or DEL (127)
// would break the record structure or reach a terminal as a command, and is refused.
bool CoreNameHasControlCharacters(std::string_view name);

// A core name of blanks only (spaces, no-break spaces) names nothing and is refused as an empty
// one.
bool CoreNameIsBlank(std::string_view name);

// True when one of the text's records has exactly this name (letter case mattering).
bool CatalogueHasCoreName(std::string_view text, std::string_view name);

// Appends the record of `name` unless the text has a record of that name already, which is
// refused with DuplicateNameMessage.
std::string AppendCoreRecord(std::string& text, std::string_view name, std::string_view record);

// Removes the first record whose name equals `name` (see CoreRecordSpan): from its "[" up to the
// next record's "[", or to the end of the text. The name standing anywhere else (inside another
// record's name, values or notes, or in brackets within a line) is never cut into. False when no
// record has that name.
bool RemoveCoreRecord(std::string& text, std::string_view name);

// The text that a rewrite in place of the catalogue file (one page of `pageSize` bytes at a time,
// in file order; see PageWrites) writes over `old` for the change that made `now` of it. It reads
// as `now`, and a rewrite stopped between any two pages leaves a text that reads as `old` or as
// `now`:
// - a record removed is turned into blanks where it stands (every byte but its line breaks a
//   space, of a CR LF only the LF kept, and a "." at the end of a page where a line of the
//   record runs on to the next), so that nothing after it moves. The page of its "[" is written
//   first: from then on the record is gone, and its lines on later pages belong to the record
//   before it, whose own lines come first (or to no record, when it was the first one);
// - a record appended that would cross a page boundary starts on the next page instead, after a
//   line of blanks that fills the old text's last page (and is written first), so that the
//   record arrives with one write. A record longer than a page cannot arrive whole and is
//   appended as it is, as is one whose blanks would take the text over `sizeLimit`.
// Any other change is written as `now`.
// What a removal cannot keep apart: when the record before the removed one lacks a label that
// a line of the removed record starting on a later page carries, a run stopped between the
// pages leaves that line read as the label of the record before.
std::string InPlaceCatalogueText(std::string_view old, std::string_view now, std::size_t pageSize,
                                 std::size_t sizeLimit);

}  // namespace zelva

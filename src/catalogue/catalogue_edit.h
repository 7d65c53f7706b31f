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
// A catalogue loaded only in part (CatalogueLoadStatus::TooLarge) is never rewritten.
inline constexpr std::string_view kCatalogueEditLockedMessage =
    "Файл базы данных сердечников больше 999999 байт, поэтому добавление и удаление "
    "сердечников отключено."_w1251;

// The six-line record: "[name]", "Ae = ..", "An = ..", "le = ..", "Ve = .." and an empty line,
// each ended by CR LF, with the four core data texts of the sheet exactly as they stand.
std::string BuildCoreRecord(std::string_view name, const DesignSheet& sheet);

// The name with "-26", "-52" and "-8" appended, each when the material text contains it, in
// this order.
std::string AppendMaterialSuffixes(std::string name, std::string_view materialText);

// A core name holding "[" or "]" would break the record structure and is refused.
bool CoreNameHasBrackets(std::string_view name);

// Removes the record whose bracketed name equals `name` (the first such record): from its "["
// up to the next "[" after its closing "]", or to the end of the text. An earlier occurrence of
// the name inside another record is never cut into. False when no record has that name.
bool RemoveCoreRecord(std::string& text, std::string_view name);

}  // namespace zelva

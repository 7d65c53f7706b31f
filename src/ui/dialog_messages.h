#pragma once

// The main dialog's own message texts (Windows-1251).

#include <string_view>

#include "calc/cp1251.h"

namespace zelva {

// Title of every message box of the program's own.
inline constexpr std::string_view kAttentionTitle = "Внимание!"_w1251;

// Asked before a core is added; Cancel stops the add.
inline constexpr std::string_view kAddCoreQuestion =
    " А не забыли ли Вы перед добавлением выбрать материал?\n"
    "Если забыли, нажмите \"Отмена\""_w1251;

// Asked before a core is deleted; Cancel stops the delete.
inline constexpr std::string_view kDeleteCoreQuestion =
    "Вы уверены в удалении этого сердечника из базы?"_w1251;

// The file dialogs of saving and loading a calculation.
inline constexpr std::string_view kSaveDialogTitle = "Сохранить как . . ."_w1251;
inline constexpr std::string_view kOpenDialogTitle = "Открыть файл сохранённого расчета"_w1251;
inline constexpr std::string_view kCalculationFilterText = "Файлы расчёта дросселя *.sav"_w1251;
inline constexpr std::string_view kCalculationPattern = "*.sav";
inline constexpr std::string_view kAllFilesPattern = "*.*";
inline constexpr std::string_view kCalculationExtension = "sav";

}  // namespace zelva

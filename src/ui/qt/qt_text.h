#pragma once

// Texts inside the program are Windows-1251 bytes; Qt wants Unicode. These convert where the two
// meet, and nowhere else.

#include <QString>
#include <string>
#include <string_view>

#include "calc/cp1251.h"

namespace zelva {

inline QString ToQt(std::string_view cp1251) {
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

inline std::string FromQt(const QString& text) {
    return Utf8ToCp1251(text.toStdString());
}

}  // namespace zelva

#pragma once

// Texts inside the program are Windows-1251 bytes; Qt wants Unicode. These convert where the two
// meet, and nowhere else.

#include <QString>
#include <string>
#include <string_view>

#include "calc/cp1251.h"

namespace zelva {

// Straight from the code page to UTF-16: the core list converts thousands of names at once.
inline QString ToQt(std::string_view cp1251) {
    QString text(static_cast<qsizetype>(cp1251.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : cp1251) *out++ = QChar(static_cast<char16_t>(CodePointFromCp1251(byte)));
    return text;
}

inline std::string FromQt(const QString& text) {
    return Utf8ToCp1251(text.toStdString());
}

}  // namespace zelva

#pragma once

// Qt's own texts in Russian: the standard buttons, the file dialogs and the edit boxes' context
// menus come from Qt's translation "qtbase_ru" (Debian's qt6-translations-l10n).

#include <QString>

namespace zelva {

inline constexpr char kQtTranslationName[] = "qtbase_ru";

// The folder that Qt was built to find its translations in.
QString QtTranslationsFolder();

// Loads "qtbase_ru" from `folder` and installs it in the running application, under the object
// name kQtTranslationName. False, with nothing installed, when the file is not there.
bool InstallQtTranslation(const QString& folder = QtTranslationsFolder());

}  // namespace zelva

/*
 * Finds the folder Qt was built with and installs the qtbase_ru translator in the running
 * application, which parents it and so keeps it alive.
 */
#include "ui/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace zelva {

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool InstallQtTranslation(const QString& folder) {
    auto* translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(QString::fromLatin1(kQtTranslationName));
    if (!translator->load(QString::fromLatin1(kQtTranslationName), folder) ||
        !QCoreApplication::installTranslator(translator)) {
        // A translator that fails to load or install is deleted at once, so nothing is left
        // behind.
        delete translator;
        return false;
    }
    return true;
}

}  // namespace zelva

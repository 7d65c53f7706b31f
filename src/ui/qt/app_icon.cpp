#include "ui/qt/app_icon.h"

#include <QString>

inline void InitZelvaResources() { Q_INIT_RESOURCE(zelva); }

namespace zelva {

QIcon AppIcon() {
    // The resources live in a static library: make sure they are registered.
    static const bool registered = (InitZelvaResources(), true);
    (void)registered;
    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addFile(QStringLiteral(":/zelva/zelva-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

}  // namespace zelva

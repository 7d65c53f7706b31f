#pragma once

// The application icon: a ring core with its winding, drawn at 16, 32 and 48 pixels.

#include <QIcon>

namespace zelva {

// The platform's standard icon size, at which the About box shows the icon.
inline constexpr int kStandardIconSize = 32;

QIcon AppIcon();

}  // namespace zelva

// Key codes between Qt and the class library. For the platform layers and
// the test support only.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

#include "platform/vcl/controls.h"

namespace vcl {

// The virtual key of a Qt key (0 when it has none). Shift+Tab arrives as
// Qt::Key_Backtab and is VK_TAB.
uint16_t VKFromQtKey(int key);
// The Qt key of a virtual key (letters 'A'..'Z' and digits are their own
// codes). VK_TAB with ssShift gives Qt::Key_Backtab.
int QtKeyFromVK(uint16_t vk, TShiftState shift);
TShiftState ShiftFromQt(Qt::KeyboardModifiers m);
Qt::KeyboardModifiers QtModifiersFromShift(TShiftState s);
// The text a key press carries on the platform ("a", "\r", "\x1b", ...).
QString KeyText(uint16_t vk, TShiftState shift);

}  // namespace vcl

/*
 * Translates key codes between Qt and the library's virtual keys, and converts modifier sets and
 * the text of a key press. One table serves both directions and is searched front to back;
 * letters, digits and F1 to F12 are computed after the search finds nothing. Nothing is kept
 * between calls.
 */
#include "platform/vcl/keys.h"

namespace vcl {

namespace {
struct KeyPair {
  int qt;
  uint16_t vk;
};
// Order matters for the reverse search: VK_RETURN is listed twice and turns back into
// Qt::Key_Return because that entry comes first.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
};
}  // namespace

uint16_t VKFromQtKey(int key) {
  for (const KeyPair& k : kKeys)
    if (k.qt == key) return k.vk;
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<uint16_t>(key);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<uint16_t>(VK_F1 + (key - Qt::Key_F1));
  return 0;
}

int QtKeyFromVK(uint16_t vk, TShiftState shift) {
  // Decided before the table search, which would stop at Key_Tab and never give Key_Backtab.
  if (vk == VK_TAB) return (shift & ssShift) ? Qt::Key_Backtab : Qt::Key_Tab;
  for (const KeyPair& k : kKeys)
    if (k.vk == vk) return k.qt;
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  return Qt::Key_unknown;
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers m) {
  TShiftState s = 0;
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  return s;
}

Qt::KeyboardModifiers QtModifiersFromShift(TShiftState s) {
  Qt::KeyboardModifiers m;
  if (s & ssShift) m |= Qt::ShiftModifier;
  if (s & ssAlt) m |= Qt::AltModifier;
  if (s & ssCtrl) m |= Qt::ControlModifier;
  return m;
}

QString KeyText(uint16_t vk, TShiftState shift) {
  // Ctrl or Alt suppresses the text, even for keys such as Tab that have some below.
  if (shift & (ssCtrl | ssAlt)) return QString();
  switch (vk) {
    case VK_BACK: return QStringLiteral("\b");
    case VK_TAB: return QStringLiteral("\t");
    case VK_RETURN: return QStringLiteral("\r");
    case VK_ESCAPE: return QString(QChar(27));
    case VK_SPACE: return QStringLiteral(" ");
    default: break;
  }
  // Without Shift, 'C' gives 'C' - 'A' + 'a' = 'c'. Digits ignore Shift.
  if (vk >= 'A' && vk <= 'Z') return QString(QChar((shift & ssShift) ? vk : vk - 'A' + 'a'));
  if (vk >= '0' && vk <= '9') return QString(QChar(vk));
  return QString();
}

}  // namespace vcl

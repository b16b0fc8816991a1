// Conversions between the class library's values and Qt's. For the
// platform layers only; the program never includes this.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <string>

#include "platform/vcl/controls.h"

namespace vcl {

// Resolves system colours to the classic Windows palette.
QColor ToQColor(TColor c);
TColor FromQColor(const QColor& c);
// Font names of the original platform map to installed, metric-compatible
// faces ("Arial" -> Liberation Sans and so on); Height < 0 is pixels.
QFont ToQFont(const TFont& f);
inline QRect ToQRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
inline TRect FromQRect(const QRect& r) { return TRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toStdString(); }

// Installs the font substitutions (called once by the application).
void InstallFontSubstitutions();

}  // namespace vcl

// UTF-8 texts of ui/ to and from Qt's strings.
#pragma once

#include <QString>
#include <string>

namespace trevallo::ui::qt {

inline QString ToQt(const std::string &text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString &text) { return text.toUtf8().toStdString(); }

} // namespace trevallo::ui::qt

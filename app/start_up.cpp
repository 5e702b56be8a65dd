/*
 * Finds the executable's path through the /proc/self/exe link and derives a title from its file
 * name.
 */
#include "app/start_up.h"

#include <QByteArray>
#include <QFile>
#include <filesystem>
#include <system_error>

namespace quarnel {

QString ExecutablePath() {
  std::error_code error;
  // Any failure to read the link yields an empty path rather than an exception.
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? QString() : QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString TitleFromExecutablePath(const QString& path) {
  const QString name = path.section(u'/', -1).section(u'.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

}  // namespace quarnel

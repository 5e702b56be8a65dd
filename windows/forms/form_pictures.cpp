/*
 * Decodes a resource picture with only the given format's reader; a failed read gives a null
 * pixmap.
 */
#include "windows/forms/form_pictures.h"

#include <QImageReader>

namespace quarnel {

QPixmap FormPicture(const QString& resource, const char* format) {
  QImageReader reader(resource, format);
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

}  // namespace quarnel

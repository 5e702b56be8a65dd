// The forms' pictures, read from the program's resources.
#pragma once

#include <QPixmap>
#include <QString>

namespace quarnel {

// The picture at `resource`, read as `format` ("png", "bmp") and nothing
// else. Qt would otherwise load every image plugin it finds to ask each
// whether it knows the file, which at start-up costs more than the pictures.
QPixmap FormPicture(const QString& resource, const char* format);

}  // namespace quarnel

#pragma once
// File names as the system holds them: any byte string but NUL. A name that is not UTF-8
// keeps its bytes through a QString: each byte that is no part of a UTF-8 character
// becomes a lone surrogate U+DC80..U+DCFF, and turns back into that byte on the way to
// the system. Command lines are read this way, and every file the programs open or save
// is named this way, so a file called by bytes of another encoding is found under its own
// name.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace knet7 {

QString DecodeNativePath(QByteArrayView bytes);
QByteArray EncodeNativePath(const QString& path);

} // namespace knet7

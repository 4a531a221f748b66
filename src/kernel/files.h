#pragma once
// Probing and opening the files the program reads (texts, presets, pictures)
// without ever waiting on a FIFO or opening a device.

#include <QString>

class QFile;

namespace lumorra {

// True for an existing regular file (or a link to one) that can be opened for
// reading; never creates or changes anything.
bool FileReadable(const QString& name);
// Opens name into file for reading when it is an existing regular file (or
// a link to one), and never waits on a FIFO or opens a device, even when
// the name changes hands meanwhile; false otherwise, with the reason.
bool OpenRegularFile(QFile& file, const QString& name, QString* reason = nullptr);

} // namespace lumorra

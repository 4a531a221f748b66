#pragma once
// What the animation writers share: their error messages and the checks on
// each frame. Internal to src/export.

#include <QImage>
#include <QSize>
#include <QString>

namespace lumorra {

// "cannot write <path>: <reason>", as a WriteError.
[[noreturn]] void RaiseWriteError(const QString& path, const QString& reason);

// The frame as Format_RGB32, checked against the writer's size and a duration
// >= 0 (raises Error otherwise). Other formats are converted.
QImage CheckedFrame(const QImage& frame, QSize size, int durationMs, const QString& path);

} // namespace lumorra

#pragma once
// The files an export writes beside (or instead of) an animation: numbered
// frame pictures and the light-ray table. Every file goes through a temporary
// file beside it, so a path holds either the complete file or what it held before.

#include "export/errors.h"
#include "export/workqueue.h"
#include "simulation/simulation.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

namespace lumorra {

// The light-ray table of the prepared scene as CSV: a header, then one line
// per point of every row.
QString RayTableCsv(const PreparedRun& run);

// Writes data to path through a temporary file in the same folder, so that
// path either holds the complete file or is left untouched. Raises WriteError.
void WriteFileAtomically(const QString& path, const QByteArray& data);
// Encodes image as "png" or "bmp" and writes it the same way.
void SaveImage(const QImage& image, const QString& path, const QString& format);
// SaveImage for a frame: a PNG is written with a colour table when the frame
// has no more than 256 colours (the pixels stay the same).
void SaveFrame(const QImage& image, const QString& path, const QString& format);

// "frame-0001.png": four digits at least, more when needed.
QString FrameFileName(std::int64_t number, const QString& format);

// Writes numbered frames into a folder, compressed on a worker thread while
// the next frame is drawn: a 1920x1080 PNG takes several times as long to
// compress as to draw. Files are written one after the other, in the order
// the frames came, each complete or not at all. The first failure stops the
// work and is raised by the next Add or by Finish. Destroyed without Finish,
// it drops the frames still waiting and finishes the one in hand.
class FrameFileWriter {
public:
    FrameFileWriter(const QString& folder, const QString& format);

    // Frame number (counted from 1) of the run. The frame is read here, on the
    // caller's thread, so its image may be drawn into again at once.
    void Add(const QImage& frame, std::int64_t number);
    // Waits until every frame is written; raises the first WriteError.
    void Finish();

    // The path of the last frame handed over.
    const QString& LastPath() const { return last_; }
    std::int64_t Count() const { return count_; }

private:
    struct Item {
        QImage picture;   // indexed, or a copy of the frame
        QString path;
    };

    QString folder_;
    QString format_;
    QString last_;
    std::int64_t count_ = 0;
    WorkQueue<Item> queue_;   // last: its worker goes first
};

} // namespace lumorra

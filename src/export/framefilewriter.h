#pragma once
// Numbered frame files of a run, written on a worker thread.

#include "export/workqueue.h"

#include <QImage>
#include <QString>

#include <cstdint>

namespace lumorra {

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

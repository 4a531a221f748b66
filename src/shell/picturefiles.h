#pragma once
// Which file "Grafik speichern" writes and "Grafik laden" reads. Each gets
// the proposed name and returns the chosen one, or empty when cancelled. The
// window asks its file dialogs (PictureFileDialogs); a test answers itself.

#include <QString>

namespace lumorra {

class PictureFiles {
public:
    virtual ~PictureFiles() = default;
    virtual QString SaveFile(const QString& proposal) = 0;
    virtual QString LoadFile(const QString& proposal) = 0;
};

} // namespace lumorra

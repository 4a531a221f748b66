#pragma once
// The file dialogs of "Grafik speichern" and "Grafik laden": BMP first, a
// PNG beside it when saving; both kinds when loading, told apart by content.
// Their texts are in the kernel's language at the time they open.

#include "shell/picturefiles.h"

class QWidget;

namespace lumorra {

class Kernel;

class PictureFileDialogs : public PictureFiles {
public:
    // parent: the window the dialogs stand over.
    PictureFileDialogs(const Kernel& kernel, QWidget* parent);

    QString SaveFile(const QString& proposal) override;
    QString LoadFile(const QString& proposal) override;

private:
    QString Chosen(const QString& proposal, bool save) const;

    const Kernel& k_;
    QWidget* parent_;
};

} // namespace lumorra

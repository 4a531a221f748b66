/*
 * Both public calls end in one function that builds a modal file dialog, differing only in mode,
 * title, filters and suffix. The dialog lives on the stack for one question, and the caller gets a
 * path, or an empty string if the user cancels. The language is read anew at each call.
 */
#include "shell/picturefiledialogs.h"

#include "kernel/kernel.h"
#include "kernel/language.h"
#include "shell/titlewidth.h"

#include <QFileDialog>

namespace lumorra {

PictureFileDialogs::PictureFileDialogs(const Kernel& kernel, QWidget* parent) : k_(kernel), parent_(parent) {}

QString PictureFileDialogs::SaveFile(const QString& proposal)
{
    return Chosen(proposal, true);
}

QString PictureFileDialogs::LoadFile(const QString& proposal)
{
    return Chosen(proposal, false);
}

QString PictureFileDialogs::Chosen(const QString& proposal, bool save) const
{
    const Language language = k_.Language();
    QFileDialog dialog(parent_);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; loading accepts only one that does.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    SetWholeTitle(dialog, save ? Say(language, "Grafik speichern", "Save picture")
                               : Say(language, "Grafik laden", "Load picture"));
    // Qt appends this only to a name typed without a suffix: "wave" becomes "wave.BMP", while
    // "wave.png" stays as it is.
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    const QString bitmaps = Say(language, "Bitmap-Dateien (*.BMP *.bmp)", "Bitmap files (*.BMP *.bmp)");
    if (save) {
        // A lossless PNG with a colour table beside the BMP, which stays the first choice.
        const QString pngs = Say(language, "PNG-Bilder (*.png *.PNG)", "PNG pictures (*.png *.PNG)");
        dialog.setNameFilters({bitmaps, pngs});
        // The suffix has to follow the filter, or "wave" saved under the PNG filter would become
        // "wave.BMP". The comparison uses the whole filter text, so pngs must be the very string
        // given to setNameFilters.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, pngs](const QString& filter) {
            dialog.setDefaultSuffix(filter == pngs ? QStringLiteral("png") : QStringLiteral("BMP"));
        });
    } else {
        // Both kinds "Grafik speichern" writes; the content, not the name, says how a file is read.
        const QString pictures = Say(language, "Bilder (*.BMP *.bmp *.png *.PNG)", "Pictures (*.BMP *.bmp *.png *.PNG)");
        const QString all = Say(language, "Alle Dateien (*)", "All files (*)");
        dialog.setNameFilters({pictures, bitmaps, all});
    }
    if (!proposal.isEmpty())
        dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, which callers read as cancelled.
    return dialog.selectedFiles().value(0);
}

} // namespace lumorra

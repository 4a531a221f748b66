#include "shell/surface.h"
#include "kernel/files.h"

#include "kernel/indexedimage.h"
#include "kernel/language.h"
#include "shell/savefolders.h"
#include "shell/surfacearea.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QSize>
#include <cstdint>

namespace lumorra {

QString ProposeSaveName(const QString& saveFileName, const QString& programTitle, int saveCounter,
                        const QString& extension)
{
    if (!saveFileName.contains(programTitle, Qt::CaseSensitive))
        return saveFileName;
    // One character, the digit while the counter is below 10; an 8-bit character
    // after that, as the file names have always been built.
    const QChar counter = QChar::fromLatin1(char((48 + saveCounter) & 0xFF));
    return programTitle.left(7) + counter + extension;
}

namespace {

constexpr int MaxBmpSide = 32768;

std::uint32_t U32(const QByteArray& b, int at)
{
    return std::uint32_t(std::uint8_t(b[at])) | (std::uint32_t(std::uint8_t(b[at + 1])) << 8)
           | (std::uint32_t(std::uint8_t(b[at + 2])) << 16) | (std::uint32_t(std::uint8_t(b[at + 3])) << 24);
}
std::uint16_t U16(const QByteArray& b, int at)
{
    return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

// Whether the file's header describes a picture whose pixel data is all there.
// The image reader accepts files whose pixels are cut short (it leaves the rest
// blank) and would allocate whatever size a header claims, so both are checked
// here first.
bool BmpHeaderSound(const QByteArray& head, qint64 fileSize)
{
    if (head.size() < 26 || head[0] != 'B' || head[1] != 'M')
        return false;
    const qint64 offBits = U32(head, 10);
    const std::uint32_t infoSize = U32(head, 14);
    qint64 width = 0, height = 0;
    int bitCount = 0;
    std::uint32_t compression = 0, sizeImage = 0;
    if (infoSize == 12) {  // the old core header
        width = U16(head, 18);
        height = U16(head, 20);
        if (U16(head, 22) != 1)
            return false;
        bitCount = U16(head, 24);
    } else if (infoSize >= 40 && infoSize <= 124 && head.size() >= 54) {
        width = std::int32_t(U32(head, 18));
        height = std::int32_t(U32(head, 22));
        if (U16(head, 26) != 1)
            return false;
        bitCount = U16(head, 28);
        compression = U32(head, 30);
        sizeImage = U32(head, 34);
    } else {
        return false;
    }
    if (height < 0)  // stored top-down
        height = -height;
    if (width <= 0 || height <= 0 || width > MaxBmpSide || height > MaxBmpSide)
        return false;
    if (offBits < 14 + qint64(infoSize) || offBits > fileSize)
        return false;
    switch (bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return false;
    }
    switch (compression) {
    case 0:  // uncompressed
    case 3: {  // uncompressed, with colour masks
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        return offBits + stride * height <= fileSize;
    }
    case 1:  // run-length encoded, 8 bits
    case 2:  // run-length encoded, 4 bits
        if (bitCount != (compression == 1 ? 8 : 4) || sizeImage == 0)
            return false;
        return offBits + qint64(sizeImage) <= fileSize;
    default:
        return false;
    }
}

// True when every chunk of the PNG in file (of size bytes, read from its
// start) fits inside the file: libpng allocates what a chunk's length
// claims before it reads, so a damaged length could ask for gigabytes.
bool PngChunksSound(QFile& file, qint64 size)
{
    constexpr qint64 Signature = 8, Frame = 12;   // length, type, CRC
    for (qint64 at = Signature; at < size;) {
        if (!file.seek(at))
            return false;
        const QByteArray head = file.read(8);
        if (head.size() < 8)
            return false;
        const qint64 length = (qint64(quint8(head[0])) << 24) | (quint8(head[1]) << 16) | (quint8(head[2]) << 8)
                              | quint8(head[3]);
        if (length > 0x7fffffff || at + Frame + length > size)
            return false;
        if (head.mid(4, 4) == "IEND")
            break;
        at += Frame + length;
    }
    return file.seek(0);
}

// The picture in the file, BMP or PNG as its content says (whatever its
// name), or a null image when it is neither or not a sound one.
QImage ReadPicture(const QString& fileName)
{
    QFile file;
    if (!OpenRegularFile(file, fileName))
        return {};
    const qint64 size = file.size();
    const QByteArray format = QImageReader::imageFormat(&file);
    if (!file.seek(0))
        return {};
    if (format == "bmp") {
        if (!BmpHeaderSound(file.read(54), size) || !file.seek(0))
            return {};
    } else if (format != "png" || !PngChunksSound(file, size)) {
        return {};
    }
    QImageReader reader(&file, format);
    reader.setAutoTransform(false);
    // A PNG's header may claim any size; it is not believed beyond a BMP's limit.
    const QSize declared = reader.size();
    if (format == "png" && (declared.isEmpty() || declared.width() > MaxBmpSide || declared.height() > MaxBmpSide))
        return {};
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

struct DrawingSurface::Impl {
    Kernel& k;
    const SurfaceArea& area;
    std::unique_ptr<Canvas> window;
    std::unique_ptr<Canvas> bitmap;
    double pixelRatio;

    Impl(Kernel& kernel, const SurfaceArea& surfaceArea, double ratio) : k(kernel), area(surfaceArea), pixelRatio(ratio)
    {
    }

    QSize clientSize() const { return area.ClientSize(); }

    std::unique_ptr<Canvas> NewBitmap() const
    {
        auto c = std::make_unique<Canvas>(qMax(1, k.DisplayWidth()), qMax(1, k.DisplayHeight()), k.ColorMode() == 0);
        c->pixelRatio = pixelRatio;
        return c;
    }

    // The clipboard's picture as the bitmap, in the same place, so no pointer to it goes stale.
    void AdoptBitmap(const QImage& picture)
    {
        if (!bitmap)
            bitmap = std::make_unique<Canvas>(picture);
        else
            *bitmap = Canvas(picture);
        bitmap->pixelRatio = pixelRatio;
    }
};

DrawingSurface::DrawingSurface(Kernel& kernel, const SurfaceArea& area, double pixelRatio)
    : d(std::make_unique<Impl>(kernel, area, pixelRatio))
{
    d->window = std::make_unique<Canvas>(qMax(1, kernel.DisplayWidth()), qMax(1, kernel.DisplayHeight()));
    d->window->pixelRatio = pixelRatio;
    kernel.AttachSurface(d->window.get());
    SaveFileName = kernel.Program().ProgramTitle;
}

DrawingSurface::~DrawingSurface()
{
    // The kernel may outlive the window: leave it no dangling surface.
    if (d->k.Surface() == d->window.get() || d->k.Surface() == d->bitmap.get())
        d->k.AttachSurface(nullptr);
}

Canvas& DrawingSurface::WindowCanvas() { return *d->window; }
Canvas* DrawingSurface::OffscreenBitmap() { return d->bitmap.get(); }

const QImage& DrawingSurface::ShownImage() const
{
    return DrawToBitmap && d->bitmap ? d->bitmap->image() : d->window->image();
}

void DrawingSurface::ToggleBitmapMode()
{
    Kernel& k = d->k;
    if (DrawToBitmap) {
        DrawToBitmap = false;
        // The window keeps its own font; what was set on the bitmap stays there.
        k.AttachSurface(d->window.get());
    } else {
        DrawToBitmap = true;
        if (!BitmapCreated) {
            d->bitmap = d->NewBitmap();
            const QSize client = d->clientSize();
            const int panel = d->area.StatusPanelHeight();
            const QRect above(0, 0, client.width(), client.height() - panel - 3);
            if (above.isValid())
                d->bitmap->copyRect(above, *d->window, above);
            BitmapCreated = true;
        }
        k.AttachSurface(d->bitmap.get());
        k.Surface()->font = d->window->font;
    }
    emit changed();
}

void DrawingSurface::ToggleColour()
{
    Kernel& k = d->k;
    k.ClearGraphics();
    k.SetColorMode(1 - k.ColorMode());
    k.ResetColorTable();
    if (BitmapCreated) {
        // Point the kernel away before the old bitmap goes.
        k.AttachSurface(d->window.get());
        d->bitmap = d->NewBitmap();
    }
    k.AttachSurface(DrawToBitmap && d->bitmap ? d->bitmap.get() : d->window.get());
    k.Surface()->font = d->window->font;
    ColorItemCaption = k.ColorMode() == 1 ? QStringLiteral("farbig") : QStringLiteral("schwarzweiß");
    emit changed();
}

void DrawingSurface::ClearPicture()
{
    d->k.ClearGraphics();
    emit changed();
}

void DrawingSurface::CopyPictureToClipboard()
{
    if (!d->bitmap)
        return;
    QGuiApplication::clipboard()->setImage(d->bitmap->image());
}

void DrawingSurface::CopyToClipboard()
{
    CopyPictureToClipboard();
    ClipboardFilled = true;
}

void DrawingSurface::PasteFromClipboard()
{
    PastePictureFromClipboard();
}

void DrawingSurface::PastePictureFromClipboard()
{
    if (!ClipboardFilled)
        return;
    const QImage picture = QGuiApplication::clipboard()->image();
    if (picture.isNull())
        throw Error(Say(d->k.Language(), "Die Zwischenablage enthält kein Bild.", "The clipboard holds no picture.")
                        .toStdString());
    Kernel& k = d->k;
    if (DrawToBitmap) {
        const Canvas* current = k.Surface();
        const QString fontName = current ? current->font.name : CanvasFont().name;
        const int fontSize = current ? current->font.size : CanvasFont().size;
        // A new bitmap, with fresh drawing state, as a new bitmap would have.
        d->AdoptBitmap(picture);
        BitmapCreated = true;
        k.AttachSurface(d->bitmap.get());
        k.Surface()->font.name = fontName;
        k.Surface()->font.size = fontSize;
    } else {
        d->AdoptBitmap(picture);
        BitmapCreated = true;
        const QSize client = d->clientSize();
        const QRect area(0, 0, client.width(), client.height());
        d->window->copyRect(area, *d->bitmap, area);
    }
    emit changed();
}

void DrawingSurface::SavePicture(const std::function<QString(const QString&)>& chooseFile,
                                          int scrollX, int scrollY)
{
    Kernel& k = d->k;
    // A new proposal is a bare name: it goes into the folder last saved to,
    // before the first save of this session the one remembered from earlier
    // ones, or the user's Pictures folder.
    const QFileInfo last(SaveFileName);
    const QString folder = last.isAbsolute() ? last.absolutePath() : SaveFolder(SaveKind::Picture);
    const QString proposal = QDir(folder).filePath(ProposeSaveName(SaveFileName, k.Program().ProgramTitle, SaveCounter));
    const QString chosen = chooseFile(proposal);
    if (chosen.isEmpty())
        return;

    const QSize client = d->clientSize();
    if (client.width() <= 0 || client.height() <= 0)
        throw Error(Say(k.Language(), "Es gibt kein Bild zu speichern: das Fenster hat keine Zeichenfläche.",
                        "There is no picture to save: the window has no client area.")
                        .toStdString());
    const bool monochrome = k.ColorMode() == 0;
    Canvas picture(client.width(), client.height(), monochrome);
    if (k.Surface())
        picture.copyRect(QRect(QPoint(0, 0), client), *k.Surface(), QRect(QPoint(scrollX, scrollY), client));

    QImage image = picture.image();
    if (monochrome && image.format() != QImage::Format_Mono)
        image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    else if (!monochrome && image.depth() != 32 && image.depth() != 24)
        image = image.convertToFormat(QImage::Format_RGB32);
    // A name ending in .png is saved as a PNG with a colour table: lossless,
    // and far smaller than the BMP, which every other name still gets.
    const bool png = QFileInfo(chosen).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
    if (png) {
        // A loaded or pasted photograph has more colours than a table holds: it is saved as it is.
        image = image.convertToFormat(QImage::Format_RGB32);
        if (const QImage indexed = ToIndexed8(image); !indexed.isNull())
            image = indexed;
    }
    QImageWriter writer(chosen, png ? "PNG" : "BMP");
    if (image.isNull() || !writer.write(image)) {
        // The writer's own reason is in English only.
        const QString why = writer.error() == QImageWriter::DeviceError
                                ? Say(k.Language(), "die Datei lässt sich nicht anlegen oder schreiben",
                                      "the file cannot be created or written")
                                : Say(k.Language(), "das Bild lässt sich so nicht schreiben",
                                      "the picture cannot be written in this form");
        throw Error(Say(k.Language(), "Das Bild konnte nicht nach %1 geschrieben werden: %2.",
                        "The picture could not be written to %1: %2.")
                        .arg(chosen, why)
                        .toStdString());
    }

    // The dialog gives back the folder it saved in, so only the names can be
    // compared: the proposal taken, wherever, moves the counter on.
    if (QFileInfo(chosen).fileName() == QFileInfo(proposal).fileName())
        ++SaveCounter;
    SaveFileName = chosen;
    LoadFileName = chosen;
    RememberSaveFolder(SaveKind::Picture, chosen);
}

void DrawingSurface::LoadPicture(const std::function<QString(const QString&)>& chooseFile)
{
    const QString chosen = chooseFile(LoadFileName);
    if (chosen.isEmpty() || !FileReadable(chosen))
        return;
    const QImage picture = ReadPicture(chosen);
    if (picture.isNull())
        throw Error(Say(d->k.Language(), "„%1“ ist kein lesbares Bild (BMP oder PNG).",
                        "%1 is not a readable picture (BMP or PNG).")
                        .arg(chosen)
                        .toStdString());
    LoadFileName = chosen;
    if (d->k.Surface())
        d->k.Surface()->drawImage(0, 0, picture);
    emit changed();
}

} // namespace lumorra

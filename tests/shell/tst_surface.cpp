/*
 * Drives a DrawingSurface without a real window or file dialog and checks the pixels, names,
 * counters and error texts it leaves behind. A test builds its own Fixture, toggles bitmap or
 * colour mode, draws straight onto the canvas, then copies, saves or loads and compares the
 * result. Choose supplies the answer a user would give in the file dialog and hands back the name
 * that was proposed. The temporary folder, the remembered save folder and the clipboard outlive a
 * single test, so init() sets the save folder again before each one. The broken-file tests build
 * good BMP and PNG bytes in memory and damage them at known header offsets.
 */
#include "shell/surface.h"
#include "shell/surfacearea.h"
#include "shell/savefolders.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumorra;

namespace {

constexpr PackedColor Red = Pack(255, 0, 0);
constexpr PackedColor Blue = Pack(0, 0, 255);
constexpr PackedColor Black = Pack(0, 0, 0);
constexpr PackedColor White = Pack(255, 255, 255);

// A window of 160 x 120 client pixels (22 of them status bar, the left panel
// 18 high) on a 200 x 150 screen.
struct Fixture : SurfaceArea {
    FixedHost host{160, 120, 22, Pack(255, 255, 255)};
    ProgramContext context;
    // The kernel is built from the two members above it and the surface from the kernel, so the
    // declaration order matters: members are built from top to bottom and destroyed in reverse.
    Kernel k{host, context};
    std::unique_ptr<DrawingSurface> s;
    int changes = 0;

    Fixture()
    {
        // Title and display size have to be set before the surface is made: startsInWindowMode
        // expects a new surface to carry "Demo" as its file name and a canvas of 200 x 150
        // already.
        k.Program().ProgramTitle = QStringLiteral("Demo");
        k.SetDisplaySize(200, 150);
        s = std::make_unique<DrawingSurface>(k, *this);
        // Connected after construction, so changes counts from 0 whatever the constructor does.
        // The connection ends when the surface is destroyed.
        QObject::connect(s.get(), &DrawingSurface::changed, [this] { ++changes; });
    }

    // Asks the host each time, so a test that resizes the host changes the area to be saved as
    // well.
    QSize ClientSize() const override { return QSize(host.ClientWidth(), host.ClientHeight()); }
    int StatusPanelHeight() const override { return 18; }
};

// All zeros stands for a file that could not be read as a BMP, which fails the size comparisons of
// the caller.
struct BmpInfo {
    int width = 0, height = 0, bitCount = 0;
};

// Reads the fields from the file itself, because a loaded QImage need not have the depth the file
// was written with. The 54 bytes are the 14-byte file header and the 40-byte info header: width at
// 18, height at 22, bits per pixel at 28, all little-endian.
BmpInfo ReadBmpHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray h = f.read(54);
    if (h.size() < 54 || !h.startsWith("BM"))
        return {};
    auto u32 = [&](int at) { return qFromLittleEndian<qint32>(h.constData() + at); };
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(h.constData() + at); };
    return {u32(18), u32(22), u16(28)};
}

// Encodes in memory, so that a test can cut or patch the bytes before they reach the disk.
QByteArray BmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// QVERIFY and QCOMPARE return from the function they stand in, so this helper must return void,
// and a failure here is recorded but does not end the calling test. Opening with WriteOnly empties
// a file that is already there, so data rows can share one name.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG's chunks carry a CRC-32 of their type and data.
quint32 Crc32(const QByteArray& bytes)
{
    // The CRC used by PNG starts with all bits set and is inverted at the end; the bits are taken
    // lowest first, which is why the polynomial appears in its reversed form.
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // Without the cast a signed char such as 0x89 would be widened to 0xFFFFFF89 and disturb
        // the upper 24 bits.
        crc ^= quint8(c);
        // 0 - (crc & 1) is a mask: a low bit of 1 gives 0xFFFFFFFF and lets the polynomial
        // through, a low bit of 0 gives 0 and leaves just the shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The PNG with another size in its header, and the header's CRC made to match,
// so that only the size is wrong.
QByteArray PngClaiming(QByteArray png, qint32 width, qint32 height)
{
    // Signature (8), length (4), "IHDR" at 12, width at 16, height at 20, CRC after 13 bytes of data at 29.
    qToBigEndian<qint32>(width, png.data() + 16);
    qToBigEndian<qint32>(height, png.data() + 20);
    // Must come after both sizes are written, since the sum covers them: 4 bytes of type and 13 of
    // data are the 17 bytes from 12 to 28, and the sum itself starts at 29. The array was passed
    // by value, so the caller's PNG stays good.
    qToBigEndian<quint32>(Crc32(png.mid(12, 17)), png.data() + 29);
    return png;
}

// Makes the callback that SavePicture and LoadPicture ask for a file name. An empty name means the
// user cancelled. The name is captured by value, but proposed is a plain pointer, so the string it
// points to must outlive the call.
auto Choose(const QString& name, QString* proposed = nullptr)
{
    return [name, proposed](const QString& proposal) {
        if (proposed)
            *proposed = proposal;
        return name;
    };
}

} // namespace

class TestSurface : public QObject {
    Q_OBJECT

private:
    QTemporaryDir tmp;
    QString path(const QString& name) const { return tmp.filePath(name); }

private slots:
    void initTestCase()
    {
        // The working folder becomes the temporary one, so a file saved under a bare name would
        // land there and be removed with it. saveStartFolder also needs it to tell the working
        // folder from the proposed one.
        QVERIFY(tmp.isValid());
        QDir::setCurrent(tmp.path());
    }

    // Qt Test calls this before every test function and again before every data row, so a folder
    // remembered by one test does not move the first proposal of the next.
    void init()
    {
        // Saved last into the temporary folder: the first proposal goes there.
        RememberSaveFolder(SaveKind::Picture, path(QStringLiteral("earlier.bmp")));
    }

    // Before the first save of a session the dialog opens in the folder saved
    // to last time, or else in the user's Pictures folder, never in the working
    // folder (the program's own, when started from there).
    void saveStartFolder()
    {
        // The steps below delete the Pictures folder with everything in it, so the home folder
        // must be one made for the test. The check comes first and ends the test if Pictures lies
        // outside the home folder.
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QVERIFY(pictures.startsWith(QDir::homePath()));   // the test's own home
        // Removes the whole settings group and with it the folder init() has just remembered;
        // otherwise the first proposal would go to the temporary folder.
        QSettings().remove(QStringLiteral("saveFolders"));
        QDir(pictures).removeRecursively();
        // Each call builds a new Fixture, which stands for a new session. The empty answer cancels
        // the dialog, so asking for the proposal saves nothing and remembers nothing.
        const auto firstProposal = [] {
            Fixture f;
            QString proposed;
            f.s->SavePicture(Choose(QString(), &proposed));
            return QFileInfo(proposed);
        };
        // No Pictures folder: the home folder.
        QCOMPARE(firstProposal().absolutePath(), QDir::homePath());
        // Created only now, after the fallback to the home folder has been seen; the same call
        // then has to answer with Pictures.
        QVERIFY(QDir().mkpath(pictures));
        const QFileInfo first = firstProposal();
        QCOMPARE(first.absolutePath(), pictures);
        QCOMPARE(first.fileName(), QStringLiteral("Demo1.BMP"));
        QVERIFY(first.absolutePath() != QDir::currentPath());

        // A save elsewhere is remembered for the next session.
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("slides")));
        {
            // The block destroys this surface before the next proposal is asked for, so the folder
            // can only come from what was stored, not from the surface's own file name.
            Fixture f;
            f.s->SavePicture(Choose(path(QStringLiteral("slides/Demo1.BMP"))));
        }
        QCOMPARE(firstProposal().absolutePath(), path(QStringLiteral("slides")));
        // A remembered folder that is gone gives way to Pictures again.
        QVERIFY(QDir(path(QStringLiteral("slides"))).removeRecursively());
        QCOMPARE(firstProposal().absolutePath(), pictures);
    }

    // A name that carries the title, in the same case, gives way to title, counter and ".BMP"
    // without a folder; another name comes back whole, path included. Hence "demo1.bmp" is kept
    // for the title "Demo".
    void proposeSaveName_data()
    {
        QTest::addColumn<QString>("saveFileName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << "Demo" << "Demo" << 1 << "Demo1.BMP";
        // Seven letters of the title and one counter character make a name of eight: "Relativ" and
        // "1".
        QTest::newRow("long title cut to 7") << "Relativistik" << "Relativistik" << 1 << "Relativ1.BMP";
        // The counter takes up one character, counted on from '0': 48 + 10 = 58, which is ':'.
        QTest::newRow("counter 10") << "Demo" << "Demo" << 10 << "Demo:.BMP";
        QTest::newRow("folder dropped") << "/pics/Demo3.BMP" << "Demo" << 3 << "Demo3.BMP";
        QTest::newRow("other name kept") << "/pics/pic.bmp" << "Demo" << 2 << "/pics/pic.bmp";
        QTest::newRow("case-sensitive") << "demo1.bmp" << "Demo" << 1 << "demo1.bmp";
    }
    void proposeSaveName()
    {
        QFETCH(QString, saveFileName);
        QFETCH(QString, title);
        QFETCH(int, counter);
        QFETCH(QString, expected);
        QCOMPARE(ProposeSaveName(saveFileName, title, counter), expected);
    }

    void startsInWindowMode()
    {
        Fixture f;
        QCOMPARE(f.k.Surface(), &f.s->WindowCanvas());
        // The canvas has the size of the display, not of the 160 x 120 client area, so the picture
        // can be larger than the window.
        QCOMPARE(f.s->WindowCanvas().width(), 200);
        QCOMPARE(f.s->WindowCanvas().height(), 150);
        QVERIFY(!f.s->OffscreenBitmap());
        // Before the first save the name is the bare title, without number or extension.
        QCOMPARE(f.s->SaveFileName, QStringLiteral("Demo"));
        QVERIFY(!f.s->BitmapChecked() && !f.s->ToClipboardEnabled() && !f.s->FromClipboardEnabled());
    }

    void bitmapModeToggle()
    {
        Fixture f;
        Canvas& window = f.s->WindowCanvas();
        window.font.name = QStringLiteral("Times New Roman");
        window.font.size = 17;
        window.setPixel(5, 5, Red);
        // 120 - 18 - 3 = 99 rows are copied, numbers 0 to 98. The two dots sit on rows 98 and 99,
        // one on each side of that edge.
        window.setPixel(5, 120 - 18 - 3 - 1, Red);  // last row above the status panel
        window.setPixel(5, 120 - 18 - 3, Red);      // first row not copied

        f.s->ToggleBitmapMode();
        Canvas* bitmap = f.s->OffscreenBitmap();
        QVERIFY(bitmap);
        QVERIFY(f.s->BitmapCreated && f.s->BitmapChecked() && f.s->ToClipboardEnabled());
        // Entering bitmap mode is not enough for pasting: nothing has been copied through this
        // surface yet.
        QVERIFY(!f.s->FromClipboardEnabled());
        QCOMPARE(f.k.Surface(), bitmap);
        QCOMPARE(bitmap->width(), 200);
        QCOMPARE(bitmap->height(), 150);
        QVERIFY(!bitmap->isMonochrome());
        QCOMPARE(bitmap->font.name, QStringLiteral("Times New Roman"));
        QCOMPARE(bitmap->font.size, 17);
        QCOMPARE(bitmap->pixel(5, 5), Red);
        QCOMPARE(bitmap->pixel(5, 98), Red);
        QCOMPARE(bitmap->pixel(5, 99), White);
        // Compares addresses: the image shown is the canvas's own and not a copy, so later drawing
        // appears in it.
        QCOMPARE(&f.s->ShownImage(), &bitmap->image());
        QCOMPARE(f.changes, 1);

        // Leaves marks on the hidden side of each switch, to show below what is carried over and
        // what is not. Drawing straight on a canvas does not emit changed, so the count follows
        // the toggles alone.
        bitmap->setPixel(7, 7, Blue);
        bitmap->font.size = 30;
        f.s->ToggleBitmapMode();
        QCOMPARE(f.k.Surface(), &window);
        QCOMPARE(window.font.size, 17);  // the bitmap's font change stays there
        QVERIFY(!f.s->BitmapChecked() && !f.s->ToClipboardEnabled());
        QCOMPARE(&f.s->ShownImage(), &window.image());
        window.setPixel(9, 9, Red);

        f.s->ToggleBitmapMode();
        QCOMPARE(f.s->OffscreenBitmap(), bitmap);
        QCOMPARE(f.k.Surface(), bitmap);
        QCOMPARE(bitmap->pixel(7, 7), Blue);   // kept as it was left
        QCOMPARE(bitmap->pixel(9, 9), White);  // the window is not copied again
        // The font had been set to 30 on the bitmap. Unlike the pixels, it is taken from the
        // window again each time bitmap mode is entered.
        QCOMPARE(bitmap->font.size, 17);
        QCOMPARE(f.changes, 3);
    }

    void blackAndWhite()
    {
        Fixture f;
        f.s->ToggleBitmapMode();
        f.k.Surface()->setPixel(3, 3, Red);
        f.k.Program().Status.SetCaption(QStringLiteral("x"));

        f.s->ToggleColour();
        QCOMPARE(f.k.ColorMode(), 0);
        QCOMPARE(f.s->ColorItemCaption, QStringLiteral("schwarzweiß"));
        QCOMPARE(f.k.Program().Status.Caption(), QString());  // cleared first
        // Fetched again, because the colour toggle makes a new bitmap and an earlier pointer must
        // not be used after it.
        Canvas* bitmap = f.s->OffscreenBitmap();
        QVERIFY(bitmap->isMonochrome());
        QCOMPARE(bitmap->width(), 200);
        QCOMPARE(f.k.Surface(), bitmap);
        // In black and white even red maps to black, so drawing through the table shows up on a
        // one-bit bitmap.
        QCOMPARE(f.k.TableColor(ColorRed), Black);  // colour table reset for black and white
        QCOMPARE(f.k.TableColor(ColorWhite), White);

        // Back to colour while in window mode: the bitmap is made anew anyway.
        f.s->ToggleBitmapMode();
        f.s->ToggleColour();
        QCOMPARE(f.k.ColorMode(), 1);
        QCOMPARE(f.s->ColorItemCaption, QStringLiteral("farbig"));
        QCOMPARE(f.k.Surface(), &f.s->WindowCanvas());
        // Marks the hidden colour bitmap. After the next colour toggle the dot is gone, which
        // shows that the bitmap was replaced by an empty one and not converted.
        f.s->OffscreenBitmap()->setPixel(4, 4, Red);
        f.s->ToggleColour();
        f.s->ToggleBitmapMode();
        QVERIFY(f.s->OffscreenBitmap()->isMonochrome());
        QCOMPARE(f.s->OffscreenBitmap()->pixel(4, 4), White);

        // The hosted program switching to colour leaves caption and bitmap alone;
        // the next toggle goes back to black and white.
        f.k.SetColorMode(1);
        QCOMPARE(f.s->ColorItemCaption, QStringLiteral("schwarzweiß"));
        // The toggle goes by the kernel's mode and not by the caption: 1 becomes 0, and the
        // caption that already read "schwarzweiß" is set to the same text.
        f.s->ToggleColour();
        QCOMPARE(f.k.ColorMode(), 0);
        QCOMPARE(f.s->ColorItemCaption, QStringLiteral("schwarzweiß"));
        QVERIFY(f.s->OffscreenBitmap()->isMonochrome());
    }

    void clipboardRoundTrip()
    {
        Fixture f;
        QClipboard* clipboard = QGuiApplication::clipboard();
        f.s->ToggleBitmapMode();
        Canvas* bitmap = f.s->OffscreenBitmap();
        bitmap->setPixel(10, 10, Red);
        bitmap->font = CanvasFont{QStringLiteral("Courier New"), 14, true, Blue};

        f.s->CopyToClipboard();
        QVERIFY(f.s->ClipboardFilled && f.s->FromClipboardEnabled());
        // The clipboard gets the whole 200 x 150 surface, whereas saving cuts out the client area.
        QCOMPARE(clipboard->image().size(), QSize(200, 150));

        bitmap->setPixel(10, 10, Blue);
        const int before = f.changes;
        f.s->PasteFromClipboard();
        // Pasting keeps the Canvas object and its font and replaces just the picture, so pointers
        // to the bitmap stay valid.
        QCOMPARE(f.s->OffscreenBitmap(), bitmap);
        QCOMPARE(f.k.Surface(), bitmap);
        QCOMPARE(bitmap->pixel(10, 10), Red);
        QCOMPARE(bitmap->font.name, QStringLiteral("Courier New"));
        QCOMPARE(bitmap->font.size, 14);
        QCOMPARE(f.changes, before + 1);

        // A smaller picture from elsewhere: the surface takes its size.
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(Qt::blue);
        clipboard->setImage(small);
        f.s->PasteFromClipboard();
        // Pasting shrinks the bitmap to 40 x 30; loading a small file, by contrast, draws it over
        // the old picture and keeps the size (see load()).
        QCOMPARE(f.k.Surface()->width(), 40);
        QCOMPARE(f.k.Surface()->height(), 30);
        QCOMPARE(f.k.Surface()->pixel(0, 0), Blue);
        QCOMPARE(f.changes, before + 2);

        // In window mode the picture goes onto the window's surface.
        f.s->ToggleBitmapMode();
        // ClipboardFilled is still set from the copy above, yet pasting is off: it needs bitmap
        // mode too.
        QVERIFY(!f.s->FromClipboardEnabled());
        f.s->PastePictureFromClipboard();
        QCOMPARE(f.k.Surface(), &f.s->WindowCanvas());
        // (39, 29) is the last pixel of the 40 x 30 picture and (40, 30) lies just past its
        // corner: here the picture is drawn onto the window's canvas, and what lies around it
        // stays.
        QCOMPARE(f.s->WindowCanvas().pixel(39, 29), Blue);
        QCOMPARE(f.s->WindowCanvas().pixel(40, 30), White);
    }

    void clipboardWithoutPicture_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("German") << Language::German << "Die Zwischenablage enthält kein Bild.";
        QTest::newRow("English") << Language::English << "The clipboard holds no picture.";
    }
    void clipboardWithoutPicture()
    {
        QFETCH(Language, language);
        QFETCH(QString, message);
        Fixture f;
        f.k.SetLanguage(language);
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("no picture"));
        f.s->ToggleBitmapMode();
        // The surface has copied nothing so far, so the call returns without looking for a
        // picture. An Error thrown here would escape the test, as the try block comes later.
        f.s->PasteFromClipboard();  // nothing put there yet: nothing happens
        // Copying marks the clipboard as filled; the text put there next takes the picture's
        // place. That leads past the quiet return above to the error.
        f.s->CopyToClipboard();
        clipboard->setText(QStringLiteral("no picture"));
        f.k.Surface()->setPixel(1, 1, Red);
        // QImage shares its pixels until one side is written to, so this copy keeps the state from
        // before the paste.
        const QImage before = f.k.Surface()->image();
        try {
            f.s->PasteFromClipboard();
            QFAIL("a clipboard without a picture was pasted");
        } catch (const Error& e) {
            QCOMPARE(QString::fromUtf8(e.what()), message);
        }
        QCOMPARE(f.k.Surface()->image(), before);
        QCOMPARE(f.k.Surface(), f.s->OffscreenBitmap());
    }

    void saveBothColourModes_data()
    {
        QTest::addColumn<bool>("blackAndWhite");
        QTest::newRow("colour") << false;
        QTest::newRow("black and white") << true;
    }
    void saveBothColourModes()
    {
        QFETCH(bool, blackAndWhite);
        Fixture f;
        f.s->ToggleBitmapMode();
        if (blackAndWhite)
            f.s->ToggleColour();
        Canvas* c = f.k.Surface();
        // Saved from the scroll position (7, 11) on.
        c->setPixel(7, 11, Black);
        // With the scroll position (7, 11) the cut runs to (7 + 159, 11 + 119) = (166, 130), which
        // becomes pixel (159, 119) of the file. Both points fit on the 200 x 150 canvas.
        c->setPixel(7 + 159, 11 + 119, Black);  // bottom-right of the client area, status bar rows included
        c->setPixel(7 + 160, 11, Black);        // just outside

        const QString file = path(blackAndWhite ? "bw.bmp" : "colour.bmp");
        f.s->SavePicture(Choose(file), 7, 11);

        // The file has the size of the client area, 160 x 120, in both modes; black and white must
        // also be stored with one bit per pixel.
        const BmpInfo info = ReadBmpHeader(file);
        QCOMPARE(info.width, 160);
        QCOMPARE(info.height, 120);
        if (blackAndWhite)
            QCOMPARE(info.bitCount, 1);
        else
            QVERIFY2(info.bitCount == 24 || info.bitCount == 32, qPrintable(QString::number(info.bitCount)));
        const QImage saved(file);
        QCOMPARE(saved.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(saved.pixel(159, 119), qRgb(0, 0, 0));
        QCOMPARE(saved.pixel(1, 0), qRgb(255, 255, 255));
        // This is canvas pixel (166, 11), next to the black one at (167, 11). A cut shifted one
        // column to the right would bring that black pixel in here.
        QCOMPARE(saved.pixel(159, 0), qRgb(255, 255, 255));
        QCOMPARE(f.s->SaveFileName, file);
        QCOMPARE(f.s->LoadFileName, file);
    }

    void saveCounter()
    {
        Fixture f;
        QString proposed;
        // Answers the dialog by accepting what it proposes, the way a user presses Enter.
        const auto takeProposal = [&](const QString& p) {
            proposed = p;
            return p;
        };
        // The first proposal lies in the folder saved to last; taking it moves the counter on.
        f.s->SavePicture(takeProposal);
        QCOMPARE(proposed, path(QStringLiteral("Demo1.BMP")));
        QVERIFY(QFile::exists(path("Demo1.BMP")));
        // The counter moves from 1 to 2 because the proposed name was taken; it is the number of
        // the next proposal, not of the last file.
        QCOMPARE(f.s->SaveCounter, 2);
        QCOMPARE(f.s->SaveFileName, proposed);

        // The proposed name in another folder counts as the proposal too, and
        // the next proposal goes into that folder.
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("other")));
        const QString other = path("other");
        f.s->SavePicture(Choose(QDir(other).filePath(QStringLiteral("Demo2.BMP")), &proposed));
        QCOMPARE(proposed, path(QStringLiteral("Demo2.BMP")));
        // Only the file name is compared with the proposal: the folder differs, "Demo2.BMP"
        // matches, and the counter goes from 2 to 3.
        QCOMPARE(f.s->SaveCounter, 3);
        // Cancelled, so it just reads the next proposal and leaves the counter at 3.
        f.s->SavePicture(Choose(QString(), &proposed));
        QCOMPARE(proposed, QDir(other).filePath(QStringLiteral("Demo3.BMP")));

        // Another name: the counter stays, that name is proposed again, and
        // taking it counts as taking the proposal.
        const QString picture = QDir(other).filePath(QStringLiteral("picture.bmp"));
        f.s->SavePicture(Choose(picture));
        QCOMPARE(f.s->SaveCounter, 3);
        f.s->SavePicture(Choose(picture, &proposed));
        QCOMPARE(proposed, picture);
        // The counter rises to 4 although the accepted name holds no number, so the numbered names
        // later go on with 4 and Demo3.BMP is never written.
        QCOMPARE(f.s->SaveCounter, 4);
        // A name with the title brings the numbered proposals back.
        f.s->SavePicture(Choose(QDir(other).filePath(QStringLiteral("Demo-x.bmp"))));
        f.s->SavePicture(Choose(QString(), &proposed));
        QCOMPARE(proposed, QDir(other).filePath(QStringLiteral("Demo4.BMP")));
    }

    void saveCancelledOrFailed()
    {
        Fixture f;
        // Values no other step here would produce, so an unwanted change shows. The folder is
        // shared, so no other test may leave a Demo4.BMP directly in it.
        f.s->SaveCounter = 4;
        f.s->LoadFileName = QStringLiteral("old.bmp");
        f.s->SavePicture(Choose(QString()));
        QVERIFY(!QFile::exists(path("Demo4.BMP")));

        const QString missing = path("no such folder/x.bmp");
        // The folder does not exist and is not created for the user. The save throws, and file
        // names and counter keep their values: they move on only after a successful write.
        QVERIFY_THROWS_EXCEPTION(Error, f.s->SavePicture(Choose(missing)));
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(f.s->SaveFileName, QStringLiteral("Demo"));
        QCOMPARE(f.s->LoadFileName, QStringLiteral("old.bmp"));
        QCOMPARE(f.s->SaveCounter, 4);
    }

    void load()
    {
        Fixture f;
        f.s->ToggleBitmapMode();
        f.s->ClearPicture();
        QImage big(230, 170, QImage::Format_RGB32);
        big.fill(Qt::red);
        // Marks the last pixel that fits: of the 230 x 170 picture the 200 x 150 surface keeps the
        // top-left part, so blue must end up in its bottom-right corner.
        big.setPixel(199, 149, qRgb(0, 0, 255));
        const QString bigFile = path("big.bmp");
        QVERIFY(big.save(bigFile, "BMP"));
        QString proposed;
        const int before = f.changes;
        f.s->LoadPicture(Choose(bigFile, &proposed));
        // Nothing has been loaded or saved yet, so the dialog opens without a name; the second
        // load below is offered the file of the first.
        QCOMPARE(proposed, QString());
        QCOMPARE(f.s->LoadFileName, bigFile);
        QCOMPARE(f.k.Surface()->width(), 200);
        QCOMPARE(f.k.Surface()->height(), 150);
        QCOMPARE(f.k.Surface()->pixel(0, 0), Red);
        QCOMPARE(f.k.Surface()->pixel(199, 149), Blue);
        QCOMPARE(f.changes, before + 1);

        QImage small(10, 8, QImage::Format_RGB32);
        small.fill(Qt::blue);
        const QString smallFile = path("small.bmp");
        QVERIFY(small.save(smallFile, "BMP"));
        f.s->LoadPicture(Choose(smallFile, &proposed));
        QCOMPARE(proposed, bigFile);
        // The 10 x 8 picture covers columns 0 to 9 and rows 0 to 7. The red pixels next to it on
        // the right and below belong to the picture loaded before.
        QCOMPARE(f.k.Surface()->pixel(9, 7), Blue);
        QCOMPARE(f.k.Surface()->pixel(10, 7), Red);
        QCOMPARE(f.k.Surface()->pixel(9, 8), Red);

        // A file that cannot be opened: nothing happens, nothing is said.
        const QImage shown = f.k.Surface()->image();
        // A file that is not there is passed over in silence, while one that opens but cannot be
        // decoded throws, as loadBrokenFile shows.
        f.s->LoadPicture(Choose(path("missing.bmp")));
        QCOMPARE(f.s->LoadFileName, smallFile);
        QCOMPARE(f.k.Surface()->image(), shown);
        // Cancelled.
        f.s->LoadPicture(Choose(QString()));
        QCOMPARE(f.s->LoadFileName, smallFile);
    }

    void loadBrokenFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(Qt::green);
        const QByteArray good = BmpBytes(picture);
        // Makes sure the encoder delivered a picture; from an empty array the rows below would all
        // test the same thing.
        QVERIFY(good.size() > 1000);

        QTest::newRow("pixels cut short") << good.left(good.size() - 100);
        QTest::newRow("header only") << good.left(54);
        QByteArray huge = good;
        // Claims 30000 x 30000 = 900 million pixels in a file that holds 64 x 48 = 3072. Width
        // stands at 18 and height at 22.
        qToLittleEndian<qint32>(30000, huge.data() + 18);
        qToLittleEndian<qint32>(30000, huge.data() + 22);
        QTest::newRow("huge declared size") << huge;
        QByteArray tooWide = good;
        qToLittleEndian<qint32>(100000, tooWide.data() + 18);
        QTest::newRow("absurd width") << tooWide;
        QByteArray noWidth = good;
        qToLittleEndian<qint32>(0, noWidth.data() + 18);
        QTest::newRow("zero width") << noWidth;
        QByteArray offsetBeyond = good;
        // The offset of the pixel data stands at 10. The value is 15 below the largest signed
        // 32-bit number, so adding a row's length to it would overflow such a type.
        qToLittleEndian<quint32>(0x7FFFFFF0, offsetBeyond.data() + 10);
        QTest::newRow("pixel offset beyond the file") << offsetBeyond;
        const QByteArray png = PngBytes(picture);
        // Takes away the closing 12-byte IEND chunk and 18 bytes before it, so the header is whole
        // and the data breaks off.
        QTest::newRow("PNG cut short") << png.left(png.size() - 30);
        QTest::newRow("PNG signature only") << png.left(8);
        // The checksum is made to match, so the reader has to refuse the size itself and cannot
        // stop at a bad CRC.
        QTest::newRow("PNG of absurd size") << PngClaiming(png, 100000, 100000);
        QByteArray badCrc = png;
        // Byte 17 is the second of the four width bytes: the flipped bit turns 64 into 64 + 65536
        // = 65600. The CRC is left as it was, so it no longer fits the header.
        badCrc[17] = char(badCrc[17] ^ 0x01);
        QTest::newRow("PNG header damaged") << badCrc;
        QByteArray noise(4000, '\0');
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator rng(7);
        for (char& c : noise)
            c = char(rng.bounded(256));
        QTest::newRow("random bytes") << noise;
        // With the BMP signature in front, the noise gets past a check of the first two bytes and
        // is read as header fields.
        noise[0] = 'B';
        noise[1] = 'M';
        QTest::newRow("random bytes after BM") << noise;
        QTest::newRow("empty") << QByteArray();
    }
    void loadBrokenFile()
    {
        QFETCH(QByteArray, bytes);
        Fixture f;
        f.s->ToggleBitmapMode();
        f.k.Surface()->setPixel(2, 2, Red);
        f.s->LoadFileName = QStringLiteral("before.bmp");
        const QString file = path("broken.bmp");
        WriteFile(file, bytes);
        const QImage before = f.k.Surface()->image();
        const int changes = f.changes;
        // The file must be decoded completely before the surface is touched: after the error the
        // picture, the file name and the number of changed signals have to be what they were.
        QVERIFY_THROWS_EXCEPTION(Error, f.s->LoadPicture(Choose(file)));
        QCOMPARE(f.k.Surface()->image(), before);
        QCOMPARE(f.s->LoadFileName, QStringLiteral("before.bmp"));
        QCOMPARE(f.changes, changes);
    }

    // "Grafik speichern" writes a PNG for a .png name; "Grafik laden" brings
    // back the very pixels, whatever the file is called.
    void loadWhatSaveWrites_data()
    {
        QTest::addColumn<bool>("blackAndWhite");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<QString>("loadAs");   // the saved file renamed; empty: as saved
        QTest::newRow("colour PNG") << false << "picture.png" << "";
        QTest::newRow("black-and-white PNG") << true << "bw.PNG" << "";
        QTest::newRow("PNG named .bmp") << false << "named.png" << "named.bmp";
        QTest::newRow("BMP named .png") << false << "real.bmp" << "real.png";
        QTest::newRow("PNG without extension") << false << "bare.png" << "bare";
    }
    void loadWhatSaveWrites()
    {
        QFETCH(bool, blackAndWhite);
        QFETCH(QString, saveAs);
        QFETCH(QString, loadAs);
        Fixture f;
        f.s->ToggleBitmapMode();
        if (blackAndWhite)
            f.s->ToggleColour();
        // Taken after the colour toggle, which makes the bitmap anew. The stripes below use table
        // colours 1 to 15: at (15, 5), 15 / 7 + 5 / 5 = 3, so colour 4.
        Canvas* c = f.k.Surface();
        // Every colour of the table in stripes, crossed by single pixels.
        for (int y = 0; y < c->height(); ++y)
            for (int x = 0; x < c->width(); ++x)
                c->setPixel(x, y, f.k.TableColor(((x / 7 + y / 5) % 15) + 1));
        c->setPixel(0, 0, Black);
        c->setPixel(159, 119, White);
        // Only the 160 x 120 client area is saved, so only that part is compared. Both sides are
        // brought to one format, because images of different formats do not compare equal.
        const QImage saved = c->image().copy(0, 0, 160, 120).convertToFormat(QImage::Format_RGB32);

        f.s->SavePicture(Choose(path(saveAs)));
        QCOMPARE(QImageReader(path(saveAs)).format(), saveAs.endsWith(QLatin1String("bmp")) ? "bmp" : "png");
        QString file = path(saveAs);
        if (!loadAs.isEmpty()) {
            // QFile::rename refuses to overwrite, so the names in loadAs must not be used by
            // another test in this folder.
            QVERIFY(QFile::rename(file, path(loadAs)));
            file = path(loadAs);
        }
        f.s->ClearPicture();
        // Shows that the picture is really gone; otherwise a load that did nothing would pass the
        // comparison below.
        QVERIFY(c->image().copy(0, 0, 160, 120).convertToFormat(QImage::Format_RGB32) != saved);

        f.s->LoadPicture(Choose(file));
        QCOMPARE(c->image().copy(0, 0, 160, 120).convertToFormat(QImage::Format_RGB32), saved);
        QCOMPARE(f.s->LoadFileName, file);
    }

    // A photograph (more colours than a table holds) saved as PNG and back.
    void manyColoursSurvivePng()
    {
        Fixture f;
        f.s->ToggleBitmapMode();
        // Red is x and green is 2y, at most 238, so the 160 x 120 = 19200 pixels all differ in
        // colour, far more than the 256 entries of a palette.
        QImage photo(160, 120, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x, y * 2, (x * y) % 256));
        f.k.Surface()->drawImage(0, 0, photo);
        f.s->SavePicture(Choose(path("photo.png")));
        f.s->ClearPicture();
        f.s->LoadPicture(Choose(path("photo.png")));
        QCOMPARE(f.k.Surface()->image().copy(0, 0, 160, 120).convertToFormat(QImage::Format_RGB32), photo);
    }

    // Every message of saving and loading is in the chosen language; language
    // 0 (not chosen yet) reads as English.
    void errorsFollowTheLanguage_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");   // %1: the file with its folder

        QTest::newRow("load, German") << Language::German << false << "broken.png" << "„%1“ ist kein lesbares Bild (BMP oder PNG).";
        QTest::newRow("load, English") << Language::English << false << "broken.png" << "%1 is not a readable picture (BMP or PNG).";
        QTest::newRow("load, not chosen yet") << Language::Unchosen << false << "broken.bmp"
                                              << "%1 is not a readable picture (BMP or PNG).";
        QTest::newRow("save, German")
            << Language::German << true << "no folder/x.png"
            << "Das Bild konnte nicht nach %1 geschrieben werden: die Datei lässt sich nicht anlegen oder schreiben.";
        QTest::newRow("save, English")
            << Language::English << true << "no folder/x.bmp"
            << "The picture could not be written to %1: the file cannot be created or written.";
    }
    void errorsFollowTheLanguage()
    {
        QFETCH(Language, language);
        QFETCH(bool, save);
        QFETCH(QString, file);
        QFETCH(QString, message);
        Fixture f;
        f.k.SetLanguage(language);
        f.s->ToggleBitmapMode();
        const QString full = path(file);
        // The bytes start with the right PNG signature, so the file is recognised by its type and
        // fails only in what follows. The save rows need no file: they fail because "no folder"
        // does not exist.
        if (!save)
            WriteFile(full, QByteArray("\x89PNG\r\n\x1a\n and then nothing of a picture"));
        try {
            if (save)
                f.s->SavePicture(Choose(full));
            else
                f.s->LoadPicture(Choose(full));
            // Reached only if nothing was thrown; QFAIL records the failure and returns.
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(QString::fromStdString(e.what()), message.arg(full));
        }
    }

    void clientlessSaveInGerman()
    {
        Fixture f;
        f.k.SetLanguage(Language::German);
        // ClientSize() now gives 0 x 0. There is nothing to cut out, so the save must throw before
        // a file is created, even though a name was chosen.
        f.host.Resize(0, 0);
        try {
            f.s->SavePicture(Choose(path("none.bmp")));
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(QString::fromStdString(e.what()),
                     QStringLiteral("Es gibt kein Bild zu speichern: das Fenster hat keine Zeichenfläche."));
        }
        QVERIFY(!QFile::exists(path("none.bmp")));
    }
};

// Supplies main() with the application object the clipboard needs. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSurface)
#include "tst_surface.moc"

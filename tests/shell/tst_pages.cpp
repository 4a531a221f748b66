// The information page (splitting, box size and place, drawing) and text
// pages (file lookup and decoding, drawing, parking InfoText).
#include "shell/pages.h"
#include "shell/startup.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "../unblock.h"

#include <sys/stat.h>

using namespace lumorra;

namespace {

// A 640 x 480 client area (22 rows of status bar) on a 800 x 600 screen,
// drawing on a screen-sized surface.
struct Fixture {
    FixedHost host{640, 480, 22, Pack(0, 0, 0)};
    ProgramContext context;
    Kernel k{host, context};
    Canvas surface{800, 600};

    Fixture()
    {
        k.SetDisplaySize(800, 600);
        k.AttachSurface(&surface);
        k.ResetColorTable();
        k.UseWindowFont();
        k.SetTextCursor(k.CharWidth(), k.CharHeight());
        k.ClearGraphics();
    }
};

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

int CountPixels(const Canvas& c, const QRect& area, PackedColor colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += c.pixel(x, y) == colour;
    return n;
}

} // namespace

class TestPages : public QObject {
    Q_OBJECT
private slots:
    void splitInfoText_data();
    void splitInfoText();
    void lineHeight_data();
    void lineHeight();
    void informationPageBox();
    void informationPageWiderThanWindow();
    void informationPageNeedsText();
    void readTextLines_data();
    void readTextLines();
    void readTextLinesRefusesWhatIsNoFile_data();
    void readTextLinesRefusesWhatIsNoFile();
    void locateTextFile();
    void dataFolderBesideTheProgram_data();
    void dataFolderBesideTheProgram();
    void titleAndInfoFileFromProgramPath_data();
    void titleAndInfoFileFromProgramPath();
    void installedAnywhere();
    void showTextFile();
    void longPageScrolls();
    void showTextFileMissing();
    void shippedTextsFitThePage_data();
    void shippedTextsFitThePage();
};

void TestPages::splitInfoText_data()
{
    QTest::addColumn<QString>("info");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("about text") << " Lumorra  & (Ausgabe) & & Autor, Institut & Version 4.0 vom 28.10.2000"
                                << QStringList{" Lumorra ", "(Ausgabe)", "", "Autor, Institut",
                                               "Version 4.0 vom 28.10.2000"};
    QTest::newRow("no separator") << "one line" << QStringList{"one line"};
    QTest::newRow("empty") << "" << QStringList{""};
    QTest::newRow("ampersand first") << "&x" << QStringList{"", ""};
    QTest::newRow("ampersand second") << "a&bc" << QStringList{"", "c"};
    QTest::newRow("two in a row drop the next character") << "a & &xyz" << QStringList{"a", "", "yz"};
    QTest::newRow("trailing separator") << "a & " << QStringList{"a", ""};
}

void TestPages::splitInfoText()
{
    QFETCH(QString, info);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitInfoText(info), lines);
}

void TestPages::lineHeight_data()
{
    QTest::addColumn<int>("maxHeight");
    QTest::addColumn<int>("lineHeight");
    QTest::newRow("15 -> 16.5 -> 16") << 15 << 16;
    QTest::newRow("25 -> 27.5 -> 28") << 25 << 28;
    QTest::newRow("5 -> 5.5 -> 6") << 5 << 6;
    QTest::newRow("26 -> 28.6 -> 29") << 26 << 29;
    QTest::newRow("20 -> 22") << 20 << 22;
}

void TestPages::lineHeight()
{
    QFETCH(int, maxHeight);
    QFETCH(int, lineHeight);
    QCOMPARE(InfoLineHeight(maxHeight), lineHeight);
}

void TestPages::informationPageBox()
{
    // Lines of capital H only: every line's ink starts at the same height in
    // its cell and at the same distance from the left of its text, so the
    // ink shows where each line was written.
    Fixture f;
    f.k.Program().InfoText = QStringLiteral("HHH & HHH & & HHHHHHHH & HH");
    Canvas* before = f.k.Surface();
    const InfoPage page = DrawInformationPage(f.k, QSize(640, 480));
    QCOMPARE(f.k.Surface(), before);
    QVERIFY(page.canvas);

    Canvas measure(1, 1);
    measure.font = InfoPageFont();
    const int cell = measure.textHeight(QStringLiteral("H"));
    const int pitch = InfoLineHeight(cell);
    const int width = measure.textWidth(QStringLiteral("HHHHHHHH")) + 100;
    QCOMPARE(page.geometry, QRect((640 - width) / 2, (480 - 7 * pitch) / 2, width, 7 * pitch));

    // White box, red rim on its outer rows and columns.
    const Canvas& c = *page.canvas;
    QCOMPARE(c.width(), width);
    QCOMPARE(c.height(), 7 * pitch);
    const PackedColor rim = f.k.TableColor(ColorRed);
    QCOMPARE(c.pixel(0, 0), rim);
    QCOMPARE(c.pixel(0, 10), rim);
    QCOMPARE(c.pixel(width - 1, 10), rim);
    QCOMPARE(c.pixel(10, 7 * pitch - 1), rim);
    QCOMPARE(c.pixel(3, 3), f.k.TableColor(ColorWhite));
    QCOMPARE(f.k.Fill().BorderColor(), ColorRed);

    // The runs of rows with red text inside the rim, and each run's leftmost ink.
    struct Run {
        int top, bottom, left;
    };
    QList<Run> runs;
    for (int y = 1; y < c.height() - 1; ++y) {
        int left = -1;
        for (int x = 1; x < c.width() - 1 && left < 0; ++x)
            if (c.pixel(x, y) == Pack(255, 0, 0))
                left = x;
        if (left < 0)
            continue;
        if (!runs.isEmpty() && runs.last().bottom == y - 1) {
            runs.last().bottom = y;
            runs.last().left = std::min(runs.last().left, left);
        } else {
            runs.append({y, y, left});
        }
    }
    // Where the ink of "H" lies in its text cell, drawn alone in the same font.
    Canvas alone(200, 2 * cell);
    alone.font = InfoPageFont();
    alone.textOut(0, 0, QStringLiteral("H"));
    int inkLeft = -1, inkTop = -1;
    for (int y = 0; y < alone.height() && inkTop < 0; ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (alone.pixel(x, y) == Pack(255, 0, 0)) {
                inkTop = y;
                break;
            }
    for (int x = 0; x < alone.width() && inkLeft < 0; ++x)
        for (int y = 0; y < alone.height(); ++y)
            if (alone.pixel(x, y) == Pack(255, 0, 0)) {
                inkLeft = x;
                break;
            }
    QVERIFY(inkLeft >= 0 && inkTop >= 0);

    // Four lines of text, the third line empty: line i is centred and its
    // cell begins 15 + (i - 1) pitches down.
    QCOMPARE(runs.size(), 4);
    const int lineOf[] = {1, 2, 4, 5};
    const QString text[] = {QStringLiteral("HHH"), QStringLiteral("HHH"), QStringLiteral("HHHHHHHH"), QStringLiteral("HH")};
    for (int r = 0; r < 4; ++r) {
        QCOMPARE(runs[r].top, 15 + (lineOf[r] - 1) * pitch + inkTop);
        QCOMPARE(runs[r].left, (width - measure.textWidth(text[r])) / 2 + inkLeft);
    }
}

void TestPages::informationPageWiderThanWindow()
{
    Fixture f;
    f.k.Program().InfoText = QString(60, QLatin1Char('W'));
    const InfoPage page = DrawInformationPage(f.k, QSize(300, 200));
    QVERIFY(page.geometry.width() > 300);
    QVERIFY(page.geometry.left() < 0);
    QCOMPARE(page.geometry.left(), (300 - page.geometry.width()) / 2);
}

void TestPages::informationPageNeedsText()
{
    Fixture f;
    const InfoPage page = DrawInformationPage(f.k, QSize(640, 480));
    QVERIFY(!page.canvas);
}

void TestPages::readTextLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("utf-8") << QByteArray("Gr\xc3\xb6\xc3\x9f" "e\nzwei\n") << QStringList{u"Größe"_qs, "zwei"};
    QTest::newRow("latin-1") << QByteArray("Gr\xf6\xdf" "e\nzwei\n") << QStringList{u"Größe"_qs, "zwei"};
    QTest::newRow("crlf, no final line end") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("only a line end") << QByteArray("\n") << QStringList{""};
}

void TestPages::readTextLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("t.txt"), bytes);
    QCOMPARE(ReadTextLines(path), lines);
}

void TestPages::readTextLinesRefusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("name");   // in a fresh folder, or absolute
    QTest::newRow("FIFO") << "fifo.txt";
    QTest::newRow("character device") << "/dev/null";
    QTest::newRow("folder") << "sub.txt";
}

void TestPages::readTextLinesRefusesWhatIsNoFile()
{
    // The reader itself refuses, not only the check before it: a name checked
    // as a file may be a FIFO by the time it is read, and opening that for
    // reading would wait for a writer.
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(mkfifo(QFile::encodeName(dir.filePath("fifo.txt")).constData(), 0600) == 0);
    QVERIFY(QDir(dir.path()).mkdir("sub.txt"));
    const QString path = QDir::isAbsolutePath(name) ? name : dir.filePath(name);
    const std::optional<QString> message = WithoutWaitingOn(path, [path] {
        try {
            ReadTextLines(path);
        } catch (const std::exception& e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    });
    if (!message)
        QFAIL("ReadTextLines waited on opening the file");
    QVERIFY2(message->startsWith(path + " cannot be opened: "), qPrintable(*message));
}

void TestPages::locateTextFile()
{
    // A program installed at <prefix>/bin, started in a folder of its own.
    QTemporaryDir prefix, work;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/lumorra")));
    const QString data = prefix.filePath(QStringLiteral("share/lumorra"));
    WriteFile(prefix, QStringLiteral("share/lumorra/info.txt"), "installed\n");
    WriteFile(prefix, QStringLiteral("share/lumorra/only-installed.txt"), "installed\n");
    WriteFile(work, QStringLiteral("info.txt"), "here\n");
    const QString folder = DataFolderOf(prefix.filePath(QStringLiteral("bin/Lumorra")));

    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.path()));
    const QString here = LocateTextFile(QStringLiteral("info.txt"), folder);
    const QString installed = LocateTextFile(QStringLiteral("only-installed.txt"), folder);
    const QString missing = LocateTextFile(QStringLiteral("nowhere-at-all.txt"), folder);
    const QString withoutFolder = LocateTextFile(QStringLiteral("only-installed.txt"), QString());
    QDir::setCurrent(saved);

    // The working folder first, then the data folder.
    QCOMPARE(here, QStringLiteral("info.txt"));
    QCOMPARE(installed, QDir(data).filePath(QStringLiteral("only-installed.txt")));
    QVERIFY(missing.isEmpty());
    QVERIFY(withoutFolder.isEmpty());
    QVERIFY(LocateTextFile(QString(), folder).isEmpty());
    // A full path is taken as it is, never looked up elsewhere.
    QVERIFY(LocateTextFile(work.filePath(QStringLiteral("only-installed.txt")), folder).isEmpty());
}

void TestPages::dataFolderBesideTheProgram_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("folder");
    QTest::newRow("system") << "/usr/bin/Lumorra" << "/usr/share/lumorra";
    QTest::newRow("any prefix") << "/home/kim/apps/lumorra-4/bin/Lumorra" << "/home/kim/apps/lumorra-4/share/lumorra";
    QTest::newRow("path with dots") << "/opt/x/bin/../bin/./Lumorra" << "/opt/x/share/lumorra";
    QTest::newRow("none") << "" << "";
    // The program of this build, never installed, reads the source tree's data; a program in
    // another folder of the build does not.
    const QString build = QFileInfo(QStringLiteral(LUMORRA_PROGRAM_PATH)).absolutePath();
    QTest::newRow("build folder") << QStringLiteral(LUMORRA_PROGRAM_PATH)
                                  << QDir::cleanPath(QStringLiteral(LUMORRA_SOURCE_DIR "/data"));
    QTest::newRow("below the build folder") << build + QStringLiteral("/bench/Lumorra")
                                            << QDir::cleanPath(build + QStringLiteral("/share/lumorra"));
}

void TestPages::dataFolderBesideTheProgram()
{
    QFETCH(QString, executable);
    QFETCH(QString, folder);
    QCOMPARE(DataFolderOf(executable), folder);
}

void TestPages::titleAndInfoFileFromProgramPath_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("infoFile");
    QTest::newRow("installed") << "/usr/bin/Lumorra" << "Lumorra" << "Lumorra.txt";
    QTest::newRow("extension") << "/x/Demo.exe" << "Demo" << "Demo.txt";
    QTest::newRow("dotted folder") << "/opt/v4.0/Lumorra" << "Lumorra" << "Lumorra.txt";
    QTest::newRow("windows path") << "C:\\Apps\\Demo.exe" << "Demo" << "Demo.txt";
    QTest::newRow("windows path, slashes") << "C:/Prog/Demo.exe" << "Demo" << "Demo.txt";
    QTest::newRow("windows dotted folder") << "C:\\Apps.old\\Demo" << "Demo" << "Demo.txt";
    QTest::newRow("two dots") << "/a/Demo.v2.exe" << "Demo.v2" << "Demo.v2.txt";
    QTest::newRow("bare name") << "Lumorra" << "Lumorra" << "Lumorra.txt";
    QTest::newRow("no path") << "" << "" << "";
}

void TestPages::titleAndInfoFileFromProgramPath()
{
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QFETCH(QString, infoFile);
    FixedHost host{10, 10};
    ProgramContext context;
    Kernel k{host, context, executable};
    ShellInit(context, executable);
    QCOMPARE(k.Program().ProgramTitle, title);
    QCOMPARE(k.Program().InfoFileName, infoFile);
    QVERIFY(k.Program().StepProcedure && k.Program().InputProcedure);
}

void TestPages::installedAnywhere()
{
    // The build's own install rules, into a prefix no build knew of.
    // The programs lie at the top of the build folder.
    const QString build = QFileInfo(QStringLiteral(LUMORRA_PROGRAM_PATH)).absolutePath();
    if (!QFile::exists(build + QStringLiteral("/Lumorra")) || !QFile::exists(build + QStringLiteral("/lumorra-render")))
        QSKIP("the programs are not built in this build folder");
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (cmake.isEmpty())
        QSKIP("no cmake to install with");
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(cmake, {QStringLiteral("--install"), build, QStringLiteral("--prefix"), prefix.path()});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0, install.readAll().constData());

    const QString program = prefix.filePath(QStringLiteral("bin/Lumorra"));
    QVERIFY(QFileInfo(program).isExecutable());
    const QString folder = DataFolderOf(program);
    QCOMPARE(folder, QDir::cleanPath(prefix.filePath(QStringLiteral("share/lumorra"))));
    for (const QString& name : {QStringLiteral("Lumorra.txt"), QStringLiteral("eLumorra.txt"),
                                QStringLiteral("LumorraHilfe.txt"), QStringLiteral("eLumorraHelp.txt")}) {
        QCOMPARE(LocateTextFile(name, folder), QDir(folder).filePath(name));
        QCOMPARE(ReadTextLines(QDir(folder).filePath(name)),
                 ReadTextLines(QStringLiteral(LUMORRA_SOURCE_DIR "/data/") + name));
    }
    QCOMPARE(QFile::exists(QDir(folder).filePath(QStringLiteral("presets.ini"))),
             QFile::exists(QStringLiteral(LUMORRA_SOURCE_DIR "/data/presets.ini")));
}

void TestPages::showTextFile()
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("page.txt"), "WWWWWWWWWW\nsecond\n");
    Fixture f;
    f.k.Program().InfoText = QStringLiteral("about");
    f.surface.font.name = QStringLiteral("Courier New");
    f.surface.font.size = 10;
    TextPageState state;
    const int cursorY = f.k.Text().CursorY();

    ShowTextFile(f.k, state, path, 12);
    QVERIFY(state.TextPageShown);
    QCOMPARE(state.SavedInfoText, QStringLiteral("about"));
    QVERIFY(f.k.Program().InfoText.isEmpty());
    // The font and its cell are back, so the pictures after the page keep
    // their line spacing; the page's lines went one page cell apart.
    QCOMPARE(f.surface.font.name, QStringLiteral("Courier New"));
    QCOMPARE(f.surface.font.size, 10);
    Canvas pageFont(1, 1);
    pageFont.font.name = QStringLiteral("Courier");
    pageFont.font.size = 12;
    QVERIFY(pageFont.textHeight(QStringLiteral("T")) != f.surface.textHeight(QStringLiteral("T")));
    QCOMPARE(f.k.CharHeight(), f.surface.textHeight(QStringLiteral("T")));
    QCOMPARE(f.k.CharWidth(), f.surface.textWidth(QStringLiteral("T")));
    // An empty line first, then the two lines, each one page cell lower.
    QCOMPARE(f.k.Text().CursorY(), cursorY + 3 * pageFont.textHeight(QStringLiteral("T")));

    // The drawing area (client less status bar) is white; beyond it the surface
    // keeps the window colour; the text is black.
    const PackedColor white = f.k.TableColor(ColorWhite);
    QCOMPARE(f.surface.pixel(639, 457), white);
    QCOMPARE(f.surface.pixel(0, 0), white);
    QCOMPARE(f.surface.pixel(645, 10), Pack(0, 0, 0));
    QCOMPARE(f.surface.pixel(10, 470), Pack(0, 0, 0));
    QVERIFY(CountPixels(f.surface, QRect(0, 0, 640, 80), f.k.TableColor(ColorBlack)) > 50);

    QVERIFY(DismissTextPage(f.k, state));
    QVERIFY(!state.TextPageShown);
    QCOMPARE(f.k.Program().InfoText, QStringLiteral("about"));
    QCOMPARE(f.surface.pixel(10, 10), Pack(0, 0, 0));
    QVERIFY(!DismissTextPage(f.k, state));
}

void TestPages::longPageScrolls()
{
    // 60 lines on a 458-row drawing area: as many lines as end on it are
    // drawn, and scrolled the page shows the others.
    QTemporaryDir dir;
    QByteArray text, tail;
    Canvas pageFont(1, 1);
    pageFont.font.name = QStringLiteral("Courier");
    pageFont.font.size = 12;
    const int cell = pageFont.textHeight(QStringLiteral("T"));
    Fixture f;
    const int rows = (f.k.ScreenHeight() - f.k.Text().CursorY()) / cell;
    QVERIFY(rows > 5 && rows < 60);
    for (int i = 1; i <= 60; ++i) {
        const QByteArray line = "line " + QByteArray::number(i) + "\n";
        text += line;
        if (i > 60 - rows)
            tail += line;
    }
    const QString path = WriteFile(dir, QStringLiteral("long.txt"), text);
    TextPageState state;
    ShowTextFile(f.k, state, path, 12);
    QCOMPARE(state.RowsShown, rows);
    QCOMPARE(state.FirstLine, 0);
    const QImage first = f.surface.image().copy();
    QVERIFY(!ScrollTextPage(f.k, state, -4));
    QVERIFY(f.surface.image() == first);

    // At the end (asked beyond it), the page is the one of its last lines alone.
    QVERIFY(ScrollTextPage(f.k, state, 1000));
    QCOMPARE(state.FirstLine, 60 - rows);
    Fixture lastLines;
    TextPageState other;
    ShowTextFile(lastLines.k, other, WriteFile(dir, QStringLiteral("tail.txt"), tail), 12);
    QCOMPARE(other.RowsShown, rows);
    // (Below the drawing area, under the status bar, the line cut off before stays.)
    const QRect area(0, 0, f.k.ScreenWidth(), f.k.ScreenHeight());
    QVERIFY(f.surface.image().copy(area) == lastLines.surface.image().copy(area));
    // The window's character cell stays through the drawing.
    QCOMPARE(f.k.CharHeight(), f.surface.textHeight(QStringLiteral("T")));

    QVERIFY(ScrollTextPage(f.k, state, 0));
    QVERIFY(f.surface.image() == first);
    QVERIFY(DismissTextPage(f.k, state));
    QVERIFY(!ScrollTextPage(f.k, state, 3));
}

void TestPages::showTextFileMissing()
{
    Fixture f;
    f.k.Program().InfoText = QStringLiteral("about");
    TextPageState state;
    ShowTextFile(f.k, state, QStringLiteral("/nonexistent/folder/x.txt"), 12);
    QVERIFY(!state.TextPageShown);
    QCOMPARE(f.k.Program().InfoText, QStringLiteral("about"));
    QCOMPARE(f.surface.pixel(10, 10), Pack(0, 0, 0));
}

void TestPages::shippedTextsFitThePage_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("German") << QStringLiteral("Lumorra.txt");
    QTest::newRow("English") << QStringLiteral("eLumorra.txt");
}

void TestPages::shippedTextsFitThePage()
{
    // Shown in Courier 12 pt from one line below the top on a 1024 x 768 screen.
    QFETCH(QString, name);
    const QString path = QStringLiteral(LUMORRA_SOURCE_DIR "/data/") + name;
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    QVERIFY2(!utf8.hasError(), "the texts are UTF-8");
    const QStringList lines = ReadTextLines(path);
    QVERIFY(lines.size() >= 10);
    Canvas measure(1, 1);
    measure.font.name = QStringLiteral("Courier");
    measure.font.size = 12;
    const int rows = (768 - 22 - 30) / measure.textHeight(QStringLiteral("T"));
    QVERIFY2(lines.size() + 2 <= rows, qPrintable(QStringLiteral("%1 lines, room for %2").arg(lines.size()).arg(rows)));
    for (const QString& line : lines) {
        QVERIFY2(measure.textWidth(line) + measure.textWidth(QStringLiteral("T")) <= 1024, qPrintable(line));
        QVERIFY(!line.contains(QLatin1Char('\t')));
    }
}

QTEST_MAIN(TestPages)
#include "tst_pages.moc"

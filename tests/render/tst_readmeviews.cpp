// The README's picture of the linked views is what the program draws now: the
// renderer's command shown under it runs again, and its finished picture is
// compared with the picture in docs/, pixel for pixel. Texts are part of the
// picture, so the comparison needs the fonts it was made with: the program's
// "Courier New" resolved to Liberation Mono (fonts-liberation); elsewhere the
// test is skipped and says so.
#include "kernel/canvas.h"
#include "runrender.h"

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Readme = QStringLiteral(LUMORRA_SOURCE_DIR "/README.md");
const QString Picture = QStringLiteral(LUMORRA_SOURCE_DIR "/docs/views.png");
const QString CommandStart = QStringLiteral("build/lumorra-render ");

// The renderer's options on the README's command line; empty when there is
// not exactly one such line.
QStringList ReadmeCommand()
{
    QFile f(Readme);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList found;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (line.startsWith(CommandStart))
            found << line.mid(CommandStart.size()).trimmed();
    if (found.size() != 1)
        return {};
    return found.first().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

} // namespace

class TestReadmeViews : public QObject {
    Q_OBJECT
private slots:
    void commandShowsTheLinkedViews();
    void pictureIsWhatTheProgramDraws();
};

void TestReadmeViews::commandShowsTheLinkedViews()
{
    const QStringList args = ReadmeCommand();
    QVERIFY2(!args.isEmpty(), "README.md needs one line starting with build/lumorra-render");
    for (const char* option : {"--spacetime", "--measure", "--legend", "--only-last", "--out"})
        QVERIFY2(args.contains(QLatin1String(option)), option);
    QVERIFY(QFile::exists(Picture));
}

void TestReadmeViews::pictureIsWhatTheProgramDraws()
{
    const QFont font = lumorra::Canvas::exactFont(QStringLiteral("Courier New"), false, 13);
    const QString family = QFontInfo(font).family();
    if (family != QLatin1String("Liberation Mono"))
        QSKIP(qPrintable(QStringLiteral("the texts are drawn in %1, not Liberation Mono as in the README's picture")
                             .arg(family)));
    QStringList args = ReadmeCommand();
    QVERIFY(!args.isEmpty());
    QTemporaryDir out;
    QVERIFY(out.isValid());
    const qsizetype at = args.indexOf(QStringLiteral("--out"));
    QVERIFY(at >= 0 && at + 1 < args.size());
    args[at + 1] = out.path();
    const RenderResult r = RunInProcess(args);
    QVERIFY2(r.finished && r.status == 0, qPrintable(r.err));
    const QStringList frames = QDir(out.path()).entryList({QStringLiteral("frame-*.png")}, QDir::Files);
    QCOMPARE(frames.size(), 1);

    const QImage drawn = QImage(out.filePath(frames.first())).convertToFormat(QImage::Format_RGB32);
    const QImage shown = QImage(Picture).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!drawn.isNull() && !shown.isNull());
    QCOMPARE(shown.size(), drawn.size());
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += drawn.pixel(x, y) != shown.pixel(x, y);
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ from docs/views.png; "
                                                       "`make views-picture` makes it again")
                                            .arg(differing)));
}

QTEST_MAIN(TestReadmeViews)
#include "tst_readmeviews.moc"

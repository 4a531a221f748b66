// The renderer's camera picture and its table of corners: each visible
// corner's u,v in the written picture falls on the object's drawing there,
// and without the camera picture u and v stay empty.

#include "runrender.h"

#include "picture/cameracast.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumorra;

namespace {

QList<QStringList> ReadCsv(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QStringList> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
        rows << line.split(u',');
    return rows;
}

// Whether a colour is one the object is drawn in: a face, its grid lines or an edge.
bool ObjectColour(QRgb c)
{
    if (c == EdgeColour(false))
        return true;
    for (const CameraFace f : {CameraFace::Front, CameraFace::Back, CameraFace::Near, CameraFace::Far,
                               CameraFace::Top, CameraFace::Bottom})
        if (c == FaceColour(f) || c == GridColour(FaceColour(f)))
            return true;
    return false;
}

} // namespace

class TestCameraTable : public QObject {
    Q_OBJECT

private slots:
    void cornersFallOnTheirPixels_data();
    void cornersFallOnTheirPixels();
};

void TestCameraTable::cornersFallOnTheirPixels_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("corners");
    QTest::newRow("block 0.9 pass") << QStringList{"--object", "q", "--flight", "v", "--relativistic", "j"} << 8;
    QTest::newRow("block classical with compare")
        << QStringList{"--object", "q", "--flight", "v", "--relativistic", "n", "--compare"} << 8;
    QTest::newRow("stick head-on") << QStringList{"--object", "s", "--flight", "f", "--relativistic", "j", "--position", "-60"}
                                   << 4;
}

void TestCameraTable::cornersFallOnTheirPixels()
{
    QFETCH(QStringList, args);
    QFETCH(int, corners);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QStringList common = QStringList{"--size", "1200x800", "--simultaneous", "n", "--velocity", "0.9",
                                           "--pictures", "4", "--only-last", "--out", dir.path()}
                               + args;
    const QString withCamera = dir.filePath("camera.csv"), without = dir.filePath("plain.csv");
    RenderResult r = RunInProcess(common + QStringList{"--camera", "--camera-table", withCamera});
    QCOMPARE(r.status, 0);
    const QStringList frames = QDir(dir.path()).entryList({"*.png"});
    QCOMPARE(frames.size(), 1);
    QImage picture(dir.filePath(frames.front()));
    QVERIFY(!picture.isNull());
    picture = picture.convertToFormat(QImage::Format_RGB32);
    r = RunInProcess(common + QStringList{"--camera-table", without});
    QCOMPARE(r.status, 0);

    const QList<QStringList> placed = ReadCsv(withCamera), plain = ReadCsv(without);
    QCOMPARE(placed.size(), corners + 1);
    QCOMPARE(placed.front().join(u','),
             QStringLiteral("corner,rest_x,rest_y,rest_z,emission_time,emission_x,emission_y,emission_z,visible,doppler,u,v"));
    int checked = 0;
    for (int k = 1; k <= corners; ++k) {
        // Everything but the pixel is the same without the camera picture.
        QCOMPARE(plain[k].mid(0, 10), placed[k].mid(0, 10));
        QVERIFY(plain[k][10].isEmpty() && plain[k][11].isEmpty());
        if (placed[k][8] != QLatin1String("1"))
            continue;
        QVERIFY2(!placed[k][10].isEmpty(), qPrintable(placed[k].join(u',')));
        const int u = placed[k][10].toInt(), v = placed[k][11].toInt();
        // The corner's own pixel or a neighbour is drawn in the object's colours.
        bool onObject = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                onObject = onObject || ObjectColour(picture.pixel(u + dx, v + dy));
        QVERIFY2(onObject, qPrintable(placed[k].join(u',')));
        ++checked;
    }
    QVERIFY(checked >= 2);
}

QTEST_MAIN(TestCameraTable)
#include "tst_cameratable.moc"

// A projector's picture: letters at least a 50th of the height tall at every
// size, measured on the drawn header; the outline over the rays; the plan
// view built up during a forward run.

#include "kernel/color.h"
#include "picture/look.h"
#include "simulation/offscreenrun.h"

#include <QtTest>
#include <algorithm>
#include <cmath>

using namespace lumorra;

Q_DECLARE_METATYPE(QSize)

namespace {

ParameterSet Block()
{
    ParameterSet p;
    p.RowCount = 2;
    p.Relativistic = true;
    p.Simultaneous = false;
    p.VelocityText = QString::number(p.Velocity);
    p.PositionText = QString::number(p.PhotoPosition);
    return p;
}

// The height of the first line of ink in the right quarter of the picture's
// top: the header's "v = 0.8*c", whose digits stand as tall as capitals.
int HeaderDigitHeight(const QImage& image)
{
    const auto inked = [&](int y) {
        for (int x = image.width() * 3 / 4; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0)
                return true;
        return false;
    };
    int y = 0;
    while (y < image.height() && !inked(y))
        ++y;
    const int top = y;
    while (y < image.height() && inked(y))
        ++y;
    return y - top;
}

// How far c lies from page towards ink, as an antialiased edge mixes them
// (1: ink itself); -1 for a colour that is no such mix.
double InkShare(QRgb c, QRgb page, QRgb ink)
{
    const double d[3] = {double(qRed(ink)) - qRed(page), double(qGreen(ink)) - qGreen(page), double(qBlue(ink)) - qBlue(page)};
    const double v[3] = {double(qRed(c)) - qRed(page), double(qGreen(c)) - qGreen(page), double(qBlue(c)) - qBlue(page)};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double share = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / dd;
    double off = 0;
    for (int i = 0; i < 3; ++i)
        off = std::max(off, std::abs(v[i] - share * d[i]));
    return off < 24 ? share : -1;
}

} // namespace

Q_DECLARE_METATYPE(lumorra::PictureLook)

class TestProjector : public QObject {
    Q_OBJECT
private slots:
    void headerLetters_data();
    void headerLetters();
    void outlineOverTheRays();
    void planViewBuildsUp_data();
    void planViewBuildsUp();
};

void TestProjector::headerLetters_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("views");
    QTest::newRow("720") << QSize(1280, 720) << false;
    QTest::newRow("1080") << QSize(1920, 1080) << false;
    QTest::newRow("1440") << QSize(2560, 1440) << false;
    QTest::newRow("1080 with every view") << QSize(1920, 1080) << true;
    QTest::newRow("2160 with every view") << QSize(3840, 2160) << true;
}

void TestProjector::headerLetters()
{
    QFETCH(QSize, area);
    QFETCH(bool, views);
    OffscreenRun screen(Block(), Language::English, area);
    OffscreenRun projector(Block(), Language::English, area, PictureLook{false, true});
    if (views) {
        ExtraViews all;
        all.spaceTime = all.measure = all.legend = true;
        projector.Sim.SetViews(all);
    }
    const std::int64_t last = *screen.Sim.Timeline().LastFrame();
    screen.Draw(last);
    projector.Draw(last);
    const int plain = HeaderDigitHeight(screen.Image()), grown = HeaderDigitHeight(projector.Image());
    const QByteArray heights = QByteArray::number(plain) + " -> " + QByteArray::number(grown);
    QVERIFY2(grown * 50 >= area.height(), heights);
    QVERIFY2(grown > plain, heights);
    // Not so large that the header crowds out the picture.
    QVERIFY2(grown * 30 <= area.height(), heights);
    // The window's font is back after the frame.
    QCOMPARE(projector.Surface.font.size, screen.Surface.font.size);
}

void TestProjector::outlineOverTheRays()
{
    // Along the finished outline, between each two emission points, the
    // outline's colour shows: the rays of the other row, which cross it, and
    // the axes are beneath it.
    OffscreenRun r(Block(), Language::English, QSize(1920, 1080), PictureLook{false, true});
    r.Draw(*r.Sim.Timeline().LastFrame());
    const QRgb red = ToQRgb(r.K.TableColor(ColorLightRed)) & 0xffffff;
    const auto screen = [&](const RayPoint& q) {
        return QPointF(r.K.WorldToScreenX(q.Position.X), r.K.WorldToScreenY(q.Position.Z));
    };
    int covered = 0;
    for (int row = 1; row <= 2; ++row)
        for (int k = 1; k < r.Sim.RunParameters().RayCount; ++k) {
            const QPointF a = screen(r.Sim.Run().Points()[row][k]), b = screen(r.Sim.Run().Points()[row][k + 1]);
            for (int s = 0; s <= 10; ++s)
                covered += (r.Image().pixel((a + (b - a) * s / 10).toPoint()) & 0xffffff) != red;
        }
    QCOMPARE(covered, 0);
}

void TestProjector::planViewBuildsUp_data()
{
    QTest::addColumn<PictureLook>("look");
    QTest::newRow("projector") << PictureLook{false, true};
    QTest::newRow("modern") << PictureLook{false, false, false, PictureStyle::Modern};
    QTest::newRow("light") << PictureLook{false, false, false, PictureStyle::Light};
}

void TestProjector::planViewBuildsUp()
{
    // A forward run for a projector or in today's styles shows the axes from
    // its first frame, and marks each point as its light leaves; the classic
    // screen's run shows neither.
    QFETCH(PictureLook, look);
    OffscreenRun screen(Block(), Language::English, QSize(1920, 1080));
    OffscreenRun projector(Block(), Language::English, QSize(1920, 1080), look);
    QVERIFY(projector.Sim.RunParameters().Forward);
    const auto pixel = [](const OffscreenRun& r, int x, int z) {
        return r.Image().pixel(r.K.WorldToScreenX(x), r.K.WorldToScreenY(z)) & 0xffffff;
    };
    screen.Draw(0);
    projector.Draw(0);
    const QRgb axis = ToQRgb(projector.K.TableColor(ColorDarkGray)) & 0xffffff;
    const QRgb page = ToQRgb(projector.K.TableColor(ColorBlack)) & 0xffffff;
    // On the flight line between the object and the camera, and on the z axis
    // (level and upright, so smooth ones too cover their pixels whole).
    QCOMPARE(pixel(projector, -10, 0), axis);
    QCOMPARE(pixel(projector, 0, -60), axis);
    QCOMPARE(pixel(screen, -10, 0), 0u);
    QCOMPARE(pixel(screen, 0, -60), 0u);

    // Half way through the emissions: a cross on each point that has sent its light, none on the others.
    const PointTableType& points = projector.Sim.Run().Points();
    const RunTimeline& timeline = projector.Sim.Timeline();
    double first = 0, last = -1e300;
    for (int row = 1; row <= 2; ++row)
        for (int k = 1; k <= projector.Sim.RunParameters().RayCount; ++k) {
            first = std::min(first, points[row][k].EmitTime);
            last = std::max(last, points[row][k].EmitTime);
        }
    const std::int64_t middle = timeline.FrameAt((first + last) / 2);
    projector.Draw(middle);
    const double t = projector.Sim.SimTime();
    QVERIFY(t > first && t < last);
    int sent = 0, waiting = 0;
    for (int row = 1; row <= 2; ++row)
        for (int k = 1; k <= projector.Sim.RunParameters().RayCount; ++k) {
            const RayPoint& q = points[row][k];
            const int arm = ScaledPixels(3, projector.Sim.FrameScale());
            const int colour = (q.Position.X < 0) ? ColorYellow : ColorBrown;
            const QRgb ink = ToQRgb(projector.K.TableColor(colour)) & 0xffffff;
            const QPoint at(projector.K.WorldToScreenX(q.Position.X), projector.K.WorldToScreenY(q.Position.Z));
            // Half way along the cross's lower right arm: ink, or mostly ink on a smooth diagonal.
            const bool marked = InkShare(projector.Image().pixel(at + QPoint(arm / 2, arm / 2)), page, ink) > 0.5;
            QVERIFY2(marked == (t >= q.EmitTime), qPrintable(QStringLiteral("row %1 point %2").arg(row).arg(k)));
            ++(marked ? sent : waiting);
        }
    QVERIFY(sent > 0 && waiting > 0);
}

QTEST_MAIN(TestProjector)
#include "tst_projector.moc"

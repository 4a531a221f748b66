// A projector's picture: letters at least a 50th of the height tall at every
// size, measured on the drawn header; the outline over the rays; the plan
// view built up during a forward run.

#include "kernel/color.h"
#include "kernel/worldmap.h"
#include "picture/look.h"
#include "picture/raythinning.h"
#include "simulation/offscreenrun.h"
#include "blockrun.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace lumorra;
using lumorra::test::Block;

Q_DECLARE_METATYPE(QSize)
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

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

} // namespace

class TestProjector : public QObject {
    Q_OBJECT
private slots:
    void headerLetters_data();
    void headerLetters();
    void outlineOverTheRays();
    void planViewBuildsUp();
    void thinningKeepsRaysApart_data();
    void thinningKeepsRaysApart();
    void cameraLettersAndAxisLabels_data();
    void cameraLettersAndAxisLabels();
    void raysStayApartNearTheCamera_data();
    void raysStayApartNearTheCamera();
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

void TestProjector::planViewBuildsUp()
{
    // A forward run for a projector shows the axes from its first frame, and
    // marks each point as its light leaves; the screen's run shows neither.
    OffscreenRun screen(Block(), Language::English, QSize(1920, 1080));
    OffscreenRun projector(Block(), Language::English, QSize(1920, 1080), PictureLook{false, true});
    QVERIFY(projector.Sim.RunParameters().Forward);
    const auto pixel = [](const OffscreenRun& r, int x, int z) {
        return r.Image().pixel(r.K.WorldToScreenX(x), r.K.WorldToScreenY(z)) & 0xffffff;
    };
    screen.Draw(0);
    projector.Draw(0);
    const QRgb axis = ToQRgb(projector.K.TableColor(ColorDarkGray)) & 0xffffff;
    // On the flight line between the object and the camera, and on the z axis.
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
            // Half way along the cross's lower right arm.
            const bool marked = (projector.Image().pixel(at + QPoint(arm / 2, arm / 2)) & 0xffffff) == ink;
            QVERIFY2(marked == (t >= q.EmitTime), qPrintable(QStringLiteral("row %1 point %2").arg(row).arg(k)));
            ++(marked ? sent : waiting);
        }
    QVERIFY(sent > 0 && waiting > 0);
}

void TestProjector::thinningKeepsRaysApart_data()
{
    QTest::addColumn<std::vector<double>>("directions");
    QTest::addColumn<double>("gap");
    std::vector<double> even, uneven, wide;
    for (int i = 0; i < 29; ++i) {
        even.push_back(2.9 + 0.004 * i);
        uneven.push_back(-0.3 + 0.02 * std::pow(i / 28.0, 3) + 0.0005 * i);
    }
    for (int i = 0; i < 7; ++i)
        wide.push_back(i * std::numbers::pi / 4);
    QTest::newRow("29 rays, evenly") << even << 6.0;
    QTest::newRow("29 rays, bunched at one end") << uneven << 4.0;
    QTest::newRow("7 rays round the camera") << wide << 6.0;
    QTest::newRow("two rays") << std::vector<double>{0.1, 0.1001} << 6.0;
}

void TestProjector::thinningKeepsRaysApart()
{
    // At any distance from the camera, the rays that reach that far are each
    // at least the gap from the next one (measured across, r sin of the angle
    // between them), the fan's edges reach the camera, and beyond the largest
    // radius every ray is drawn.
    QFETCH(std::vector<double>, directions);
    QFETCH(double, gap);
    const std::vector<double> radii = ThinningRadii(directions, gap);
    QCOMPARE(radii.size(), directions.size());
    QCOMPARE(radii.front(), 0.0);
    QCOMPARE(radii.back(), 0.0);
    const double largest = *std::max_element(radii.begin(), radii.end());
    for (double r = 1; r <= largest * 1.01 + 1; r *= 1.1) {
        std::vector<double> reaching;
        for (std::size_t i = 0; i < radii.size(); ++i)
            if (radii[i] <= r)
                reaching.push_back(directions[i]);
        // The fan's two edges reach the camera, however near they run.
        for (std::size_t i = 1; i < reaching.size(); ++i) {
            if (reaching.size() == 2)
                break;
            const double across = r * std::sin(std::min(std::abs(reaching[i] - reaching[i - 1]), std::numbers::pi / 2));
            QVERIFY2(across >= gap * (1 - 1e-9), qPrintable(QStringLiteral("%1 apart at r = %2").arg(across).arg(r)));
        }
        if (r > largest)
            QCOMPARE(reaching.size(), directions.size());
    }
}

// The rows of rect that hold a pixel of colour, as runs: first row, height.
QList<QPair<int, int>> InkedRuns(const QImage& image, const QRect& rect, QRgb colour)
{
    QList<QPair<int, int>> runs;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        bool inked = false;
        for (int x = rect.left(); x <= rect.right() && !inked; ++x)
            inked = (image.pixel(x, y) & 0xffffff) == colour;
        if (!inked)
            continue;
        if (!runs.isEmpty() && runs.back().first + runs.back().second == y)
            ++runs.back().second;
        else
            runs.append({y, 1});
    }
    return runs;
}

void TestProjector::cameraLettersAndAxisLabels_data()
{
    QTest::addColumn<QSize>("area");
    QTest::newRow("720") << QSize(1280, 720);
    QTest::newRow("1080") << QSize(1920, 1080);
}

void TestProjector::cameraLettersAndAxisLabels()
{
    // Every view on, the camera picture too, a block passing at 0.9 c: the
    // camera picture's name is as tall as the header's letters (it stayed at
    // the screen's size), and the plan view's z labels, in their colour left
    // of the z axis, stand apart, none stacked on the next.
    QFETCH(QSize, area);
    ParameterSet p = Block();
    p.PassBy = true;
    p.Velocity = 0.9;
    p.VelocityText = QStringLiteral("0.9");
    OffscreenRun r(p, Language::English, area, PictureLook{false, true});
    ExtraViews all;
    all.spaceTime = all.measure = all.legend = all.camera = true;
    r.Sim.SetViews(all);
    r.Draw(*r.Sim.Timeline().LastFrame());
    QVERIFY(r.Sim.Placement() && !r.Sim.Placement()->rects.camera.isEmpty());
    const QRect camera = r.Sim.Placement()->rects.camera;
    const int header = HeaderDigitHeight(r.Image());
    const QList<QPair<int, int>> name = InkedRuns(r.Image(), camera, 0xffffff);
    QVERIFY(!name.isEmpty());
    QVERIFY2(name.front().second * 10 >= header * 8,
             qPrintable(QStringLiteral("name %1 px tall, header %2 px").arg(name.front().second).arg(header)));

    const QRgb label = ToQRgb(r.K.TableColor(ColorLightGray)) & 0xffffff;
    const WorldMap& plan = r.Sim.Placement()->plan;
    const int axis = plan.WorldToScreenX(0);
    // Above the camera, whose box is drawn in the labels' grey.
    const QRect column(QPoint(std::max(0, axis - 4 * header), plan.ViewTop()),
                       QPoint(axis - 2, plan.WorldToScreenY(0) - header));
    const QList<QPair<int, int>> labels = InkedRuns(r.Image(), column, label);
    QVERIFY(!labels.isEmpty());
    // Each label's box would cover the lower part of the one above, so the
    // tops of the labels must stand at least a digit's height (the header's) apart.
    for (qsizetype i = 1; i < labels.size(); ++i)
        QVERIFY2(labels[i].first - labels[i - 1].first > header,
                 qPrintable(QStringLiteral("labels at rows %1 and %2, digits %3 px tall").arg(labels[i - 1].first).arg(labels[i].first).arg(header)));
}

void TestProjector::raysStayApartNearTheCamera_data()
{
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<QSize>("area");
    QTest::newRow("passing block, 720 rows") << true << QSize(1280, 720);
    QTest::newRow("head-on block, 720 rows") << false << QSize(1280, 720);
    QTest::newRow("passing block, 1080 rows") << true << QSize(1920, 1080);
}

void TestProjector::raysStayApartNearTheCamera()
{
    // 29 rays, a projector: on lines across the fan a quarter and half of the
    // way from the camera to the nearest point, no stretch of ray colour is
    // wider than two rays side by side (the two rows' rays may run together),
    // and most of the fan's width there is dark; there was a solid wedge.
    QFETCH(bool, passBy);
    QFETCH(QSize, area);
    ParameterSet p = Block();
    p.PassBy = passBy;
    p.RayCount = 29;
    p.Velocity = 0.9;
    p.VelocityText = QStringLiteral("0.9");
    OffscreenRun r(p, Language::English, area, PictureLook{false, true});
    r.Draw(*r.Sim.Timeline().LastFrame());
    const QRgb yellow = ToQRgb(r.K.TableColor(ColorYellow)) & 0xffffff;
    const int rayWidth = std::max(2, ScaledPixels(1, r.Sim.FrameScale()));
    const QPoint camera(r.K.WorldToScreenX(0), r.K.WorldToScreenY(0));
    int nearest = r.Image().width();
    for (int row = 1; row <= 2; ++row)
        for (int k = 1; k <= p.RayCount; ++k)
            nearest = std::min(nearest, std::abs(r.K.WorldToScreenX(r.Sim.Run().Points()[row][k].Position.X) - camera.x()));
    QVERIFY(nearest > 40);
    for (int back : {nearest / 4, nearest / 2}) {
        const int x = camera.x() - back;
        int run = 0, longest = 0, first = -1, last = -1, inked = 0;
        for (int y = 0; y < r.Image().height(); ++y) {
            const bool ray = (r.Image().pixel(x, y) & 0xffffff) == yellow;
            run = ray ? run + 1 : 0;
            longest = std::max(longest, run);
            if (ray) {
                first = first < 0 ? y : first;
                last = y;
                ++inked;
            }
        }
        const QString where = QStringLiteral(", %1 px before the camera").arg(back);
        QVERIFY2(longest <= 2 * rayWidth + 2, qPrintable(QStringLiteral("%1 px of ray colour together").arg(longest) + where));
        QVERIFY2(inked * 2 < last - first + 1, qPrintable(QStringLiteral("%1 of %2 px inked").arg(inked).arg(last - first + 1) + where));
    }
}

QTEST_MAIN(TestProjector)
#include "tst_projector.moc"

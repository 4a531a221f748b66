// A projector's picture: letters at least a 50th of the height tall at every
// size, measured on the drawn header; the outline over the rays.

#include "simulation/offscreenrun.h"

#include <QtTest>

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

} // namespace

class TestProjector : public QObject {
    Q_OBJECT
private slots:
    void headerLetters_data();
    void headerLetters();
    void outlineOverTheRays();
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

QTEST_MAIN(TestProjector)
#include "tst_projector.moc"

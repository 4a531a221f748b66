// The ruler on the picture: its line and reading drawn in the plan view and
// in the diagram, on every frame, until a new run starts.

#include "picture/ruler.h"
#include "simulation/offscreenrun.h"
#include "blockrun.h"

#include <QtTest>

using namespace lumorra;
using lumorra::test::Block;

namespace {

int PixelsOf(const QImage& image, QRgb colour, const QRect& box)
{
    int n = 0;
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

} // namespace

class TestPictureRuler : public QObject {
    Q_OBJECT
private slots:
    void drawnUntilANewRun_data();
    void drawnUntilANewRun();
};

void TestPictureRuler::drawnUntilANewRun_data()
{
    QTest::addColumn<bool>("inDiagram");
    QTest::newRow("plan view") << false;
    QTest::newRow("diagram") << true;
}

void TestPictureRuler::drawnUntilANewRun()
{
    QFETCH(bool, inDiagram);
    OffscreenRun r(Block(), Language::English, QSize(1280, 720));
    ExtraViews views;
    views.spaceTime = true;
    r.Sim.SetViews(views);
    const std::int64_t last = *r.Sim.Timeline().LastFrame();
    r.Draw(last);
    const QImage before = r.Image().copy();
    const QRgb colour = ToQRgb(r.K.TableColor(RulerColour));
    QCOMPARE(PixelsOf(before, colour, before.rect()), 0);

    const WorldMap& m = inDiagram ? r.Sim.Placement()->split->diagram : r.Sim.Placement()->plan;
    const QPoint from(m.ViewLeft() + 10, m.ViewBottom() - 10);
    const QPoint to((m.ViewLeft() + m.ViewRight()) / 2, (m.ViewTop() + m.ViewBottom()) / 2);
    const auto reading = r.Sim.RulerAt(from, to);
    QVERIFY(reading.has_value());
    QCOMPARE(reading->inDiagram, inDiagram);
    r.Sim.SetRuler(from, to);
    QVERIFY(r.Sim.RulerShown());
    const QImage& ruled = r.Image();
    // The line: its colour at the middle between the ends, within a pixel.
    const QPoint middle = (from + to) / 2;
    QVERIFY(PixelsOf(ruled, colour, QRect(middle - QPoint(1, 1), QSize(3, 3))) > 0);
    // The reading beside the end it was dragged to, up and right of it: text
    // as wide as the measured reading, in the ruler's colour.
    const int width = r.Surface.textWidth(RulerText(*reading, Language::English));
    const QRect text(to.x(), to.y() - 3 * r.K.CharHeight(), width + 20, 3 * r.K.CharHeight());
    QVERIFY2(PixelsOf(ruled, colour, text) > width / 2, QByteArray::number(PixelsOf(ruled, colour, text)));
    // Every later frame draws it too.
    r.Draw(0);
    QVERIFY(PixelsOf(r.Image(), colour, r.Image().rect()) > width / 2);

    // A new run clears it.
    r.Sim.StartRun(Block());
    QVERIFY(!r.Sim.RulerShown());
    r.Draw(last);
    QCOMPARE(r.Image(), before);
}

QTEST_MAIN(TestPictureRuler)
#include "tst_pictureruler.moc"

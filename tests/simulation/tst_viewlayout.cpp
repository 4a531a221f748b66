// The views' layout: every view in a rectangle of its own, none over
// another, and nothing drawn outside them, at the sizes a class meets; the
// table folds away first, then the key; the camera picture takes what they leave.

#include "picture/extraviews.h"
#include "picture/frame.h"
#include "picture/viewlayout.h"
#include "simulation/offscreenrun.h"

#include <QtTest>

#include <optional>
#include <vector>

using namespace lumorra;

Q_DECLARE_METATYPE(QSize)

namespace {

ParameterSet HeadOnBlock(bool passBy)
{
    ParameterSet p;
    p.RowCount = 2;
    p.PassBy = passBy;
    p.Relativistic = true;
    p.Simultaneous = false;
    p.VelocityText = QString::number(p.Velocity);
    p.PositionText = QString::number(p.PhotoPosition);
    return p;
}

ExtraViews AllViews()
{
    ExtraViews v;
    v.spaceTime = v.measure = v.legend = v.camera = true;
    return v;
}

// The first pixel of image that differs from background and lies in none of
// allowed; empty when there is none.
std::optional<QPoint> Stray(const QImage& image, QRgb background, const std::vector<QRect>& allowed)
{
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffff) == (background & 0xffffff))
                continue;
            bool inside = false;
            for (const QRect& r : allowed)
                inside = inside || r.contains(x, y);
            if (!inside)
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

QByteArray Where(const std::optional<QPoint>& p)
{
    return p ? QByteArray("drawn outside at ") + QByteArray::number(p->x()) + ',' + QByteArray::number(p->y())
             : QByteArray();
}

} // namespace

class TestViewLayout : public QObject {
    Q_OBJECT
private slots:
    void everyViewInItsOwnPart_data();
    void everyViewInItsOwnPart();
    void folding_data();
    void folding();
};

void TestViewLayout::everyViewInItsOwnPart_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<bool>("projector");
    for (const QSize size : {QSize(640, 480), QSize(960, 1040), QSize(1280, 720), QSize(3840, 2160)})
        for (const bool passBy : {false, true}) {
            const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow(name + (passBy ? " pass" : " head-on")) << size << passBy << false;
        }
    QTest::newRow("1920x1080 projector") << QSize(1920, 1080) << false << true;
    QTest::newRow("3840x2160 projector pass") << QSize(3840, 2160) << true << true;
}

void TestViewLayout::everyViewInItsOwnPart()
{
    QFETCH(QSize, area);
    QFETCH(bool, passBy);
    QFETCH(bool, projector);
    OffscreenRun r(HeadOnBlock(passBy), Language::English, area, PictureLook{false, projector});
    r.Sim.SetViews(AllViews());
    r.Sim.SetCompareOutline(true);
    r.Draw(*r.Sim.Timeline().LastFrame());
    QVERIFY(r.Sim.Placement().has_value());
    const ViewsPlacement placed = *r.Sim.Placement();
    const ViewLayout& l = placed.rects;
    const std::vector<QRect> parts = l.Parts();
    const QRect whole(QPoint(0, 0), area);
    for (size_t i = 0; i < parts.size(); ++i) {
        QVERIFY(whole.contains(parts[i]));
        for (size_t j = i + 1; j < parts.size(); ++j)
            QVERIFY2(!parts[i].intersects(parts[j]), QByteArray::number(int(i)) + " overlaps " + QByteArray::number(int(j)));
    }
    QVERIFY(!l.plan.isEmpty() && !l.diagram.isEmpty() && !l.film.isEmpty() && !l.camera.isEmpty());
    QVERIFY(l.plan.contains(QRect(QPoint(placed.plan.ViewLeft(), placed.plan.ViewTop()),
                                  QPoint(placed.plan.ViewRight(), placed.plan.ViewBottom()))));
    const QRgb black = qRgb(0, 0, 0);
    QVERIFY2(!Stray(r.Image(), black, parts), Where(Stray(r.Image(), black, parts)));
    if (projector)
        return;   // the letters grow only while the whole frame is drawn

    // Each view alone, where the frame put it: only inside its own part.
    const double t = r.Sim.SimTime();
    FrameView view;
    view.compare = true;
    view.language = Language::English;
    view.planRect = l.plan;
    r.K.SetWorldMap(placed.plan);
    DrawRunFrame(r.K, r.Sim.Run(), t, view);
    QVERIFY2(!Stray(r.Image(), black, {l.plan, l.header}), Where(Stray(r.Image(), black, {l.plan, l.header})));
    const ExtraViewsFrame frame{t, true, true, false};
    struct One {
        QByteArray name;
        ExtraViews views;
        std::vector<QRect> own;
    };
    ExtraViews diagram, table, key, camera;
    diagram.spaceTime = table.measure = key.legend = camera.camera = true;
    for (const One& one : {One{"diagram", diagram, {l.diagram, l.film}}, One{"table", table, {l.table}},
                           One{"key", key, {l.legend}}, One{"camera", camera, {l.camera}}}) {
        r.K.ClearGraphics();
        ViewsPlacement alone = placed;
        if (!one.views.spaceTime)
            alone.split.reset();
        std::vector<QRect> own = one.own;
        own.push_back(l.note);
        DrawExtraViews(r.K, r.Sim.Run(), one.views, alone, frame);
        QVERIFY2(!Stray(r.Image(), black, own), Where(Stray(r.Image(), black, own)) + " by " + one.name);
    }
}

void TestViewLayout::folding_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("table");
    QTest::addColumn<QSize>("legend");
    QTest::addColumn<bool>("tableFolded");
    QTest::addColumn<bool>("legendFolded");
    QTest::addColumn<bool>("camera");   // the camera picture is on
    const QSize table(280, 200), legend(380, 280);
    QTest::newRow("room for all") << QSize(1280, 720) << table << legend << false << false << false;
    // The key may narrow to 200 pixels; the table may not.
    QTest::newRow("too narrow for the table") << QSize(600, 720) << table << legend << true << false << false;
    QTest::newRow("too low for both") << QSize(1280, 500) << table << legend << true << false << false;
    QTest::newRow("too low for the key") << QSize(1280, 300) << table << legend << true << true << false;
    QTest::newRow("too narrow for the key") << QSize(440, 720) << table << legend << true << true << false;
    QTest::newRow("key alone, fits") << QSize(640, 480) << QSize() << legend << false << false << false;
    QTest::newRow("table alone, too low") << QSize(1280, 250) << table << QSize() << true << false << false;
    // The camera picture takes the rows the others leave, at least its least.
    QTest::newRow("camera with all") << QSize(1920, 1080) << table << legend << false << false << true;
    QTest::newRow("camera takes the table's rows") << QSize(1280, 720) << table << legend << true << false << true;
    QTest::newRow("camera takes the key's rows") << QSize(1280, 420) << table << legend << true << true << true;
}

void TestViewLayout::folding()
{
    QFETCH(QSize, area);
    QFETCH(QSize, table);
    QFETCH(QSize, legend);
    QFETCH(bool, tableFolded);
    QFETCH(bool, legendFolded);
    QFETCH(bool, camera);
    ViewNeeds n;
    n.spaceTime = true;
    n.cameraPicture = camera;
    n.table = table;
    n.legend = legend;
    n.legendNarrowest = 200;
    const ViewLayout l = LayOutViews(area, n);
    QCOMPARE(l.tableFolded, tableFolded);
    QCOMPARE(l.legendFolded, legendFolded);
    QCOMPARE(l.table.isEmpty(), table.isEmpty() || tableFolded);
    QCOMPARE(l.legend.isEmpty(), legend.isEmpty() || legendFolded);
    // The note takes the last row, below everything else, only when something folded.
    QCOMPARE(l.note.isEmpty(), !tableFolded && !legendFolded);
    if (!l.note.isEmpty())
        QCOMPARE(l.note.bottom(), area.height() - 1);
    // The table whole, right-aligned in the column, which the key may widen.
    if (!l.table.isEmpty())
        QVERIFY(l.table.height() == table.height() && l.table.width() >= table.width());
    if (!l.legend.isEmpty())
        QVERIFY(l.legend.width() <= legend.width() && l.legend.width() >= n.legendNarrowest);
    if (camera) {
        // As wide as the column may be, above the table and the key.
        QVERIFY(l.camera.height() >= n.cameraLeast);
        QCOMPARE(l.camera.width(), int(area.width() * ColumnShare));
        QCOMPARE(l.camera.right(), area.width() - 1);
        for (const QRect& below : {l.table, l.legend})
            QVERIFY(below.isEmpty() || below.top() > l.camera.bottom());
    }
    // The plan view keeps the larger part of the width.
    QVERIFY(l.plan.width() + l.film.width() >= area.width() * (1 - ColumnShare) - n.gap);
}

QTEST_MAIN(TestViewLayout)
#include "tst_viewlayout.moc"

// The camera picture in the real window: its menu item, its toolbar button
// and its shortcut switch it on and the shown frame shows it (and off, the
// frame is as before); the other views' items keep it and its Doppler
// colours; the mouse on the picture reads the point it shows into the status
// bar, checked against the independent solution (../independent.h), and
// marks it in the plan view and the diagram; the mouse on the plan view's
// outline marks the point in the picture.
#include "shell/startup.h"
#include "../independent.h"
#include "model/cameraobject.h"
#include "picture/cameracast.h"
#include "picture/camerapicture.h"
#include "picture/extraviews.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "startedprogram.h"
#include "windowparts.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QToolBar>
#include <QtTest>

#include <cmath>

using namespace lumorra;
using namespace windowparts;

namespace {

class Responder : public ModalResponder {
private:
    void Answer(QPointer<TEingabeDialog> d) override
    {
        if (d && d->isVisible())
            QTest::keyClick(d->Edit, Qt::Key_Return);
    }
};

// A block passing at 0.9 c, relativistic, that ends with a finished picture.
QStringList BlockRun()
{
    return {"--lang", "en", "--start", "--simultaneous", "n", "--object", "q", "--flight", "v", "--relativistic",
            "y", "--velocity", "0.9", "--position", "-15", "--pictures", "20", "--pause", "40"};
}

// Pixels in a face's own colour: the camera picture without Doppler colours.
int FacePixels(const QImage& image)
{
    QList<QRgb> faces;
    for (const CameraFace f : {CameraFace::Front, CameraFace::Back, CameraFace::Near, CameraFace::Far,
                               CameraFace::Top, CameraFace::Bottom})
        faces << (FaceColour(f) | 0xFF000000u);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += faces.contains(image.pixel(x, y) | 0xFF000000u) ? 1 : 0;
    return n;
}

// The six numbers of the status bar's line of a point, in its order.
QList<double> Numbers(const QString& text)
{
    QList<double> numbers;
    static const QRegularExpression number(QStringLiteral("-?\\d+\\.\\d+"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers << it.next().captured().toDouble();
    return numbers;
}

// The status bar's reading of the point the mouse is on.
QLabel* Reading(const QObject* w) { return Label(w, "statusMessage"); }

// A pixel that changed from before to after within radius of at, in colour.
bool MarkedNear(const QImage& before, const QImage& after, QPoint at, int radius, QRgb colour)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y)
        for (int x = at.x() - radius; x <= at.x() + radius; ++x)
            if (after.valid(x, y) && after.pixel(x, y) != before.pixel(x, y)
                && (after.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u))
                return true;
    return false;
}

} // namespace

class TestCameraWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void switchedOnAndOff_data();
    void switchedOnAndOff();
    void otherViewsKeepTheCamera();
    void pointingReadsThePoint_data();
    void pointingReadsThePoint();
    void pointingAtTheOutlineMarksThePicture();

private:
    bool Launch(const QStringList& args);
    MainWindow* W() { return program->Window.get(); }
    const QImage& Shown() { return W()->Surface().ShownImage(); }
    // The run's camera picture as the window lays it out.
    CameraLayout Layout();
    QRgb MarkColour() { return ToQRgb(program->K.TableColor(ColorWhite)); }

    std::unique_ptr<Responder> responder;
    NotedExit programExit;
    std::unique_ptr<LumorraProgram> program;
};

void TestCameraWindow::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestCameraWindow::cleanup()
{
    program.reset();
    responder.reset();
}

bool TestCameraWindow::Launch(const QStringList& args)
{
    if (!StartProgram(responder, programExit, program, args) ||
        !QTest::qWaitFor([this] { return program->S.RunShown(); }, 10000))
        return false;
    // The finished picture: the photograph.
    Action(W(), "lastFrameAction")->trigger();
    return !program->S.AnimationRunning() && program->K.PixelRatio() == 1.0;
}

CameraLayout TestCameraWindow::Layout()
{
    Kernel& k = program->K;
    const Simulation& s = program->S;
    const std::optional<CameraLayout> layout =
        CameraLayoutAsDrawn(k, s.Placement().value().rects.camera, s.Run(),
                            {s.CompareOutline(), s.Views().doppler});
    if (!layout)
        qFatal("the window has no room for the camera picture");
    return *layout;
}

void TestCameraWindow::switchedOnAndOff_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("menu item") << "menu";
    QTest::newRow("toolbar button") << "button";
    QTest::newRow("Ctrl+Shift+K") << "keys";
}

void TestCameraWindow::switchedOnAndOff()
{
    QFETCH(QString, how);
    QVERIFY(Launch(BlockRun()));
    QAction* camera = Action(W(), "cameraAction");
    const auto toggle = [&] {
        if (how == QLatin1String("menu"))
            camera->trigger();
        else if (how == QLatin1String("button"))
            QTest::mouseClick(qobject_cast<QToolBar*>(Widget(W(), "toolBar"))->widgetForAction(camera), Qt::LeftButton);
        else
            QTest::keySequence(W(), QKeySequence(QStringLiteral("Ctrl+Shift+K")));
    };
    const QImage before = Shown().copy();
    QCOMPARE(FacePixels(before), 0);
    // Doppler colours have nothing to colour without the picture.
    QAction* doppler = Action(W(), "dopplerAction");
    QVERIFY(!doppler->isEnabled());

    toggle();
    QVERIFY(camera->isChecked());
    QVERIFY(doppler->isEnabled());
    QVERIFY(program->S.Views().camera);
    // The shown frame was drawn again at once, with the picture in its area.
    const QRect area = program->S.Placement().value().rects.camera;
    QVERIFY(FacePixels(Shown().copy(area)) > 100);
    QCOMPARE(FacePixels(Shown().copy(area)), FacePixels(Shown()));

    toggle();
    QVERIFY(!camera->isChecked());
    QVERIFY(!doppler->isEnabled());
    QVERIFY(!program->S.Views().camera);
    QCOMPARE(Shown(), before);
    QCOMPARE(program->K.Keys().Pending(), QByteArray());
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestCameraWindow::otherViewsKeepTheCamera()
{
    QVERIFY(Launch(BlockRun() << "--camera" << "--doppler"));
    QVERIFY(Action(W(), "cameraAction")->isChecked());
    QVERIFY(Action(W(), "dopplerAction")->isChecked() && Action(W(), "dopplerAction")->isEnabled());
    for (const char* view : {"spaceTimeAction", "measurementsAction", "legendAction", "spaceTimeAction"}) {
        Action(W(), view)->trigger();
        const ExtraViews& views = program->S.Views();
        QVERIFY2(views.camera && views.doppler, view);
    }
    QVERIFY(program->S.Views().spaceTime == false && program->S.Views().measure && program->S.Views().legend);
    // The Doppler colours go off on their own; the picture stays, in the faces' colours.
    Action(W(), "dopplerAction")->trigger();
    QVERIFY(program->S.Views().camera && !program->S.Views().doppler);
    QVERIFY(FacePixels(Shown()) > 100);
}

void TestCameraWindow::pointingReadsThePoint_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("relativistic");
    QTest::newRow("block, relativistic") << BlockRun() << true;
    QTest::newRow("block, classical") << (BlockRun() << "--relativistic" << "n") << false;
    QTest::newRow("stick, relativistic, 0.5 c, height 40, in German")
        << (BlockRun() << "--object" << "s" << "--velocity" << "0.5" << "--height" << "40" << "--lang" << "de") << true;
}

void TestCameraWindow::pointingReadsThePoint()
{
    QFETCH(QStringList, args);
    QFETCH(bool, relativistic);
    QVERIFY(Launch(args << "--camera" << "--spacetime"));
    const Simulation& s = program->S;
    const ParameterSet& p = s.Run().Parameters();
    const double beta = p.Velocity, gamma = relativistic ? 1 / std::sqrt(1 - beta * beta) : 1;
    const independent::MovingBox box{s.Scene().PhotoPosition,
                                     p.RowCount == 2 ? BlockDepth / gamma : 0,
                                     beta,
                                     -p.Height / 2,
                                     p.Height / 2,
                                     s.Scene().CentreZ - p.ObjectLength / 2,
                                     s.Scene().CentreZ + p.ObjectLength / 2};
    // The pixel where the photograph shows the front's middle, a quarter up.
    const independent::Vec3 target =
        independent::EmissionPoint(box.front, p.Height / 4, s.Scene().CentreZ, beta);
    const CameraLayout layout = Layout();
    const CameraPlane plane = layout.Plane(0);
    const std::optional<QPointF> spot = plane.SurfacePoint({target.x, target.y, target.z});
    QVERIFY(spot);
    const QPoint pixel(int(std::floor(spot->x())), int(std::floor(spot->y())));
    QVERIFY(layout.pictures[0].contains(pixel));
    // The light that arrives at that pixel's middle, traced independently.
    const Vec3 d = plane.PixelDirection(pixel.x(), pixel.y());
    const double hit = independent::FirstHit(box, {d.x, d.y, d.z});
    QVERIFY(std::isfinite(hit));
    const independent::Vec3 n{-d.x, -d.y, -d.z};
    const QList<double> expected{gamma * (hit * d.x - (box.front - beta * hit)), hit * d.y, hit * d.z, -hit,
                                 independent::DopplerFactor(n, beta, relativistic), independent::AngleToFlight(n)};

    const QImage before = Shown().copy();
    QTest::mouseMove(Bitmap(W()), pixel);
    QTRY_VERIFY(Reading(W())->isVisible());
    const QString text = Reading(W())->text();
    const QList<double> shown = Numbers(text);
    QCOMPARE(shown.size(), expected.size());
    const double tolerance[] = {0.051, 0.051, 0.051, 0.051, 0.0051, 0.051};   // as many digits as shown
    for (qsizetype i = 0; i < shown.size(); ++i)
        QVERIFY2(std::fabs(shown[i] - expected[i]) <= tolerance[i],
                 qPrintable(QStringLiteral("%1: number %2, expected %3").arg(text).arg(i + 1).arg(expected[i])));

    // Marked in every view: the picture, the emission point in the plan view, the event in the diagram.
    const QImage marked = Shown().copy();
    const WorldMap& plan = program->K.World();
    const double ex = hit * d.x, ez = hit * d.z;
    QVERIFY(MarkedNear(before, marked, pixel, 9, MarkColour()));
    QVERIFY(MarkedNear(before, marked, QPoint(plan.WorldToScreenX(ex), plan.WorldToScreenY(ez)), 6, MarkColour()));
    // The diagram's map as the frame laid it out.
    QVERIFY(s.Placement() && s.Placement()->split);
    const auto& split = s.Placement()->split;
    QVERIFY(MarkedNear(before, marked, QPoint(split->diagram.WorldToScreenX(ex), split->diagram.WorldToScreenY(-hit)),
                       6, MarkColour()));

    // Off the picture the marks go and the frame is as it was.
    QTest::mouseMove(Bitmap(W()), QPoint(2, program->K.ScreenHeight() - 2));
    QTRY_VERIFY2(!Reading(W())->isVisible(), qPrintable(Reading(W())->text()));
    QCOMPARE(Shown(), before);
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestCameraWindow::pointingAtTheOutlineMarksThePicture()
{
    QVERIFY(Launch(BlockRun() << "--camera"));
    // The fitted view shows every emission point.
    Action(W(), "fitViewAction")->trigger();
    const Simulation& s = program->S;
    const ParameterSet& p = s.Run().Parameters();
    const WorldMap& plan = program->K.World();
    // A point of the front's outline that the plan view shows, clear of the camera picture.
    const QRect planView(QPoint(plan.ViewLeft(), plan.ViewTop()), QPoint(plan.ViewRight(), plan.ViewBottom()));
    const QRect cameraArea = program->S.Placement().value().rects.camera;
    const auto screen = [&plan](const RayPoint& q) {
        return QPoint(plan.WorldToScreenX(q.Position.X), plan.WorldToScreenY(q.Position.Z));
    };
    int k = 1;
    while (k <= p.RayCount && !(planView.contains(screen(s.Run().Points()[1][k])) && !cameraArea.contains(screen(s.Run().Points()[1][k]))))
        ++k;
    QVERIFY(k <= p.RayCount);
    const RayPoint& ray = s.Run().Points()[1][k];
    const QPoint onOutline = screen(ray);

    const QImage before = Shown().copy();
    QTest::mouseMove(Bitmap(W()), onOutline + QPoint(0, 2));
    QTRY_VERIFY(Reading(W())->isVisible());
    const QList<double> shown = Numbers(Reading(W())->text());
    QCOMPARE(shown.size(), 6);
    // The front's point at mid-height, where the plan view's light left it.
    const double beta = p.Velocity, z = ray.Position.Z;
    const independent::Vec3 e = independent::EmissionPoint(s.Scene().PhotoPosition, 0, z, beta);
    QCOMPARE(shown[0], 0.0);
    QCOMPARE(shown[1], 0.0);
    QVERIFY(std::fabs(shown[2] - z) <= 0.051 + 2 / plan.ScaleY());   // two pixels off the outline
    QVERIFY(std::fabs(shown[3] - independent::EmissionTime(s.Scene().PhotoPosition, 0, z, beta)) <= 0.1 + 4 / plan.ScaleY());

    const std::optional<QPointF> spot = Layout().Plane(0).SurfacePoint({e.x, e.y, e.z});
    QVERIFY(spot);
    QVERIFY(MarkedNear(before, Shown(), spot->toPoint(), 10, MarkColour()));
    QCOMPARE(W()->ErrorsShown(), 0);
}

QTEST_MAIN(TestCameraWindow)
#include "tst_camerawindow.moc"

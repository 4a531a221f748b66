// The window on a screen set to 200 %: its surface is drawn in the screen's
// own pixels, shown one to one, with letters and lines grown to the size they
// have at 100 %; the mouse is read in the surface's pixels.
#include "shell/startup.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "startedprogram.h"

#include "dialogue/answeroptions.h"
#include "simulation/offscreenrun.h"
#include "dialogue/presets.h"
#include "picture/ruler.h"
#include "windowparts.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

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

constexpr double Ratio = 2.0;

// The run's finished picture: a passing block, so the picture holds the
// header, the axes with their labels, rays, the outline and the camera.
const QStringList LaunchArgs{"--lang", "en", "--start", "--simultaneous", "n", "--object", "q", "--flight", "v",
                             "--relativistic", "y", "--pause", "0", "--pictures", "20"};

QImage Rgb(QImage image)
{
    image.setDevicePixelRatio(1.0);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Pixels of another colour than the picture's background (its top-left corner).
qint64 Ink(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    qint64 n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != background;
    return n;
}

} // namespace

class TestScreenScale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void surfaceInTheScreensPixels();
    void rulerReadsTheSurfacesPixels();

private:
    bool Launch();
    MainWindow* W() { return program->Window.get(); }
    QSize Area() { return QSize(program->K.ScreenWidth(), program->K.ScreenHeight()); }
    // The widget that shows the picture (the bitmap's in bitmap mode).
    QWidget* PictureWidget() { return Bitmap(W())->isVisible() ? Bitmap(W()) : Client(W()); }

    std::unique_ptr<Responder> responder;
    NotedExit programExit;   // the program goes on when it would end
    std::unique_ptr<LumorraProgram> program;
};

void TestScreenScale::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), Ratio);
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestScreenScale::cleanup()
{
    program.reset();
    responder.reset();
}

bool TestScreenScale::Launch()
{
    if (!StartProgram(responder, programExit, program, LaunchArgs, Presets::Shipped, false))
        return false;
    Simulation& s = program->S;
    return QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000);
}

void TestScreenScale::surfaceInTheScreensPixels()
{
    QVERIFY(Launch());
    QCOMPARE(W()->devicePixelRatioF(), Ratio);
    QCOMPARE(program->K.Surface()->pixelRatio, Ratio);
    QWidget* client = Client(W());
    QCOMPARE(Area(), QSize(client->width() * Ratio, (client->height() - StatusBar(W())->height()) * Ratio));

    // What the screen shows is the surface, pixel for pixel, not a picture
    // of half the size blown up.
    const QImage shown = Rgb(program->K.Surface()->image().copy(QRect(QPoint(0, 0), Area())));
    const QImage screen = Rgb(PictureWidget()->grab().toImage()).copy(QRect(QPoint(0, 0), Area()));
    QCOMPARE(screen, shown);

    // Letters and lines have grown with the pixels: the same run at 100 %, on
    // half the pixels each way, has a quarter of the ink, where thin lines
    // and small letters on the larger surface would give it half.
    const QSize half(Area().width() / 2, Area().height() / 2);
    OffscreenRun atOne(program->S.RunParameters(), program->K.Language(), half);
    atOne.Draw(*program->S.Timeline().LastFrame());
    const double inkRatio = double(Ink(shown)) / double(Ink(Rgb(atOne.Image())));
    QVERIFY2(inkRatio > 3.2 && inkRatio < 4.8, qPrintable(QString::number(inkRatio)));
    QVERIFY(std::abs(program->K.CharHeight() - 2 * atOne.K.CharHeight()) <= 2);
    QCOMPARE(W()->ErrorsShown(), 0);
}

void TestScreenScale::rulerReadsTheSurfacesPixels()
{
    QVERIFY(Launch());
    QWidget* view = PictureWidget();
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    };
    // A drag across the plan view, in the widget's (the window's) pixels.
    const QPoint from(view->width() / 4, view->height() / 3), to(view->width() / 2, view->height() / 2);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    const auto reading = program->S.RulerAt(from * Ratio, to * Ratio);
    QVERIFY(reading);
    QCOMPARE(program->K.Program().Status.Right(), RulerText(*reading, program->K.Language()));
    // Read in the widget's pixels, the surface's map would measure half the way.
    QVERIFY(RulerText(*program->S.RulerAt(from, to), program->K.Language()) != program->K.Program().Status.Right());
}

// The scale is the screen's: set before the application reads it.
int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestScreenScale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenscale.moc"

// "Ansicht anpassen" / --fit: where the fitted view has to widen the world
// window, its horizontal axis follows with a round step (1, 2, 2.5 or 5 times
// a power of ten) that gives about as many ticks as the standard view's 25
// over 240 units. Checked on the window the finished picture's axis is drawn
// with, for runs the standard view cuts off.
#include "simulation/answeroptions.h"
#include "simulation/offscreenrun.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace lumorra;

namespace {

// The mantissa of a step: 1 <= m < 10.
double Mantissa(double step)
{
    return step / std::pow(10.0, std::floor(std::log10(step)));
}

ParameterSet Parameters(const QStringList& options)
{
    DialogueAnswers a;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        ApplyAnswerOption(options[i].mid(2), options[i + 1], a);
    return ParametersFromOptions(a, Language::English);
}

} // namespace

class TestFittedView : public QObject {
    Q_OBJECT
private slots:
    void roundStep_data();
    void roundStep();
    void standardViewKeepsItsAxis();
};

void TestFittedView::roundStep_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("block passing at 0.9 c")
        << QStringList{"--object", "q", "--simultaneous", "n", "--flight", "v", "--relativistic", "j",
                       "--velocity", "0.9", "--position", "55", "--rays", "21"};
    QTest::newRow("stick at 0.99 c")
        << QStringList{"--simultaneous", "n", "--flight", "v", "--relativistic", "j", "--velocity", "0.99",
                       "--position", "80", "--rays", "21"};
    QTest::newRow("long block head-on at 0.95 c")
        << QStringList{"--object", "q", "--simultaneous", "n", "--length", "400", "--velocity", "0.95"};
    QTest::newRow("backward, far away") << QStringList{"--simultaneous", "n", "--forward", "n", "--position", "-900"};
    QTest::newRow("moving away") << QStringList{"--simultaneous", "n", "--velocity", "-0.7", "--position", "300"};
}

void TestFittedView::roundStep()
{
    QFETCH(QStringList, options);
    OffscreenRun run(Parameters(options), 2, QSize(640, 480));
    const WorldWindow standard = run.Sim.ShownWindow();
    run.Sim.SetFitView(true);
    const WorldWindow w = run.Sim.ShownWindow();
    // A run the standard view cuts off: the window had to grow.
    QVERIFY2(w.Right - w.Left > standard.Right - standard.Left,
             qPrintable(QStringLiteral("%1 .. %2").arg(w.Left).arg(w.Right)));
    QVERIFY(w.Left <= standard.Left && w.Right >= standard.Right);

    const double m = Mantissa(w.XStep);
    constexpr double Round[] = {1.0, 2.0, 2.5, 5.0};
    QVERIFY2(std::any_of(std::begin(Round), std::end(Round), [&](double r) { return std::fabs(m - r) < 1e-9; }),
             qPrintable(QString::number(w.XStep, 'g', 17)));
    // The nearest round step at or above a ninth-and-a-bit of the span: between
    // 4.8 and 9.6 ticks, as the standard view has 9.6.
    const double ticks = (w.Right - w.Left) / w.XStep;
    QVERIFY2(ticks > 4.8 && ticks <= 9.6 + 1e-9, qPrintable(QString::number(ticks)));

    // Drawn with that window: the finished picture differs from the standard one.
    run.Draw(*run.FrameCount() - 1);
    const QImage fitted = run.Image().copy();
    run.Sim.SetFitView(false);
    run.Draw(*run.FrameCount() - 1);
    QVERIFY(fitted != run.Image());
}

void TestFittedView::standardViewKeepsItsAxis()
{
    // The default run fits the standard view: fitting changes nothing.
    OffscreenRun run(Parameters({"--simultaneous", "n"}), 2, QSize(640, 480));
    run.Sim.SetFitView(true);
    const WorldWindow w = run.Sim.ShownWindow();
    QCOMPARE(w.XStep, 25.0);
    QCOMPARE(w.Right - w.Left, WorldRight - WorldLeft);
}

QTEST_MAIN(TestFittedView)
#include "tst_fittedview.moc"

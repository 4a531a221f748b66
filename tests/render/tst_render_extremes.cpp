// Impossible and extreme parameter sets through the renderer: each one either
// renders with finite numbers throughout or is refused with exit status 2 and
// one line naming the problem; none runs away.
#include "render/render.h"
#include "runrender.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace lumorra;

namespace {

// Every field after the header is a finite number; false with the bad line.
bool CsvFinite(const QString& csv, QString& bad)
{
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 3) {
        bad = QStringLiteral("too few lines: ") + csv;
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char(','));
        if (fields.size() != 8) {
            bad = lines[i];
            return false;
        }
        for (const QString& f : fields) {
            bool ok = false;
            const double v = f.toDouble(&ok);
            if (!ok || !std::isfinite(v)) {
                bad = lines[i];
                return false;
            }
        }
    }
    return true;
}

} // namespace

class TestRenderExtremes : public QObject {
    Q_OBJECT
private slots:
    void parameterSets_data();
    void parameterSets();
};

void TestRenderExtremes::parameterSets_data()
{
    QTest::addColumn<QStringList>("args");
    // Empty: the set renders; else a word the one error line must contain.
    QTest::addColumn<QString>("refusal");

    const QStringList fwd{"--simultaneous", "n", "--forward", "y"};
    const QStringList back{"--simultaneous", "n", "--forward", "n"};
    const QStringList sim{"--simultaneous", "y"};
    auto row = [](const char* name, const QStringList& mode, const QStringList& set, const QString& refusal) {
        QTest::newRow(name) << mode + set << refusal;
    };
    row("v=0", fwd, {"--velocity", "0"}, "--velocity 0");
    row("v=1", fwd, {"--velocity", "1"}, "--velocity 1");
    row("v=-1", fwd, {"--velocity", "-1"}, "--velocity -1");
    row("v=1.5", fwd, {"--velocity", "1.5"}, "--velocity 1.5");
    row("v=-0.5", fwd, {"--velocity", "-0.5"}, "");
    row("v=1e-300", fwd, {"--velocity", "1e-300"}, "");
    row("v=0.999999999", fwd, {"--velocity", "0.999999999"}, "");
    row("L=0", fwd, {"--length", "0"}, "--length 0");
    row("L=-5", fwd, {"--length", "-5"}, "--length -5");
    row("L=1e12", fwd, {"--length", "1e12"}, "");
    row("rays=-3", fwd, {"--rays", "-3"}, "--rays -3");
    row("rays=0", fwd, {"--rays", "0"}, "--rays 0");
    row("rays=1", fwd, {"--rays", "1"}, "--rays 1");
    row("rays=2", fwd, {"--rays", "2"}, "");
    row("rays=29", fwd, {"--rays", "29"}, "");
    row("rays=1e9", fwd, {"--rays", "1000000000"}, "");
    row("pictures=0", fwd, {"--pictures", "0"}, "--pictures 0");
    row("pictures=-5", fwd, {"--pictures", "-5"}, "--pictures -5");
    // A billion pictures would take days to write: over the frame cap.
    row("pictures=1e9", fwd, {"--pictures", "1000000000"}, "more than 1000000 frames");
    row("x=1e300", fwd, {"--position", "1e300"}, "too large");
    row("x=-1e300", fwd, {"--position", "-1e300"}, "too large");

    row("back v=-0.5", back, {"--velocity", "-0.5"}, "");
    row("back v=1e-300", back, {"--velocity", "1e-300"}, "");
    row("back v=0.999999999", back, {"--velocity", "0.999999999"}, "more than 1000000 frames");
    row("back L=1e12", back, {"--length", "1e12"}, "more than 1000000 frames");
    row("back rays=2", back, {"--rays", "2"}, "");
    row("back pictures=1e9", back, {"--pictures", "1000000000"}, "more than 1000000 frames");
    row("back block pass rel v=-0.999999999", back,
        {"--object", "q", "--flight", "v", "--relativistic", "y", "--velocity", "-0.999999999"}, "");
    row("sim v=1e-300", sim, {"--velocity", "1e-300"}, "");
    row("sim v=0.999999999", sim, {"--velocity", "0.999999999"}, "");
    row("sim L=1e12", sim, {"--length", "1e12"}, "");
    row("sim rays=1e9", sim, {"--rays", "1000000000"}, "");
    row("sim pictures=1e9", sim, {"--pictures", "1000000000"}, "more than 1000000 frames");
    row("sim x=-1e300", sim, {"--position", "-1e300"}, "too large");
}

void TestRenderExtremes::parameterSets()
{
    QFETCH(QStringList, args);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("frames"));
    const QString table = dir.filePath(QStringLiteral("rays.csv"));
    const QStringList common{"--size", "160x120", "--only-last", "--out", out, "--table", table};

    // Generous: a set that is not refused at once would draw a million frames.
    const RenderResult r = RunProgram(common + args, 120000);
    QVERIFY2(r.finished, "the renderer did not end");
    if (!refusal.isEmpty()) {
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.endsWith(QLatin1Char('\n')) && r.err.count(QLatin1Char('\n')) == 1, qPrintable(r.err));
        QVERIFY2(r.err.startsWith(QStringLiteral("lumorra-render: ")), qPrintable(r.err));
        QVERIFY2(r.err.contains(refusal), qPrintable(r.err));
        QVERIFY(!r.err.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        // Refused before anything is written.
        QVERIFY(!QFileInfo::exists(table));
        QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
        return;
    }

    QVERIFY2(r.status == 0, qPrintable(r.err));
    QCOMPARE(r.err, QString());
    const QStringList frames = QDir(out).entryList(QDir::Files);
    QCOMPARE(frames.size(), 1);
    QVERIFY2(r.out.contains(frames[0]), qPrintable(r.out));
    const QImage last(QDir(out).filePath(frames[0]));
    QCOMPARE(last.size(), QSize(160, 120));
    QFile csv(table);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QString bad;
    QVERIFY2(CsvFinite(QString::fromUtf8(csv.readAll()), bad), qPrintable(bad));

    // The same run in the process: every frame's time is finite and moves the
    // way the run goes, except where it lands on its end (the photo forward,
    // the last row's first emission backward); the run ends within its own
    // estimate, give or take the rounding of the summed steps.
    FrameRenderer fr(ParseRenderArguments(common + args));
    QVERIFY(std::isfinite(fr.Sim.TimeStep) && fr.Sim.TimeStep > 0);
    QVERIFY(fr.ExpectedFrames >= 1);
    const double end = fr.Sim.Forward ? 0.0 : fr.Sim.PointTable[fr.Sim.RowCount][1].EmitTime;
    double previous = fr.Sim.SimTime;
    while (!fr.Finished()) {
        fr.DrawFrame();
        const double t = fr.Sim.SimTime;
        const QByteArray where = QStringLiteral("frame %1: %2 after %3").arg(fr.FramesDrawn()).arg(t).arg(previous).toUtf8();
        QVERIFY2(std::isfinite(t), where.constData());
        QVERIFY2(t == end || (fr.Sim.Forward ? t > previous : t < previous), where.constData());
        previous = t;
    }
    QCOMPARE(fr.Sim.SimTime, end);
    QVERIFY2(fr.FramesDrawn() <= fr.ExpectedFrames + 1,
             qPrintable(QStringLiteral("%1 > %2").arg(fr.FramesDrawn()).arg(fr.ExpectedFrames)));
    QCOMPARE(QString(FrameFileName(fr.FramesDrawn(), QStringLiteral("png"))), frames[0]);
}

QTEST_MAIN(TestRenderExtremes)
#include "tst_render_extremes.moc"

// The numbers of the finished picture, against formulas derived apart from
// the program: for a point on the flight line (z = 0) approaching the camera
// the light delay stretches every distance along the flight by 1/(1 - v);
// a block contracted by 1/gamma then appears sqrt((1 + v)/(1 - v)) times its
// rest depth (the Doppler factor). Points off the line are solved here by
// bisection of (X + v t)^2 + z^2 = t^2.

#include "model/measurements.h"
#include "simrig.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

using namespace lumorra;
using namespace lumorra::test;

Q_DECLARE_METATYPE(lumorra::ParameterSet)

namespace {

std::map<QString, double> Measure(const ParameterSet& p)
{
    std::map<QString, double> out;
    for (const Measurement& m : MeasurePicture(p, DeriveScene(p, Language::English)))
        out[m.name] = m.value;
    return out;
}

// Emission x and time of a point that is at (X, z) at the photo.
std::pair<double, double> SolveEmission(double X, double z, double v)
{
    auto f = [&](double t) {
        const double x = X + v * t;
        return x * x + z * z - t * t;
    };
    double lo = -1, hi = 0;
    while (f(lo) > 0)
        lo *= 2;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (f(mid) > 0 ? hi : lo) = mid;
    }
    const double t = (lo + hi) / 2;
    return {X + v * t, t};
}

ParameterSet Block(double v, bool relativistic, bool passBy = false, int rays = 13, bool simultaneous = false)
{
    return Rig::Set({.RowCount = 2, .Simultaneous = simultaneous, .PassBy = passBy, .Relativistic = relativistic, .Velocity = v, .RayCount = rays});
}

} // namespace

class TestMeasurements : public QObject {
    Q_OBJECT

private slots:
    void headOnBlock_data();
    void headOnBlock();
    void stickIsNotContracted();
    void rowsThatApply();
    void bendOfAHeadOnStick();
    void evenRayCountTakesTheMeanOfTheMiddleRays();
    void passFlightIsTurned();
    void simultaneousEmissionIsStraight();
    void csv();
    void labelsFollowTheLanguage();
    void rowExtents_data();
    void rowExtents();
};

void TestMeasurements::headOnBlock_data()
{
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("depthAtOneTime");
    const double gamma = 1 / std::sqrt(1 - 0.81);
    QTest::newRow("relativistic: Doppler factor") << true << std::sqrt(1.9 / 0.1) << 20 / gamma;
    QTest::newRow("classical: 1/(1-v)") << false << 10.0 << 20.0;
}

void TestMeasurements::headOnBlock()
{
    QFETCH(bool, relativistic);
    QFETCH(double, ratio);
    QFETCH(double, depthAtOneTime);
    auto m = Measure(Block(0.9, relativistic));
    QCOMPARE(m.at("rest_length"), 20.0);
    QVERIFY(std::fabs(m.at("length_at_one_time") - depthAtOneTime) < 1e-12);
    QVERIFY2(std::fabs(m.at("photo_depth_ratio") - ratio) < 1e-9, qPrintable(QString::number(m.at("photo_depth_ratio"))));
    QVERIFY(std::fabs(m.at("photo_depth") - ratio * 20) < 1e-8);
    QVERIFY(std::fabs(ratio - 4.36) < 0.005 || ratio == 10.0);
    // On the flight line a point at X < 0 emits from X/(1 - v), as long ago as it is far.
    QVERIFY(std::fabs(m.at("front_emission_time") - -15 / 0.1) < 1e-9);
    QVERIFY(std::fabs(m.at("back_emission_time") - (-15 - depthAtOneTime) / 0.1) < 1e-9);
    // Seen face on: the front is not turned.
    QVERIFY(std::fabs(m.at("turn_angle_deg")) < 1e-9);
}

void TestMeasurements::stickIsNotContracted()
{
    for (bool relativistic : {false, true}) {
        auto m = Measure(Rig::Set({.Simultaneous = false, .Relativistic = relativistic, .Velocity = 0.9}));
        QCOMPARE(m.at("rest_length"), 100.0);
        QCOMPARE(m.at("length_at_one_time"), 100.0);
    }
}

void TestMeasurements::rowsThatApply()
{
    QStringList stick, block;
    for (const Measurement& m : MeasurePicture(Rig::Set({}), DeriveScene(Rig::Set({}), Language::English)))
        stick << m.name;
    for (const Measurement& m : MeasurePicture(Block(0.8, true), DeriveScene(Block(0.8, true), Language::English)))
        block << m.name;
    QCOMPARE(stick, QStringList({"rest_length", "length_at_one_time", "front_emission_time", "bend", "turn_angle_deg"}));
    QCOMPARE(block, QStringList({"rest_length", "length_at_one_time", "photo_depth", "photo_depth_ratio",
                                 "front_emission_time", "back_emission_time", "bend", "turn_angle_deg"}));
}

void TestMeasurements::bendOfAHeadOnStick()
{
    // The default stick at 0.8 c without simultaneous emission: its ends
    // (z = +-50) emit from x = -116.202, its middle from -15/(1 - 0.8) = -75.
    auto m = Measure(Rig::Set({.Simultaneous = false}));
    const double ends = SolveEmission(-15, 50, 0.8).first;
    QVERIFY(std::fabs(ends - -116.202) < 1e-3);
    QVERIFY2(std::fabs(m.at("bend") - (-75 - ends)) < 1e-9, qPrintable(QString::number(m.at("bend"))));
    QVERIFY(std::fabs(m.at("front_emission_time") - -75) < 1e-9);
    QVERIFY(std::fabs(m.at("turn_angle_deg")) < 1e-9);
}

void TestMeasurements::evenRayCountTakesTheMeanOfTheMiddleRays()
{
    // 12 rays in a pass flight: the middle ones are points 6 and 7, at
    // z = 125 +- 50/11, and they emit from different places.
    const ParameterSet p = Block(0.6, false, true, 12);
    auto m = Measure(p);
    const double dz = 50.0 / 11;
    const auto f6 = SolveEmission(-15, 125 + dz, 0.6), f7 = SolveEmission(-15, 125 - dz, 0.6);
    const auto b6 = SolveEmission(-35, 125 + dz, 0.6), b7 = SolveEmission(-35, 125 - dz, 0.6);
    QVERIFY(std::fabs(f6.first - f7.first) > 1);
    QVERIFY(std::fabs(m.at("photo_depth") - ((f6.first + f7.first) - (b6.first + b7.first)) / 2) < 1e-8);
    QVERIFY(std::fabs(m.at("front_emission_time") - (f6.second + f7.second) / 2) < 1e-8);
    QVERIFY(std::fabs(m.at("back_emission_time") - (b6.second + b7.second) / 2) < 1e-8);
}

void TestMeasurements::passFlightIsTurned()
{
    // The stick passes 75..175 above the camera: its upper end's light is
    // older, so the photograph shows it further back and the front turned.
    auto m = Measure(Rig::Set({.Simultaneous = false, .PassBy = true}));
    const auto top = SolveEmission(-15, 175, 0.8), bottom = SolveEmission(-15, 75, 0.8);
    const double angle = std::atan((bottom.first - top.first) / 100) * 180 / std::numbers::pi;
    QVERIFY(angle > 10 && angle < 90);
    QVERIFY2(std::fabs(m.at("turn_angle_deg") - angle) < 1e-7, qPrintable(QString::number(m.at("turn_angle_deg"))));
    QVERIFY(m.at("bend") > 0);
}

void TestMeasurements::simultaneousEmissionIsStraight()
{
    // All points send at one time, so the photograph shows the block as it
    // is at that time: straight rows, the depth it has at one time.
    auto m = Measure(Block(0.9, true, false, 13, true));
    QVERIFY(std::fabs(m.at("photo_depth") - m.at("length_at_one_time")) < 1e-12);
    QCOMPARE(m.at("bend"), 0.0);
    QCOMPARE(m.at("turn_angle_deg"), 0.0);
    QCOMPARE(m.at("front_emission_time"), m.at("back_emission_time"));
}

void TestMeasurements::csv()
{
    const std::vector<Measurement> values = MeasurePicture(Block(0.9, true), DeriveScene(Block(0.9, true), Language::English));
    const QStringList lines = MeasurementsCsv(values).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), int(values.size()) + 2);   // header, rows, empty after the last newline
    QCOMPARE(lines.first(), QStringLiteral("name,value"));
    QVERIFY(lines.last().isEmpty());
    for (size_t i = 0; i < values.size(); ++i) {
        const QStringList cells = lines[int(i) + 1].split(QLatin1Char(','));
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells[0], values[i].name);
        QCOMPARE(cells[1].toDouble(), values[i].value);   // exact to the last bit
    }
}

void TestMeasurements::labelsFollowTheLanguage()
{
    for (const Measurement& m : MeasurePicture(Block(0.9, true), DeriveScene(Block(0.9, true), Language::English))) {
        const QString de = MeasurementLabel(m.name, Language::German), en = MeasurementLabel(m.name, Language::English);
        QVERIFY2(de != m.name && en != m.name && de != en, qPrintable(m.name));
    }
    QCOMPARE(MeasurementUnit(QStringLiteral("photo_depth"), Language::German), QStringLiteral("LE"));
    QCOMPARE(MeasurementUnit(QStringLiteral("back_emission_time"), Language::English), QStringLiteral("u/c"));
    QCOMPARE(MeasurementUnit(QStringLiteral("length_at_one_time"), Language::English), QStringLiteral("u"));
    QCOMPARE(MeasurementUnit(QStringLiteral("photo_depth_ratio"), Language::English), QString());
}

void TestMeasurements::rowExtents_data()
{
    QTest::addColumn<ParameterSet>("p");
    QTest::newRow("stick head-on") << Rig::Set({.Simultaneous = false});
    QTest::newRow("block head-on relativistic") << Block(0.9, true);
    QTest::newRow("block head-on classical") << Block(0.9, false);
    QTest::newRow("block passing") << Block(0.8, true, true, 9);
}

void TestMeasurements::rowExtents()
{
    // Each row's extent along the flight in the photograph: its points solved
    // here from where they stand at the photo, the rows a rest depth of 20
    // apart, contracted in a relativistic run.
    QFETCH(ParameterSet, p);
    const SceneGeometry s = DeriveScene(p, Language::English);
    std::map<QString, double> m;
    for (const Measurement& x : MeasureTable(p, s))
        m[x.name] = x.value;
    const bool block = p.RowCount == 2;
    const double rest = block ? 20 : p.ObjectLength;
    const double depth = p.Relativistic ? 20 * std::sqrt(1 - p.Velocity * p.Velocity) : 20;
    const QStringList names = block ? QStringList{"photo_extent_front", "photo_extent_back"} : QStringList{"photo_extent"};
    for (int row = 1; row <= p.RowCount; ++row) {
        double lo = INFINITY, hi = -INFINITY;
        for (int k = 1; k <= p.RayCount; ++k) {
            const double x = SolveEmission(p.PhotoPosition - (row - 1) * depth, s.PointTable[row][k].Position.Z, p.Velocity).first;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        const QString name = names[row - 1];
        QVERIFY2(std::fabs(m.at(name) - (hi - lo)) < 1e-9, qPrintable(name + QStringLiteral(" %1").arg(m.at(name))));
        QVERIFY(std::fabs(m.at(name + QStringLiteral("_ratio")) - (hi - lo) / rest) < 1e-9);
        QVERIFY(hi - lo > 1);
    }
    // The CSV keeps its names: the extents are the table's alone.
    for (const Measurement& x : MeasurePicture(p, s))
        QVERIFY(!x.name.startsWith(QLatin1String("photo_extent")));
}

QTEST_GUILESS_MAIN(TestMeasurements)
#include "tst_measurements.moc"

// The numbers of the finished picture, against solutions written apart from
// the program (../independent.h): emission events by bisection, the light's
// direction in the object's frame by an explicit boost of the photon's
// four-momentum, bend by dense sampling of the emission curve, and what is
// seen by a slab test in the camera's frame. None may change with the number
// of rays.

#include "../independent.h"
#include "model/measurements.h"
#include "model/measurementtexts.h"
#include "picture/measuretable.h"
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

using Values = std::map<QString, double>;

Values Measure(const ParameterSet& p)
{
    Values out;
    for (const Measurement& m : MeasurePicture(p, DeriveScene(p, Language::English)))
        out[m.name] = m.value;
    return out;
}

QStringList Names(const ParameterSet& p)
{
    QStringList names;
    for (const Measurement& m : MeasurePicture(p, DeriveScene(p, Language::English)))
        names << m.name;
    return names;
}

ParameterSet Stick(double v, double x, bool relativistic, bool passBy, int rays = 13)
{
    return Rig::Set({.Simultaneous = false, .PassBy = passBy, .Relativistic = relativistic, .Velocity = v,
                     .PhotoPosition = x, .RayCount = rays});
}

ParameterSet Block(double v, double x, bool relativistic, bool passBy, int rays = 13)
{
    ParameterSet p = Stick(v, x, relativistic, passBy, rays);
    p.RowCount = 2;
    return p;
}

double Degrees(double radians) { return radians * 180 / std::numbers::pi; }

// theta' - theta of the light from (x0, 0, z) at the photograph, the object's
// direction by the boost matrix or classically by n - beta x.
double IndependentRotation(double x0, double z, double beta, bool relativistic)
{
    const independent::Vec3 n = independent::TravelDirection(independent::EmissionPoint(x0, 0, z, beta));
    const independent::Vec3 object = relativistic ? independent::BoostPhoton(n, beta).direction
                                                  : independent::GalileanDirection(n, beta);
    return independent::AngleToFlight(object) - independent::AngleToFlight(n);
}

double EmissionX(double x0, double z, double beta) { return independent::EmissionPoint(x0, 0, z, beta).x; }

// The largest distance along x between a row's emission curve and the chord
// through its ends: sampled densely, the best sample refined by golden section.
double IndependentBend(double x0, double zUpper, double zLower, double beta)
{
    const double xu = EmissionX(x0, zUpper, beta), xl = EmissionX(x0, zLower, beta);
    const auto gap = [&](double z) {
        return std::fabs(EmissionX(x0, z, beta) - (xu + (xl - xu) * (z - zUpper) / (zLower - zUpper)));
    };
    const int n = 4000;
    const double h = (zLower - zUpper) / n;
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (gap(zUpper + i * h) > gap(zUpper + best * h))
            best = i;
    double a = zUpper + std::max(0, best - 1) * h, b = zUpper + std::min(n, best + 1) * h;
    const double r = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 200; ++i) {
        const double c = b - r * (b - a), d = a + r * (b - a);
        if (gap(c) > gap(d))
            b = d;
        else
            a = c;
    }
    return std::max(gap((a + b) / 2), gap(zUpper + best * h));
}

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b)); }

} // namespace

class TestMeasurements : public QObject {
    Q_OBJECT

private slots:
    void apparentRotation_data();
    void apparentRotation();
    void shearIsNotTheRotation();
    void faceFigures_data();
    void faceFigures();
    void notChangedByTheRayCount_data();
    void notChangedByTheRayCount();
    void rowsOfWhatIsSeen_data();
    void rowsOfWhatIsSeen();
    void depthMotion_data();
    void depthMotion();
    void csvWritesTheTable();
    void labelsNameTheirFace();
};

void TestMeasurements::apparentRotation_data()
{
    QTest::addColumn<double>("beta");
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("closedForm");   // NaN: no closed form, the boost alone
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The middle of a passing stick is at z = 125: seen at right angles when
    // its light leaves from x = 0, at X = beta 125.
    for (double beta : {0.5, 0.9}) {
        const QByteArray b = QByteArray::number(beta);
        QTest::newRow("right angles, relativistic " + b) << beta << true << beta * 125 << Degrees(std::asin(beta));
        QTest::newRow("right angles, classical " + b) << beta << false << beta * 125 << Degrees(std::atan(beta));
        QTest::newRow("approaching, relativistic " + b) << beta << true << -60.0 << nan;
        QTest::newRow("approaching, classical " + b) << beta << false << -60.0 << nan;
        QTest::newRow("past the camera, relativistic " + b) << beta << true << 300.0 << nan;
        QTest::newRow("past the camera, classical " + b) << beta << false << 300.0 << nan;
    }
}

void TestMeasurements::apparentRotation()
{
    QFETCH(double, beta);
    QFETCH(bool, relativistic);
    QFETCH(double, position);
    QFETCH(double, closedForm);
    const double expected = IndependentRotation(position, 125, beta, relativistic);
    if (!std::isnan(closedForm))
        QVERIFY2(Near(expected, closedForm, 1e-9), qPrintable(QString::number(expected)));
    for (const ParameterSet& p : {Stick(beta, position, relativistic, true), Block(beta, position, relativistic, true)}) {
        const double got = Measure(p).at("apparent_rotation_deg");
        QVERIFY2(Near(got, expected, 1e-9), qPrintable(QStringLiteral("%1 against %2").arg(got).arg(expected)));
        // Turned towards the flight's direction: forwards for beta > 0.
        QCOMPARE(got > 0, beta > 0);
    }
    // Head-on, the front's middle sends its light along the flight: not turned.
    QVERIFY(std::fabs(Measure(Stick(beta, -60, relativistic, false)).at("apparent_rotation_deg")) < 1e-9);
}

void TestMeasurements::shearIsNotTheRotation()
{
    // The rotation preset's flight: the outline's shear is the same in both
    // calculations (the emission curve is), the rotation is not; a shear of
    // 55 degrees leans the upper end back, and keeps its sign beyond 45.
    const ParameterSet rel = Stick(0.9, 55, true, true, 21), cla = Stick(0.9, 55, false, true, 21);
    const Values r = Measure(rel), c = Measure(cla);
    const double slope = (EmissionX(55, 175, 0.9) - EmissionX(55, 75, 0.9)) / 100;
    QVERIFY(Near(r.at("shear_deg"), Degrees(std::atan(slope)), 1e-9));
    QVERIFY(r.at("shear_deg") < -45);
    QCOMPARE(r.at("shear_deg"), c.at("shear_deg"));
    QVERIFY(r.at("apparent_rotation_deg") - c.at("apparent_rotation_deg") > 5);
    QVERIFY(r.at("shear_deg") != -r.at("apparent_rotation_deg"));
}

void TestMeasurements::faceFigures_data()
{
    QTest::addColumn<ParameterSet>("p");
    QTest::newRow("stick head-on, default") << Stick(0.8, -15, false, false);
    QTest::newRow("stick passing 0.9") << Stick(0.9, 55, true, true);
    QTest::newRow("stick past the camera, head-on") << Stick(0.5, 40, true, false);
    QTest::newRow("stick passing classically, past the camera") << Stick(0.7, 30, false, true);
    QTest::newRow("block head-on, front") << Block(0.9, -15, true, false);
    QTest::newRow("block head-on, back") << Block(0.5, 40, false, false);
    QTest::newRow("block passing, front and side") << Block(0.8, -30, true, true);
    QTest::newRow("block passing, back and side") << Block(0.9, 55, true, true);
    QTest::newRow("block passing classically, back") << Block(0.6, 45, false, true);
}

void TestMeasurements::faceFigures()
{
    // Every figure against the independent emission events: times by
    // bisection, bend by sampling, the side's depth between its corners.
    QFETCH(ParameterSet, p);
    const Values m = Measure(p);
    const SceneGeometry s = DeriveScene(p, Language::English);
    const double beta = p.Velocity, zUp = s.CentreZ + 50, zLow = s.CentreZ - 50;
    const double d = p.Relativistic ? 20 * std::sqrt(1 - beta * beta) : 20;
    int faces = 0;
    for (const auto& [row, time, bend, shear] :
         {std::tuple{0, "front_emission_time", "bend", "shear_deg"}, std::tuple{1, "back_emission_time", "bend_back", "shear_back_deg"}}) {
        if (!m.count(time))
            continue;
        ++faces;
        const double x0 = p.PhotoPosition - row * d;
        QVERIFY(Near(m.at(time), independent::EmissionTime(x0, 0, s.CentreZ, beta), 1e-9));
        QVERIFY2(Near(m.at(bend), IndependentBend(x0, zUp, zLow, beta), 1e-7),
                 qPrintable(QStringLiteral("%1 against %2").arg(m.at(bend)).arg(IndependentBend(x0, zUp, zLow, beta))));
        QVERIFY(Near(m.at(shear), Degrees(std::atan((EmissionX(x0, zUp, beta) - EmissionX(x0, zLow, beta)) / 100)), 1e-9));
    }
    QCOMPARE(faces, 1);   // in these flights the camera sees exactly one face across the flight
    if (m.count("photo_depth")) {
        const double depth = EmissionX(p.PhotoPosition, zLow, beta) - EmissionX(p.PhotoPosition - d, zLow, beta);
        QVERIFY(Near(m.at("photo_depth"), depth, 1e-9));
        QVERIFY(Near(m.at("photo_depth_ratio"), depth / 20, 1e-9));
    }
}

void TestMeasurements::notChangedByTheRayCount_data()
{
    QTest::addColumn<ParameterSet>("p");
    QTest::addColumn<int>("rays");
    const std::pair<const char*, ParameterSet> flights[] = {
        {"stick head-on", Stick(0.8, -15, false, false)},
        {"block head-on", Block(0.5, -40, true, false)},
        {"block passing", Block(0.9, 55, true, true)},
        {"block receding", Block(0.5, 400, false, false)},
    };
    for (const auto& [name, p] : flights)
        for (int rays : {2, 3, 4, 13, 29})
            QTest::addRow("%s, %d rays", name, rays) << p << rays;
}

void TestMeasurements::notChangedByTheRayCount()
{
    // Names and values as with 13 rays, to the last bit, and each bend against
    // the sampled curve: with 2 rays a row has no inner point to read one from.
    QFETCH(ParameterSet, p);
    QFETCH(int, rays);
    ParameterSet q = p;
    q.RayCount = rays;
    const auto a = MeasurePicture(p, DeriveScene(p, Language::English));
    const auto b = MeasurePicture(q, DeriveScene(q, Language::English));
    QCOMPARE(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        QCOMPARE(b[i].name, a[i].name);
        QCOMPARE(b[i].value, a[i].value);
    }
    const Values m = Measure(q);
    const double d = p.Relativistic ? 20 * std::sqrt(1 - p.Velocity * p.Velocity) : 20;
    const double zMid = p.PassBy ? 125 : 0;
    if (m.count("bend"))
        QVERIFY(Near(m.at("bend"), IndependentBend(p.PhotoPosition, zMid + 50, zMid - 50, p.Velocity), 1e-7));
    if (m.count("bend_back"))
        QVERIFY(Near(m.at("bend_back"), IndependentBend(p.PhotoPosition - d, zMid + 50, zMid - 50, p.Velocity), 1e-7));
    QVERIFY(m.count("bend") + m.count("bend_back") == 1);
}

void TestMeasurements::rowsOfWhatIsSeen_data()
{
    QTest::addColumn<ParameterSet>("p");
    QTest::addColumn<QStringList>("names");
    const QStringList front{"front_emission_time", "bend", "shear_deg"};
    const QStringList back{"back_emission_time", "bend_back", "shear_back_deg"};
    const QStringList side{"photo_depth", "photo_depth_ratio", "photo_depth_motion"};
    const QStringList block{"rest_depth", "depth_at_one_time"};
    const QStringList seen{"front_seen", "back_seen", "side_seen"};
    const QString rotation = QStringLiteral("apparent_rotation_deg");
    QTest::newRow("stick") << Stick(0.8, 40, true, false)
                           << QStringList{"rest_length", "length_at_one_time"} + front + QStringList{rotation};
    QTest::newRow("block head-on, approaching") << Block(0.5, -40, true, false) << block + front + seen + QStringList{rotation};
    // At 0.5 c the block is 17.3 deep: at X = 5 the camera is inside it.
    QTest::newRow("camera inside a head-on block") << Block(0.5, 5, true, false) << block + seen + QStringList{rotation};
    QTest::newRow("block head-on, past the camera") << Block(0.5, 40, false, false) << block + back + seen + QStringList{rotation};
    QTest::newRow("block passing, approaching") << Block(0.8, -30, false, true) << block + side + front + seen + QStringList{rotation};
    QTest::newRow("block passing, front beside the camera") << Block(0.5, 5, true, true) << block + side + seen + QStringList{rotation};
    QTest::newRow("block passing, past") << Block(0.9, 55, true, true) << block + side + back + seen + QStringList{rotation};
    ParameterSet simultaneous = Block(0.9, -15, true, true);
    simultaneous.Simultaneous = true;
    QTest::newRow("simultaneous block") << simultaneous << block + QStringList{"emission_time"};
    simultaneous.RowCount = 1;
    QTest::newRow("simultaneous stick") << simultaneous << QStringList{"rest_length", "length_at_one_time", "emission_time"};
}

void TestMeasurements::rowsOfWhatIsSeen()
{
    // A face's rows only when the camera sees it, by the closed criteria: the
    // front when X < 0, the back when X - d > 0, the near side in a pass
    // flight; no photograph's rows with simultaneous emission.
    QFETCH(ParameterSet, p);
    QFETCH(QStringList, names);
    QCOMPARE(Names(p), names);
    const Values m = Measure(p);
    if (p.RowCount == 2 && !p.Simultaneous) {
        const double d = p.Relativistic ? 20 * std::sqrt(1 - p.Velocity * p.Velocity) : 20;
        QCOMPARE(m.at("front_seen"), p.PhotoPosition < 0 ? 1.0 : 0.0);
        QCOMPARE(m.at("back_seen"), p.PhotoPosition - d > 0 ? 1.0 : 0.0);
        QCOMPARE(m.at("side_seen"), p.PassBy ? 1.0 : 0.0);
        QCOMPARE(m.at("rest_depth"), 20.0);
        QVERIFY(Near(m.at("depth_at_one_time"), d, 1e-14));
    }
    if (p.Simultaneous) {
        const SceneGeometry s = DeriveScene(p, Language::English);
        QCOMPARE(m.at("emission_time"), s.PointTable[1][p.RayCount / 2].EmitTime);
    }
}

void TestMeasurements::depthMotion_data()
{
    QTest::addColumn<double>("beta");
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("motion");
    QTest::addColumn<QString>("word");
    QTest::newRow("approaching") << 0.5 << -60.0 << -1.0 << "approaching";
    QTest::newRow("past, light still from before") << 0.9 << 55.0 << -1.0 << "approaching";
    QTest::newRow("receding") << 0.5 << 400.0 << 1.0 << "receding";
    QTest::newRow("passing the camera") << 0.2 << 20.0 << 0.0 << "passing the camera";
}

void TestMeasurements::depthMotion()
{
    // Approaching when both corners of the near side sent their light from
    // ahead of them (x < 0 for beta > 0), receding from behind, passing the
    // camera otherwise.
    QFETCH(double, beta);
    QFETCH(double, position);
    QFETCH(double, motion);
    QFETCH(QString, word);
    const ParameterSet p = Block(beta, position, true, true);
    const double d = 20 * std::sqrt(1 - beta * beta);
    const double front = EmissionX(position, 75, beta), back = EmissionX(position - d, 75, beta);
    QCOMPARE(beta * front < 0 && beta * back < 0 ? -1.0 : beta * front > 0 && beta * back > 0 ? 1.0 : 0.0, motion);
    const auto values = MeasurePicture(p, DeriveScene(p, Language::English));
    const auto at = std::find_if(values.begin(), values.end(), [](const Measurement& m) { return m.name == "photo_depth_motion"; });
    QVERIFY(at != values.end());
    QCOMPARE(at->value, motion);
    QVERIFY(MeasurementLines(values, Language::English).filter(QStringLiteral("photo depth / rest depth")).size() == 1);
    QCOMPARE(MeasurementValueText(*at, Language::English), word);
}

void TestMeasurements::csvWritesTheTable()
{
    // Every row of the picture's table, in its order, to 10 significant digits.
    const ParameterSet p = Block(0.9, 55, true, true, 21);
    const auto values = MeasurePicture(p, DeriveScene(p, Language::English));
    const QStringList table = MeasurementLines(values, Language::English);
    const QStringList lines = MeasurementsCsv(values).split(QLatin1Char('\n'));
    QCOMPARE(lines.first(), QStringLiteral("name,value"));
    QCOMPARE(lines.size(), table.size() + 1);   // header, rows, empty after the last newline
    QVERIFY(lines.last().isEmpty());
    for (size_t i = 0; i < values.size(); ++i) {
        const QStringList cells = lines[qsizetype(i) + 1].split(QLatin1Char(','));
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells[0], values[i].name);
        QVERIFY(table[qsizetype(i) + 1].contains(MeasurementLabel(values[i].name, Language::English)));
        QString digits = cells[1];
        digits.remove(QRegularExpression(QStringLiteral("^-|e.*$|\\.")));
        digits.remove(QRegularExpression(QStringLiteral("^0+")));
        QVERIFY2(digits.size() <= 10, qPrintable(cells[1]));
        QVERIFY(std::fabs(cells[1].toDouble() - values[i].value) <= 5e-10 * std::fabs(values[i].value));
    }
}

void TestMeasurements::labelsNameTheirFace()
{
    const QStringList names{"bend", "bend_back", "shear_deg", "shear_back_deg", "front_emission_time", "back_emission_time"};
    for (const QString& name : names) {
        const bool back = name.contains(QLatin1String("back"));
        const QString de = MeasurementLabel(name, Language::German), en = MeasurementLabel(name, Language::English);
        const QStringList face = back ? QStringList{QStringLiteral("Rückseite"), QStringLiteral("hinten")}
                                      : QStringList{QStringLiteral("Vorderseite"), QStringLiteral("vorn")};
        QVERIFY2(de.contains(face[0]) || de.contains(face[1]), qPrintable(de));
        QVERIFY2(en.contains(back ? QLatin1String("back") : QLatin1String("front")), qPrintable(en));
    }
    QCOMPARE(MeasurementLabel(QStringLiteral("shear_deg"), Language::English), QStringLiteral("shear of the front outline"));
    QCOMPARE(MeasurementUnit(QStringLiteral("apparent_rotation_deg"), Language::German), QStringLiteral("°"));
    QCOMPARE(MeasurementUnit(QStringLiteral("back_emission_time"), Language::English), QStringLiteral("u/c"));
    QCOMPARE(MeasurementUnit(QStringLiteral("side_seen"), Language::English), QString());
    QCOMPARE(MeasurementValueText({QStringLiteral("front_seen"), 0}, Language::German), QStringLiteral("nein"));
    QCOMPARE(MeasurementValueText({QStringLiteral("back_seen"), 1}, Language::English), QStringLiteral("yes"));
}

QTEST_GUILESS_MAIN(TestMeasurements)
#include "tst_measurements.moc"

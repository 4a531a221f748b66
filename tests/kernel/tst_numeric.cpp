// The kernel's shared number conversions: ints held at their range.
#include "kernel/numeric.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace lumorra;

// Checks that SaturatedInt turns doubles and 64-bit integers into int, cutting fractions and
// holding values beyond the range at INT_MIN or INT_MAX. The double form is driven by a table of
// rows, the integer form by direct calls.
class TestNumeric : public QObject {
    Q_OBJECT
private slots:
    void saturatedFromReal_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("cut towards zero") << 2.9 << 2;
        QTest::newRow("negative cut towards zero") << -2.9 << -2;
        QTest::newRow("largest int") << 2147483647.0 << INT_MAX;
        // A double holds this half exactly, so the value really lies above INT_MAX.
        QTest::newRow("just above, not wrapped") << 2147483647.5 << INT_MAX;
        QTest::newRow("far above") << 3e9 << INT_MAX;
        QTest::newRow("smallest int") << -2147483648.0 << INT_MIN;
        QTest::newRow("just below, not wrapped") << -2147483648.5 << INT_MIN;
        QTest::newRow("infinity") << inf << INT_MAX;
        QTest::newRow("minus infinity") << -inf << INT_MIN;
        // Not a number compares false with either limit, so range checks alone would not catch it.
        QTest::newRow("not a number") << std::nan("") << 0;
    }
    void saturatedFromReal()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(SaturatedInt(value), expected);
    }

    void saturatedFrom64Bits()
    {
        // Widened before the addition, since INT_MAX + 1 would overflow as an int.
        QCOMPARE(SaturatedInt(std::int64_t(INT_MAX) + 1), INT_MAX);
        QCOMPARE(SaturatedInt(std::int64_t(INT_MIN) - 1), INT_MIN);
        QCOMPARE(SaturatedInt(std::numeric_limits<std::int64_t>::min()), INT_MIN);
        QCOMPARE(SaturatedInt(std::int64_t(-123456)), -123456);
        // A difference that only 64 bits hold exactly: -1 - INT_MIN is INT_MAX.
        QCOMPARE(SaturatedInt(std::int64_t(-1) - INT_MIN), INT_MAX);
    }
};

QTEST_MAIN(TestNumeric)
#include "tst_numeric.moc"

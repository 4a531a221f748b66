// The kernel's shared number conversions: the width.decimals code of
// FormatReal and the axis labels.
#include "kernel/numeric.h"

#include <QtTest>

using namespace lumorra;

class TestNumeric : public QObject {
    Q_OBJECT
private slots:
    void decodeWidthDecimals_data()
    {
        QTest::addColumn<double>("code");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("decimals");
        QTest::newRow("2.1") << 2.1 << 2.0 << 1;
        QTest::newRow("2.0") << 2.0 << 2.0 << 0;
        QTest::newRow("3.25: a half rounds to even") << 3.25 << 3.0 << 2;
        QTest::newRow("3.35: read on the double, 3.5000000000000009") << 3.35 << 3.0 << 4;
        QTest::newRow("4.04: no decimals") << 4.04 << 4.0 << 0;
        QTest::newRow("0.96: ten decimals") << 0.96 << 0.0 << 10;
        QTest::newRow("-2.1: cut towards zero") << -2.1 << -2.0 << -1;
        QTest::newRow("huge width") << 1e300 << 1e300 << 0;
    }
    void decodeWidthDecimals()
    {
        QFETCH(double, code);
        QFETCH(double, width);
        QFETCH(int, decimals);
        const WidthDecimals d = DecodeWidthDecimals(code);
        QCOMPARE(d.width, width);
        QCOMPARE(d.decimals, decimals);
    }
};

QTEST_MAIN(TestNumeric)
#include "tst_numeric.moc"

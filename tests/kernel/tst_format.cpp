// FormatReal: field widths, the two rounding rules, and values that do not fit.

#include "kernel/format.h"

#include <QtTest>
#include <cmath>
#include <limits>

using lumorra::FormatReal;

// Compares the complete string FormatReal returns, so padding, sign, digits and decimal point are
// pinned together. Qt Test runs formatReal once for each row that formatReal_data adds; huge and
// non-finite values have their own slots.
class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void formatReal_data();
    void formatReal();
    void hugeValues();
    void notFinite();
};

// With decimals above zero the text is padded to width + decimals + 2 characters: 3.14 in {2, 1}
// gives five, two blanks and 3.1. Otherwise width itself is the total, so 12.5 in {3, 0} gives
// three. Each row streams its values in the order of the columns.
void TestFormat::formatReal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    // Fixed-point path: half of the last kept digit rounds away from zero.
    QTest::newRow("3.14 in {2, 1}") << 3.14 << 2 << 1 << "  3.1";
    QTest::newRow("-0.25 in {2, 1}") << -0.25 << 2 << 1 << " -0.3";
    QTest::newRow("0.25 in {2, 1}") << 0.25 << 2 << 1 << "  0.3";
    // The double nearest 0.05 lies a little above it, so this is no tie; 0.25 is exact and is one.
    QTest::newRow("0.05 in {2, 1}") << 0.05 << 2 << 1 << "  0.1";
    QTest::newRow("-0.04 keeps its sign") << -0.04 << 2 << 1 << " -0.0";
    QTest::newRow("-12.5 wider than field") << -12.5 << 1 << 1 << "-12.5";
    QTest::newRow("zero") << 0.0 << 2 << 1 << "  0.0";
    QTest::newRow("carry through nines") << 9.96 << 1 << 1 << "10.0";
    QTest::newRow("carry into new digit") << 99.95 << 0 << 1 << "100.0";
    QTest::newRow("1.005 two decimals") << 1.005 << 3 << 2 << "   1.00";  // 1.00499999999999989...
    QTest::newRow("2.675 two decimals") << 2.675 << 1 << 2 << " 2.67";   // 2.67499999999999982...
    QTest::newRow("0.15 one decimal") << 0.15 << 1 << 1 << " 0.1";      // 0.149999999999999994...
    QTest::newRow("digit just below kept place") << 0.96 << 0 << 1 << "1.0";
    QTest::newRow("far below kept place") << 1e-20 << 2 << 3 << "  0.000";
    QTest::newRow("tiny negative") << -1e-20 << 1 << 1 << "-0.0";
    QTest::newRow("many decimals") << 1.0 / 3.0 << 0 << 9 << "0.333333333";
    QTest::newRow("integer with decimals") << 25.0 << 3 << 1 << "  25.0";

    // Integer path: nearest, a half going to the even neighbour.
    QTest::newRow("12.5 in {3, 0}") << 12.5 << 3 << 0 << " 12";
    QTest::newRow("7.0 in {0, 0}") << 7.0 << 0 << 0 << "7";
    // 2.5 and 3.5 are both exact ties: the first goes down to the even 2, the second up to the
    // even 4.
    QTest::newRow("2.5 in {2, 0}") << 2.5 << 2 << 0 << " 2";
    QTest::newRow("3.5 in {2, 0}") << 3.5 << 2 << 0 << " 4";
    QTest::newRow("2.5 in 1.0 fills the field") << 2.5 << 1 << 0 << "2";
    QTest::newRow("-2.5") << -2.5 << 3 << 0 << " -2";
    // A result of zero loses its sign on this path, while -0.04 keeps it on the fixed-point path.
    QTest::newRow("-0.4 has no minus") << -0.4 << 2 << 0 << " 0";
    QTest::newRow("-150") << -150.0 << 2 << 0 << "-150";
    QTest::newRow("negative decimals: a whole number") << 1.6 << 4 << -3 << "   2";
    // 12.25 is an exact tie and becomes 12.3; the negative width takes away padding, not digits.
    QTest::newRow("negative width: no padding") << 12.25 << -9 << 1 << "12.3";
    QTest::newRow("decimals held at ten") << 1.0 / 3.0 << 0 << 15 << "0.3333333333";
}

void TestFormat::formatReal()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(FormatReal(value, {width, decimals}), expected);
}

void TestFormat::hugeValues()
{
    // Fixed point: 18 significant digits, then zeros, never cut.
    QCOMPARE(FormatReal(1e300, {2, 1}),
             QStringLiteral("100000000000000005") + QString(283, QLatin1Char('0')) + QStringLiteral(".0"));
    // The value has 19 digits: the 18 kept ones end in 677, rounded from 6768, and a zero fills
    // the last place.
    QCOMPARE(FormatReal(1234567890123456768.0, {1, 1}), QStringLiteral("1234567890123456770.0"));

    // Integer path: the double's exact value.
    QCOMPARE(FormatReal(-1e300, {2, 0}),
             QStringLiteral("-1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371"
                            "375080447864043704443832883878176942523235360430575644792184786706982848387200926575803"
                            "737830233794788090059368953234970799945081119038967640880074652742780142494579258788820"
                            "056842838115669472196386865459400540160"));
    // Without decimals the same value keeps all 19 digits, though the field is only 5 wide.
    QCOMPARE(FormatReal(1234567890123456768.0, {5, 0}), QStringLiteral("1234567890123456768"));
}

void TestFormat::notFinite()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {inf, -inf, nan}) {
        // The question mark is padded to the field a number would fill: 2 + 1 + 2 = 5 characters
        // here, 3 in the integer case.
        QCOMPARE(FormatReal(v, {2, 1}), QStringLiteral("    ?"));
        QCOMPARE(FormatReal(v, {3, 0}), QStringLiteral("  ?"));
    }
}

QTEST_MAIN(TestFormat)
#include "tst_format.moc"

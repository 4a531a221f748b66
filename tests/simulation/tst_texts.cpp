// The text table, the default answers and the about text.

#include "simrig.h"

#include <QtTest>

using namespace lumorra;
using namespace lumorra::test;

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void initTexts();
    void entries_data();
    void entries();
    void aboutText();
};

void TestTexts::initTexts()
{
    Rig rig;
    rig.sim.SetSingleStep(true);
    rig.Scene();
    QVERIFY(rig.sim.AnimationRunning());
    rig.sim.Answers.LengthAnswer = QStringLiteral("7");
    rig.K.Language = 2;
    rig.sim.InitTexts();
    const Simulation& s = rig.sim;
    QCOMPARE(rig.K.Language, 0);
    QVERIFY(!s.SingleStep());
    QVERIFY(!s.AnimationRunning());
    // No language yet: every text is empty.
    for (int k = 1; k <= TextCount; ++k)
        QVERIFY(s.Text(k).isEmpty());
    QCOMPARE(s.Answers.ObjectAnswer, QChar('s'));
    QCOMPARE(s.Answers.SimultaneousAnswer, QChar('j'));
    QCOMPARE(s.Answers.FlightAnswer, QChar('f'));
    QCOMPARE(s.Answers.RelativisticAnswer, QChar('n'));
    QCOMPARE(s.Answers.ForwardAnswer, QChar('j'));
    QCOMPARE(s.Answers.LengthAnswer, QStringLiteral("100"));
    QCOMPARE(s.Answers.VelocityAnswer, QStringLiteral("0.8"));
    QCOMPARE(s.Answers.PositionAnswer, QStringLiteral("-15"));
    QCOMPARE(s.Answers.RayCountAnswer, QStringLiteral("13"));
    QCOMPARE(s.Answers.PictureCountAnswer, QStringLiteral("100"));
    QCOMPARE(s.Answers.PauseAnswer, QStringLiteral("10"));
    QCOMPARE(s.LanguageAnswer, QStringLiteral("1"));
}

void TestTexts::entries_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 de") << 1 << 1 << " Lumorra ";
    QTest::newRow("1 en") << 1 << 2 << " Velquist ";
    QTest::newRow("2 en") << 2 << 2 << " Input ";
    QTest::newRow("4 en") << 4 << 2 << " Simultaneous emittation of light (y/n) ? ";
    QTest::newRow("7 de, umlaut") << 7 << 1 << QString::fromUtf8(" Soll vorwärts gerechnet werden (j/n) ? ");
    QTest::newRow("8 de, umlaut") << 8 << 1 << QString::fromUtf8(" Länge des Objektes");
    QTest::newRow("15 en") << 15 << 2 << " Reconstruction of the picture by velquist";
    QTest::newRow("18 de, quotes") << 18 << 1 << " \"e\": Einzelschritt, \"+\": schneller, \"-\": langsamer ! ";
    QTest::newRow("19 en, quotes") << 19 << 2 << " Press key (\"e\": continuous) ! ";
    QTest::newRow("19 de") << 19 << 1 << QString::fromUtf8(" Taste drücken (\"e\": kontinuierlich) ! ");
    QTest::newRow("22 de") << 22 << 1 << " gleichzeitig ausgesendete Photonen ";
    QTest::newRow("22 en") << 22 << 2 << " simultaneously emitted photons ";
    QTest::newRow("outside the table") << 23 << 1 << "";
}

void TestTexts::entries()
{
    QFETCH(int, entry);
    QFETCH(int, language);
    QFETCH(QString, text);
    Rig rig;
    rig.K.Language = language;
    QCOMPARE(rig.sim.Text(entry), text);
}

void TestTexts::aboutText()
{
    Rig rig;
    rig.K.Language = 2;   // the about text keeps the German title
    const QString info = rig.sim.BuildInfoText();
    // The information page drops each "&" with the character on either side.
    QStringList lines;
    QString rest = info;
    for (qsizetype p = rest.indexOf('&'); p >= 0; p = rest.indexOf('&')) {
        lines << rest.left(std::max<qsizetype>(p - 1, 0));
        rest.remove(0, p + 2);
    }
    lines << rest;
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QStringLiteral(" Lumorra "));
    QCOMPARE(lines[1], QString::fromUtf8("(Ausgabe für den Physikunterricht)"));
    QCOMPARE(lines[2], QString());
    QCOMPARE(lines[3], QStringLiteral("Lumorra-Projekt, Arbeitsgruppe Physikdidaktik"));
    QCOMPARE(lines[4], QStringLiteral("Version 4.0 vom 28.10.2000"));
    QVERIFY(info.contains(QStringLiteral(") & & ")));
}

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"

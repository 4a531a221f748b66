// The texts the user sees: the table in both languages, the captions, status
// panels and header lines of a run, the dialogue's prompts, the about text,
// and what filling the table resets.

#include "simrig.h"

#include "model/questions.h"
#include "model/texts.h"

#include <QtTest>

using namespace lumorra;
using namespace lumorra::test;

namespace {

// Pixels of rows [top, bottom) and columns [left, a's width) that differ.
int DifferingPixels(const Canvas& a, const Canvas& b, int left, int top, int bottom)
{
    int differing = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < a.image().width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

} // namespace

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void everyEntryInBothLanguages();
    void fillingTheTableStartsAfresh();
    void runTexts_data();
    void runTexts();
    void questionPrompts_data();
    void questionPrompts();
    void aboutText();
};

void TestTexts::everyEntryInBothLanguages()
{
    Rig rig;
    QStringList german, english;
    for (int k = 1; k <= TextCount; ++k) {
        const QString de = TableText(k, Language::German), en = TableText(k, Language::English);
        QVERIFY2(!de.trimmed().isEmpty() && !en.trimmed().isEmpty(), qPrintable(QString::number(k)));
        // Every entry is worded for its language.
        QVERIFY2(de != en, qPrintable(de));
        // Umlauts arrive as umlauts, not as a broken decoding.
        for (const QString& text : {de, en})
            QVERIFY2(!text.contains(QChar::ReplacementCharacter) && !text.contains(QChar(0xC3)), qPrintable(text));
        // The simulation reads the column of the language in force.
        rig.K.SetLanguage(Language::German);
        QCOMPARE(rig.sim.Dialogue().Text(k), de);
        rig.K.SetLanguage(Language::English);
        QCOMPARE(rig.sim.Dialogue().Text(k), en);
        german << de;
        english << en;
    }
    // No two entries alike: a text shown in the wrong place would go unseen.
    QCOMPARE(german.size(), TextCount);
    german.removeDuplicates();
    english.removeDuplicates();
    QCOMPARE(german.size(), TextCount);
    QCOMPARE(english.size(), TextCount);

    // Outside the table, and with no language chosen, there is no text.
    QVERIFY(TableText(1, Language::Unchosen).isEmpty());
    rig.K.SetLanguage(Language::German);
    for (int entry : {0, TextCount + 1, -1})
        QVERIFY(TableText(entry, Language::German).isEmpty() && rig.sim.Dialogue().Text(entry).isEmpty());
}

void TestTexts::fillingTheTableStartsAfresh()
{
    Rig rig;
    rig.sim.SetSingleStep(true);
    rig.Scene();
    QVERIFY(rig.sim.AnimationRunning());
    rig.sim.Dialogue().Answers.LengthAnswer = QStringLiteral("7");
    rig.sim.Dialogue().Answers.ObjectAnswer = QLatin1Char('q');
    rig.sim.Dialogue().LanguageAnswer = QStringLiteral("2");
    rig.K.SetLanguage(Language::English);
    rig.sim.InitTexts();
    const Simulation& s = rig.sim;
    // No language yet, so the first tick asks for one; until then every text is empty.
    QCOMPARE(rig.K.Language(), Language::Unchosen);
    QVERIFY(rig.sim.Dialogue().LanguagePromptDue());
    for (int k = 1; k <= TextCount; ++k)
        QVERIFY(s.Dialogue().Text(k).isEmpty());
    QVERIFY(!s.SingleStep());
    QVERIFY(!s.AnimationRunning());
    // The answers are those a first run offers.
    QVERIFY(s.Dialogue().Answers == DialogueAnswers{});
    QCOMPARE(s.Dialogue().LanguageAnswer, QStringLiteral("1"));
}

void TestTexts::runTexts_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<bool>("simultaneous");
    QTest::addColumn<QString>("word");   // a word the caption must hold
    QTest::newRow("German, forward, classical, simultaneous") << Language::German << true << false << true << "Entstehung";
    QTest::newRow("German, backward, relativistic") << Language::German << false << true << false << "Rekonstruktion";
    QTest::newRow("English, forward, relativistic, simultaneous") << Language::English << true << true << true << "Generation";
    QTest::newRow("English, backward, classical") << Language::English << false << false << false << "Reconstruction";
}

void TestTexts::runTexts()
{
    QFETCH(Language, language);
    QFETCH(bool, forward);
    QFETCH(bool, relativistic);
    QFETCH(bool, simultaneous);
    QFETCH(QString, word);
    Rig rig;
    rig.K.SetLanguage(language);
    rig.Scene({.Simultaneous = simultaneous, .Relativistic = relativistic, .Forward = forward});

    // A tick of the running animation: caption and left panel.
    rig.sim.AnimationStep();
    const QString caption =
        TableText(forward ? Entry::GenerationCaption : Entry::ReconstructionCaption, language) +
        TableText(relativistic ? Entry::RelativisticCaption : Entry::ClassicalCaption, language);
    QCOMPARE(rig.K.Program().Status.Caption(), caption);
    QVERIFY(caption.contains(word));
    QCOMPARE(rig.K.Program().Status.Left(), TableText(Entry::ContinuousStatus, language));
    // "e" switches to single steps, and the panel says how to go on.
    rig.K.QueueKey('e');
    rig.sim.AnimationStep();
    QVERIFY(rig.sim.SingleStep());
    QCOMPARE(rig.K.Program().Status.Left(), TableText(Entry::SingleStepStatus, language));

    // A drawn frame keeps the caption, and its header's right column names the
    // calculation and, for light sent at once, the photons: compared with the
    // same lines drawn on a blank surface in the same font.
    rig.sim.ShowFrame(0);
    QCOMPARE(rig.K.Program().Status.Caption(), caption);
    Rig ref;
    ref.K.InitPalette();
    QVERIFY(ref.K.Palette().Entries() == rig.K.Palette().Entries());
    ref.K.SetBackColor(rig.K.BackColor());
    ref.K.ClearGraphics();
    const int ch = rig.K.CharHeight(), width = rig.K.ScreenWidth();
    QCOMPARE(ref.K.CharHeight(), ch);
    ref.K.SetTextAlign(AlignH::Right, AlignV::Bottom);
    ref.K.TextAt(width, 3 * ch,
                 TableText(relativistic ? Entry::RelativisticHeader : Entry::ClassicalHeader, language), ColorWhite);
    if (simultaneous)
        ref.K.TextAt(width, 4 * ch, TableText(Entry::SimultaneousHeader, language), ColorWhite);
    int white = 0;
    for (int y = 2 * ch; y < 4 * ch; ++y)
        for (int x = width / 2; x < width; ++x)
            white += ref.Pixel(x, y) == ref.Colour(ColorWhite);
    QVERIFY(white > 50);
    QCOMPARE(DifferingPixels(rig.canvas, ref.canvas, width / 2, 2 * ch, 4 * ch), 0);
}

void TestTexts::questionPrompts_data()
{
    QTest::addColumn<Language>("language");
    QTest::newRow("German") << Language::German;
    QTest::newRow("English") << Language::English;
}

void TestTexts::questionPrompts()
{
    QFETCH(Language, language);
    Rig rig;
    rig.K.SetLanguage(language);
    // Light not sent at once: every question is asked, the forward one too.
    rig.dialog.answers = QStringList{"s", "n"};
    QStringList captions;
    rig.dialog.whileOpen = [&] { captions << rig.K.Program().Status.Caption(); };
    rig.sim.InputParameters();

    QStringList expected;
    for (int entry = Entry::AskObject; entry <= Entry::AskPause; ++entry)
        expected << TableText(entry, language);
    QCOMPARE(rig.dialog.prompts, expected);
    QCOMPARE(captions, QStringList(expected.size(), TableText(Entry::InputCaption, language)));
    QVERIFY(rig.sim.AnimationRunning());
}

void TestTexts::aboutText()
{
    Rig rig;
    const QString german = rig.sim.Dialogue().BuildInfoText();
    // Built before a language is chosen, and the same whatever is chosen later.
    for (Language language : {Language::Unchosen, Language::English}) {
        rig.K.SetLanguage(language);
        QCOMPARE(rig.sim.Dialogue().BuildInfoText(), german);
    }
    // Five lines between which stands an "&" with a blank on either side;
    // " & & " shares its middle blank and leaves an empty line.
    const QStringList parts = german.split(QLatin1Char('&'));
    QCOMPARE(parts.size(), 5);
    QStringList lines;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool blankBefore = i > 0, blankAfter = i < parts.size() - 1;
        const QString& part = parts[i];
        QVERIFY(!blankBefore || part.startsWith(QLatin1Char(' ')));
        QVERIFY(!blankAfter || part.endsWith(QLatin1Char(' ')));
        lines << part.mid(blankBefore, std::max<qsizetype>(0, part.size() - blankBefore - blankAfter));
    }
    QCOMPARE(lines[0], TableText(Entry::Title, Language::German));
    QVERIFY(lines[2].isEmpty());
    for (int i : {1, 3, 4})
        QVERIFY(!lines[i].trimmed().isEmpty());
    QVERIFY(lines[4].startsWith(QStringLiteral("Version ")));
}

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"

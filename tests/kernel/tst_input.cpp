// Typed answers through a scripted question dialog, and the number readers.

#include "kernel/kernel.h"
#include "kernel/parse.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace lumorra;

namespace {

// Answers questions from a script; a null entry presses Enter on the default.
// Records what each question offered and where the text cursor stood.
class ScriptedDialog : public QuestionDialog {
public:
    // What one question looked like when the dialog received it, so that a test can check a whole
    // series of questions afterwards.
    struct Call {
        QString prompt;
        QString offered;
        Language language;
        // Read from the kernel at the moment of the question, not when the test looks at it later.
        int cursorX;
        QString reason;   // shown with this question
    };

    // Keeps a reference only, so the kernel must exist before the dialog and outlive its last
    // question.
    explicit ScriptedDialog(const Kernel& kernel) : kernel_(kernel) {}
    // Consumed from the front, one entry per question. Null and empty differ: null leaves the
    // offered text, empty replaces it with nothing.
    QStringList script;
    QList<Call> calls;

    void Ask(const QString& prompt, QString& answer, Language language) override
    {
        // Recorded first, because answer still holds the offered text here and may be overwritten
        // below.
        calls.append({prompt, answer, language, kernel_.Text().CursorX(), reason_});
        // A reason belongs to one question only; without clearing, a later question would repeat
        // an old one.
        reason_.clear();
        // Stops a question loop that runs on past the script; takeFirst needs a list that is not
        // empty.
        if (script.isEmpty())
            throw std::runtime_error("the dialog was asked more often than scripted");
        const QString next = script.takeFirst();
        if (!next.isNull())
            answer = next;
    }
    bool IsVisible() const override { return false; }
    // Has to come before the question it explains, since Ask picks up the stored text.
    void ShowReason(const QString& reason) override { reason_ = reason; }

private:
    const Kernel& kernel_;
    QString reason_;
};

} // namespace

// Runs the kernel's question methods against the scripted dialog, and the two parsers directly.
// init builds a new host, canvas, kernel and dialog before each test function or data row, and
// cleanup checks that the script was used up. A dialog test queues answers, makes its call, then
// compares the result, the answer text and the recorded questions. The parser tests are tables of
// text, success and value.
class TestInput : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void askStringPassesPromptAndLanguage();
    void askStringWithoutDialog();
    void askChar_data();
    void askChar();
    void askIntegerAsksAgainAfterRefusal_data();
    void askIntegerAsksAgainAfterRefusal();
    void askIntegerEnterKeepsDefault();
    void askRealKeepsComma();
    void askRealRefusesOverflow();
    void askNumberWithoutDialog();

    void parseInteger_data();
    void parseInteger();
    void parseReal_data();
    void parseReal();


private:
    std::unique_ptr<FixedHost> host;
    ProgramContext context;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<Kernel> kernel;
    std::unique_ptr<ScriptedDialog> dialog;
};

// The order follows the dependencies: the kernel takes the host, the surface is attached before
// colours, font and cursor are set, and the dialog needs the kernel whose cursor it reads.
void TestInput::init()
{
    host = std::make_unique<FixedHost>(800, 600);
    canvas = std::make_unique<Canvas>(800, 600);
    kernel = std::make_unique<Kernel>(*host, context);
    kernel->AttachSurface(canvas.get());
    kernel->ResetColorTable();
    kernel->SetFontSize(10);
    kernel->SetTextCursor(kernel->CharWidth(), kernel->CharHeight());
    dialog = std::make_unique<ScriptedDialog>(*kernel);
    // The kernel side gets a plain pointer; the fixture keeps ownership, and tests can set the
    // pointer to null to run without a dialog.
    kernel->Program().Dialog = dialog.get();
}

void TestInput::cleanup()
{
    // Every scripted answer must have been asked for.
    QVERIFY(dialog->script.isEmpty());
    // The kernel goes first, while the dialog, canvas and host it was given still exist.
    kernel.reset();
    dialog.reset();
    canvas.reset();
    host.reset();
}

void TestInput::askStringPassesPromptAndLanguage()
{
    // AskString takes no language argument; the dialog must receive the one set on the kernel.
    kernel->SetLanguage(Language::English);
    dialog->script = {QStringLiteral("neu")};
    QString answer = QStringLiteral("alt");
    kernel->AskString(QStringLiteral("Länge ?"), answer);
    QCOMPARE(answer, QStringLiteral("neu"));
    QCOMPARE(dialog->calls.size(), 1);
    QCOMPARE(dialog->calls[0].prompt, QStringLiteral("Länge ?"));
    QCOMPARE(dialog->calls[0].offered, QStringLiteral("alt"));
    QCOMPARE(dialog->calls[0].language, Language::English);
}

void TestInput::askStringWithoutDialog()
{
    // With no dialog the call must still return and leave the caller's text untouched.
    kernel->Program().Dialog = nullptr;
    QString answer = QStringLiteral("bleibt");
    kernel->AskString(QStringLiteral("?"), answer);
    QCOMPARE(answer, QStringLiteral("bleibt"));
}

void TestInput::askChar_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QChar>("expected");
    QTest::newRow("one character") << "j" << QChar('j');
    QTest::newRow("last of several") << "xyz" << QChar('z');
    QTest::newRow("Enter keeps it") << QString() << QChar('a');
    // An empty answer has no last character to take, so ch keeps its a. The null entry above gets
    // there differently: it leaves the offered a in place.
    QTest::newRow("emptied box keeps it") << "" << QChar('a');
}

void TestInput::askChar()
{
    QFETCH(QString, typed);
    QFETCH(QChar, expected);
    dialog->script = {typed};
    QChar ch('a');
    kernel->AskChar(QStringLiteral("Stab (s) oder Block (b) ?"), ch);
    QCOMPARE(ch, expected);
    QCOMPARE(dialog->calls[0].offered, QStringLiteral("a"));
}

void TestInput::askIntegerAsksAgainAfterRefusal_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("reason");
    QTest::newRow("German") << Language::German << "keine ganze Zahl";
    QTest::newRow("English") << Language::English << "not a whole number";
}

void TestInput::askIntegerAsksAgainAfterRefusal()
{
    QFETCH(Language, language);
    QFETCH(QString, reason);
    kernel->SetLanguage(language);
    const int startX = kernel->Text().CursorX();
    const QImage before = canvas->image();
    // 12a fails on its letter, the empty text for lack of a digit, and 12 is read, which makes
    // three questions. The middle entry is empty but not null, so it replaces the offered 12a
    // instead of accepting it again.
    dialog->script = {QStringLiteral("12a"), QStringLiteral(""), QStringLiteral("12")};
    QString answer = QStringLiteral("5");
    // Differs from the expected 12, so a result that was not stored would show.
    std::int32_t value = -1;
    kernel->AskInteger(QStringLiteral("Anzahl ?"), answer, value);

    QCOMPARE(value, 12);
    QCOMPARE(answer, QStringLiteral("12"));
    QCOMPARE(dialog->calls.size(), 3);
    // Each question after a refusal offers the refused text, with the same
    // prompt, and says why it was refused; the first says nothing.
    QCOMPARE(dialog->calls[0].offered, QStringLiteral("5"));
    QCOMPARE(dialog->calls[1].offered, QStringLiteral("12a"));
    QCOMPARE(dialog->calls[2].offered, QStringLiteral(""));
    for (const auto& call : dialog->calls)
        QCOMPARE(call.prompt, QStringLiteral("Anzahl ?"));
    QCOMPARE(dialog->calls[0].reason, QString());
    QCOMPARE(dialog->calls[1].reason, reason);
    // Given anew for the second refusal, since the dialog forgot the first reason when it was
    // asked.
    QCOMPARE(dialog->calls[2].reason, reason);
    // Nothing is written on the surface: no mark stands there afterwards.
    QCOMPARE(kernel->Text().CursorX(), startX);
    QCOMPARE(canvas->image(), before);
}

void TestInput::askIntegerEnterKeepsDefault()
{
    const int startX = kernel->Text().CursorX();
    const QImage before = canvas->image();
    // Null leaves 42 in the box; the default is then read like typed text and reaches value, which
    // starts at 0.
    dialog->script = {QString()};
    QString answer = QStringLiteral("42");
    std::int32_t value = 0;
    kernel->AskInteger(QStringLiteral("?"), answer, value);
    QCOMPARE(value, 42);
    QCOMPARE(answer, QStringLiteral("42"));
    // No mark: neither cursor nor surface changed.
    QCOMPARE(kernel->Text().CursorX(), startX);
    QCOMPARE(canvas->image(), before);
}

void TestInput::askRealKeepsComma()
{
    dialog->script = {QStringLiteral("0,5")};
    QString answer = QStringLiteral("1");
    double value = 0;
    kernel->AskReal(QStringLiteral("Geschwindigkeit ?"), answer, value);
    QCOMPARE(value, 0.5);
    // The number is read as 0.5, but the text keeps its comma as typed and is not rewritten with a
    // point.
    QCOMPARE(answer, QStringLiteral("0,5"));
    QCOMPARE(dialog->calls.size(), 1);
}

void TestInput::askRealRefusesOverflow()
{
    kernel->SetLanguage(Language::German);
    const QImage before = canvas->image();
    // 1e400 is beyond the range of a double, 0.5 is refused for its trailing blank, and -2,5e1 is
    // -2.5 times 10, so -25.
    dialog->script = {QStringLiteral("1e400"), QStringLiteral("0.5 "), QStringLiteral("-2,5e1")};
    QString answer = QStringLiteral("1");
    double value = 0;
    kernel->AskReal(QStringLiteral("?"), answer, value);
    QCOMPARE(value, -25.0);
    QCOMPARE(answer, QStringLiteral("-2,5e1"));
    QCOMPARE(dialog->calls.size(), 3);
    QCOMPARE(dialog->calls[1].offered, QStringLiteral("1e400"));
    QCOMPARE(dialog->calls[2].offered, QStringLiteral("0.5 "));
    // Overflow and a stray blank give the same reason; the text does not tell them apart.
    QCOMPARE(dialog->calls[1].reason, QStringLiteral("keine Zahl"));
    QCOMPARE(dialog->calls[2].reason, QStringLiteral("keine Zahl"));
    QCOMPARE(canvas->image(), before);
}

void TestInput::askNumberWithoutDialog()
{
    // Without a dialog a valid default is simply read; an invalid one cannot
    // be asked again and must not loop.
    kernel->Program().Dialog = nullptr;
    QString answer = QStringLiteral("17");
    std::int32_t i = 0;
    kernel->AskInteger(QStringLiteral("?"), answer, i);
    QCOMPARE(i, 17);
    answer = QStringLiteral("zwei");
    // With no dialog the text could never change, so the refusal has to leave the loop as an
    // Error.
    QVERIFY_THROWS_EXCEPTION(Error, kernel->AskInteger(QStringLiteral("?"), answer, i));
    double r = 0;
    QVERIFY_THROWS_EXCEPTION(Error, kernel->AskReal(QStringLiteral("?"), answer, r));
}

// Decimal numbers may have leading blanks and one sign, and must fit 32 bits. Hex starts with $, x
// or 0x, the x in either case, and takes no sign. Nothing may follow the last digit. Failing rows
// carry a 0 that the test does not compare.
void TestInput::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("expected");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("plain") << "12" << true << 12;
    QTest::newRow("leading blanks") << "   12" << true << 12;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("minus zero") << "-0" << true << 0;
    // Leading zeros do not switch to octal.
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << std::numeric_limits<int>::min();
    QTest::newRow("dollar hex") << "$FF" << true << 255;
    QTest::newRow("x hex") << "x10" << true << 16;
    QTest::newRow("X hex") << "X1f" << true << 31;
    QTest::newRow("0x hex") << " 0x7FFFFFFF" << true << 2147483647;
    // Hex is read as a 32-bit pattern, so a set top bit makes the number negative: FFFFFFFF is -1
    // and 80000000 the smallest int.
    QTest::newRow("0X all bits") << "0XFFFFFFFF" << true << -1;
    QTest::newRow("hex top bit") << "$80000000" << true << std::numeric_limits<int>::min();
    // Nine digits but a value of 1: the limit is on the value, not on the number of digits.
    // $100000000 below has nine as well and fails.
    QTest::newRow("hex leading zeros") << "$000000001" << true << 1;

    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks") << "   " << false << 0;
    QTest::newRow("trailing blank") << "12 " << false << 0;
    QTest::newRow("trailing letter") << "12a" << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << 0;
    QTest::newRow("tab is no blank") << "\t12" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("two signs") << "--1" << false << 0;
    QTest::newRow("blank after sign") << "- 1" << false << 0;
    QTest::newRow("one too large") << "2147483648" << false << 0;
    // The negative range reaches one further than the positive, so the limit depends on the sign:
    // -2147483648 passes above.
    QTest::newRow("one too small") << "-2147483649" << false << 0;
    QTest::newRow("far too large") << "99999999999999999999999" << false << 0;
    QTest::newRow("decimal point") << "1.0" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
    QTest::newRow("hex beyond 32 bits") << "$100000000" << false << 0;
    QTest::newRow("hex without digits") << "$" << false << 0;
    QTest::newRow("0x without digits") << "0x" << false << 0;
    QTest::newRow("hex with sign") << "-$10" << false << 0;
    QTest::newRow("plus hex") << "+0x10" << false << 0;
    QTest::newRow("hex bad digit") << "$1G" << false << 0;
    QTest::newRow("hex trailing blank") << "$1 " << false << 0;
    QTest::newRow("nan") << "nan" << false << 0;
    // Arabic-Indic one and two. Unicode counts them as digits, so a general digit test would let
    // them through.
    QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662") << false << 0;
}

void TestInput::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, expected);
    // No row expects 4711, so a value changed on failure would be noticed.
    std::int32_t value = 4711;
    QCOMPARE(ParseInteger(text, value), ok);
    QCOMPARE(value, ok ? expected : 4711);  // a failure leaves value alone
}

// Comma and point are equal as the decimal mark. One at most may occur, with a digit on at least
// one side of it. An exponent takes e or E, an optional sign and at least one digit.
void TestInput::parseReal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");

    QTest::newRow("comma") << "0,5" << true << 0.5;
    QTest::newRow("point") << "0.5" << true << 0.5;
    QTest::newRow("integer") << "40" << true << 40.0;
    QTest::newRow("blanks sign exponent") << "  -1.5e3" << true << -1500.0;
    QTest::newRow("plus") << "+2" << true << 2.0;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("leading comma") << ",25" << true << 0.25;
    QTest::newRow("E minus") << "1E-2" << true << 0.01;
    QTest::newRow("e plus") << "1e+2" << true << 100.0;
    QTest::newRow("comma and exponent") << "1,5e1" << true << 15.0;
    QTest::newRow("leading zeros") << "007.50" << true << 7.5;
    QTest::newRow("many digits") << "12345678901234567890" << true << 12345678901234567890.0;
    QTest::newRow("largest") << "1.7976931348623157e308" << true << std::numeric_limits<double>::max();
    // Too small is no error, unlike too large: 1e-400 succeeds as 0, while 1e400 fails.
    QTest::newRow("underflow to zero") << "1e-400" << true << 0.0;
    // Equals 1e-327, less than half the smallest positive double of about 4.9e-324, so it rounds
    // to zero, although 1e-320 alone would not.
    QTest::newRow("tiny with many zeros") << "0.0000001e-320" << true << 0.0;

    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks") << "  " << false << 0.0;
    QTest::newRow("trailing blank") << "1.5 " << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("sign and point") << "-." << false << 0.0;
    QTest::newRow("exponent only") << "e5" << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("exponent sign without digits") << "1e+" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("inner blank") << "1 000" << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("tab is no blank") << "\t1" << false << 0.0;
    QTest::newRow("other exponent letter") << "1d5" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("minus infinity") << "-infinity" << false << 0.0;
    QTest::newRow("hex float") << "0x1p3" << false << 0.0;
    QTest::newRow("overflow") << "1e400" << false << 0.0;
    // 400 nines come to nearly 1e400, so overflow has to be noticed without an exponent too.
    QTest::newRow("overflow by digits") << QString(400, QLatin1Char('9')) << false << 0.0;
    QTest::newRow("negative overflow") << "-2e308" << false << 0.0;
}

void TestInput::parseReal()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, expected);
    double value = 4711;
    QCOMPARE(ParseReal(text, value), ok);
    // QCOMPARE allows doubles a small relative difference, so this does not demand equality to the
    // last bit.
    QCOMPARE(value, ok ? expected : 4711.0);
    // Holds for accepted and refused text alike: neither infinity nor NaN may reach the caller.
    QVERIFY(std::isfinite(value));
}

QTEST_MAIN(TestInput)
#include "tst_input.moc"

// The parameter form on real widgets: it starts from the answers it is given,
// reads and checks them as the question dialogue does, shows each problem at
// its field, drives the velocity preview, and loads and saves presets.

#include "shell/parameterform.h"

#include "dialogue/presets.h"
#include "model/parameters.h"
#include "model/preparedrun.h"
#include "model/questions.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumorra;

namespace {

// The path is put together at compile time from the LUMORRA_SOURCE_DIR macro and a literal, so the
// tests read the preset file in the source tree. It goes in as the first path of LoadPresets and
// of the form; the second path is the user's own file.
QString ShippedPresets()
{
    return QStringLiteral(LUMORRA_SOURCE_DIR "/data/presets.ini");
}

// The text table in one language, as the window holds it.
struct Texts {
    // Members are built from top to bottom and destroyed in reverse. K is built from host and
    // context, and sim from K, so these four lines must keep their order. The tests likewise
    // declare their Texts before the form, so that the form is destroyed before the simulation it
    // was given.
    FixedHost host{800, 600};
    ProgramContext context;
    Kernel K{host, context};
    Simulation sim{K};
    explicit Texts(Language language)
    {
        sim.InitTexts();
        K.SetLanguage(language);
    }
};

// Looks through all descendants of the form for a widget with both this object name and this type.
// A missing name or a wrong type ends the whole test program through qFatal, not just the one
// test, so callers use the result without a null check.
template <class T>
T* Widget(const QWidget& form, const QString& name)
{
    T* w = form.findChild<T*>(name);
    if (!w)
        qFatal("no widget %s", qPrintable(name));
    return w;
}

QLineEdit* Field(const QWidget& form, const QString& name)
{
    return Widget<QLineEdit>(form, name);
}

// Replaces a field's text the way a user does: select all, type.
void Type(QLineEdit* edit, const QString& text)
{
    // The new text replaces the old because it is typed over a selection. Typing goes key by key,
    // so the form sees each text on the way: "0,5" arrives as "0", "0," and "0,5". An empty text
    // sends no keys at all and would leave the old answer standing, hence the Backspace on the
    // selection.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Relies on the naming rule that a field's message label is called after the field with "Problem"
// added, so "velocity" has its message in "velocityProblem".
QString ProblemText(const QWidget& form, const QString& field)
{
    return Widget<QLabel>(form, field + QStringLiteral("Problem"))->text();
}

// The problem lines, of the fields and the general one, that say something.
// Each keeps its place while it says nothing: one that is hidden is named as such.
QStringList ShownProblems(const QWidget& form)
{
    QStringList shown;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (!label->objectName().endsWith(QLatin1String("Problem")))
            continue;
        // isHidden() reports an explicit hide. isVisible() would be false for each label of a form
        // that was never shown, and several tests read this list without showing the form. The
        // "(hidden)" entry matches no expected name, so a label hidden while it has nothing to say
        // makes the comparison fail.
        if (label->isHidden())
            shown << label->objectName() + QStringLiteral(" (hidden)");
        else if (!label->text().isEmpty())
            shown << label->objectName();
    }
    // The names come in the order in which findChildren meets the labels, which need not be the
    // order of the questions. A caller that expects more than one name sorts both lists first.
    return shown;
}

// Where every input of the form is, in the form's coordinates.
QMap<QString, QRect> InputPlaces(const QWidget& form)
{
    QMap<QString, QRect> places;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        // Labels are left out because their text changes; unnamed widgets cannot be told apart by
        // name. The visibility test means the form must be on screen: for a form not yet shown the
        // map is empty, and two empty maps compare equal.
        if (qobject_cast<const QLabel*>(w) || w->objectName().isEmpty() || !w->isVisible())
            continue;
        // A widget's own position is relative to its parent, so mapTo turns it into form
        // coordinates. A move of an enclosing container is noticed this way too.
        places[w->objectName()] = QRect(w->mapTo(&form, QPoint(0, 0)), w->size());
    }
    return places;
}

// The form's remembered place, as the program's settings hold it.
void ForgetFormPlace()
{
    // A default QSettings uses the organization and application names set in initTestCase.
    // Removing the group name takes the keys below it along, among them "parameterForm/position"
    // and "parameterForm/size".
    QSettings().remove(QStringLiteral("parameterForm"));
}

QList<QMessageBox*> OpenMessages(const QWidget& form)
{
    // Finds message boxes that are children of the form. One that has been closed may still exist
    // as a child, so visibility decides whether it counts as open.
    QList<QMessageBox*> open;
    for (QMessageBox* box : form.findChildren<QMessageBox*>())
        if (box->isVisible())
            open << box;
    return open;
}

// Chooses a preset as a user does, with the arrow keys on the combo box.
bool ChoosePreset(QComboBox* box, const QString& name)
{
    QTest::keyClick(box, Qt::Key_Home);
    // Home starts at the first entry and each Down makes the next one current, so presets on the
    // way are passed through as well. With n entries at most n - 1 steps are needed; the bound
    // ends the search for a name that is not listed, and the result is then false.
    for (int i = 0; i <= box->count(); ++i) {
        if (box->currentText() == name)
            return true;
        QTest::keyClick(box, Qt::Key_Down);
    }
    return false;
}

// Answers the name question of "Save as..." while it is open.
class NameAnswerer : public QObject {
public:
    // The filter sits on the application because the dialogue to be answered does not exist yet:
    // it is made during the click on "Save as...". It sees the events of all widgets until the
    // destructor takes it off, so tests keep this object in a block of its own around the click.
    explicit NameAnswerer(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
    ~NameAnswerer() override { qApp->removeEventFilter(this); }
    int asked = 0;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* d = qobject_cast<QInputDialog*>(o)) {
                // Counts the showings of the question, so that a test can tell one question from
                // none or two.
                ++asked;
                QPointer<QInputDialog> dialog(d);
                // The Show event arrives while the dialogue is still being opened. The zero timer
                // puts the answer off until the event loop runs, that is, inside the click, which
                // does not return before the question is answered. Having this object as context
                // drops the timer if the answerer goes first, and the QPointer turns null if the
                // dialogue does.
                QTimer::singleShot(0, this, [this, dialog] {
                    if (!dialog)
                        return;
                    dialog->setTextValue(name_);
                    dialog->accept();
                });
            }
        // False passes the event on to its receiver; true would swallow the Show events and all
        // others in the program.
        return false;
    }

private:
    QString name_;
};

// A set of answers in spellings the form must cope with: capital letters for object and flight, a
// decimal comma, and a ray count above the 29 that are drawn. Choices and numbers are treated
// differently on the way back, which fieldsStartFromTheAnswers checks.
DialogueAnswers Typed()
{
    DialogueAnswers a;
    a.ObjectAnswer = u'Q';
    a.SimultaneousAnswer = u'n';
    a.FlightAnswer = u'V';
    // This "j" must be read as yes in each language, also in English; the form then gives back the
    // yes letter of its own language.
    a.RelativisticAnswer = u'j';
    a.ForwardAnswer = u'n';
    a.LengthAnswer = QStringLiteral("50");
    a.VelocityAnswer = QStringLiteral("0,3");
    a.PositionAnswer = QStringLiteral("-20");
    a.RayCountAnswer = QStringLiteral("35");
    a.PictureCountAnswer = QStringLiteral("7");
    a.PauseAnswer = QStringLiteral("0");
    return a;
}

} // namespace

// Qt Test calls the private slots by itself in the order of declaration, with initTestCase first.
// A slot ending in _data fills a table, and the slot of the same name then runs once for each row.
// Each test builds its own forms; what outlives a test is the settings file, so the tests of the
// form's place clear or overwrite it before they begin.
class TestParameterForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldsStartFromTheAnswers_data();
    void fieldsStartFromTheAnswers();
    void numbersReadAsTheDialogueReadsThem();
    void problemShownAtItsField_data();
    void problemShownAtItsField();
    void forwardOnlyWithoutSimultaneousEmission();
    void sliderWritesTheFieldAndPreviews();
    void typedVelocityMovesTheSlider_data();
    void typedVelocityMovesTheSlider();
    void choosingAPresetFillsTheForm();
    void labelsFollowTheLanguage_data();
    void labelsFollowTheLanguage();
    void saveAsAddsAUserPreset();
    void saveAsRefused_data();
    void saveAsRefused();
    void brokenPresetFileToldOnce();
    void brokenPresetFileKeptThroughSaveAs();
    void raysAbove29NotedUnderTheirField_data();
    void raysAbove29NotedUnderTheirField();
    void keyboard_data();
    void keyboard();
    void tabOrderFollowsTheLayout();
    void styleFieldStartsAsShown();
    void everyProblemBesideItsField_data();
    void everyProblemBesideItsField();
    void fieldsStayWhenMessagesComeAndGo();
    void placeKeptForTheNextOpening();
    void placeFromAnEarlierSession();
    void placeOffAllScreensFallsBack_data();
    void placeOffAllScreensFallsBack();
};

void TestParameterForm::initTestCase()
{
    // The program's own settings file, in the test's private home.
    QCoreApplication::setOrganizationName(QStringLiteral("Lumorra"));
    // Together with the organization name this decides which file a default QSettings opens, so
    // both must be set before the first form or settings object is made.
    QCoreApplication::setApplicationName(QStringLiteral("Lumorra"));
}

void TestParameterForm::fieldsStartFromTheAnswers_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QChar>("yes");
    QTest::newRow("German") << Language::German << QChar(u'j');
    QTest::newRow("English") << Language::English << QChar(u'y');
    QTest::newRow("not chosen yet") << Language::Unchosen << QChar(u'y');
}

void TestParameterForm::fieldsStartFromTheAnswers()
{
    QFETCH(Language, language);
    QFETCH(QChar, yes);
    Texts t(language);
    ParameterForm form(t.sim, Typed(), ShippedPresets(), QString());

    QVERIFY(Widget<QRadioButton>(form, "objectBlock")->isChecked());
    QVERIFY(!Widget<QCheckBox>(form, "simultaneous")->isChecked());
    QVERIFY(Widget<QRadioButton>(form, "flightPass")->isChecked());
    QVERIFY(Widget<QCheckBox>(form, "relativistic")->isChecked());
    QVERIFY(!Widget<QCheckBox>(form, "forward")->isChecked());
    QCOMPARE(Field(form, "velocity")->text(), QStringLiteral("0,3"));
    // The slider counts in hundredths: the typed "0,3" is 0.3, which is position 30.
    QCOMPARE(Widget<QSlider>(form, "velocitySlider")->value(), 30);

    // Choices come back as the dialogue writes them, numbers as typed.
    DialogueAnswers expected = Typed();
    // Typed() has "Q" and "V"; the form keeps no letter of its own for a choice but writes one
    // from the button that is checked, in lower case. The ray count stays "35", since numbers are
    // handed back as text.
    expected.ObjectAnswer = u'q';
    expected.FlightAnswer = u'v';
    expected.RelativisticAnswer = yes;
    QCOMPARE(form.Answers(), expected);
    QVERIFY(!form.Problem());
    QVERIFY(Widget<QPushButton>(form, "start")->isEnabled());

    // And the other way round.
    form.SetAnswers(DialogueAnswers{});
    QVERIFY(Widget<QRadioButton>(form, "objectStick")->isChecked());
    QVERIFY(Widget<QRadioButton>(form, "flightFront")->isChecked());
    DialogueAnswers defaults;
    // The simultaneous box is ticked by default and comes back as the language's own letter, "j"
    // or "y". The remaining default answers must come back unchanged.
    defaults.SimultaneousAnswer = yes;
    QCOMPARE(form.Answers(), defaults);
}

void TestParameterForm::numbersReadAsTheDialogueReadsThem()
{
    Texts t(Language::English);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    Type(Field(form, "velocity"), QStringLiteral("0,5"));
    Type(Field(form, "rays"), QStringLiteral("35"));

    QVERIFY(!form.Problem());
    QVERIFY(Widget<QPushButton>(form, "start")->isEnabled());
    QCOMPARE(ShownProblems(form), QStringList());
    // The text "35" becomes 29 rays only in ReadAnswers. The form itself neither shortens the
    // field nor reports a problem, so the answer below is still "35". The comma in "0,5" is read
    // as a decimal point although the form is English.
    const ParameterSet p = ReadAnswers(form.Answers());
    QCOMPARE(p.Velocity, 0.5);
    QCOMPARE(p.RayCount, 29);
    QCOMPARE(form.Answers().VelocityAnswer, QStringLiteral("0,5"));
    QCOMPARE(form.Answers().RayCountAnswer, QStringLiteral("35"));
    QCOMPARE(Widget<QSlider>(form, "velocitySlider")->value(), 50);
}

void TestParameterForm::problemShownAtItsField_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");   // empty: the check's own message
    QTest::addColumn<int>("question");

    // Rows with a message hold texts that do not read as the number wanted. Rows with an empty
    // message do read but lie outside the allowed range; there the test asks CheckParameters for
    // the wording, so these rows need no change when a text is reworded.
    QTest::newRow("velocity not a number") << Language::English << "velocity" << "fast" << "not a number" << int(Question::Velocity);
    QTest::newRow("German: keine Zahl") << Language::German << "length" << "lang" << "keine Zahl" << int(Question::Length);
    // The empty text takes the Backspace way through Type().
    QTest::newRow("empty position") << Language::English << "position" << "" << "not a number" << int(Question::Position);
    QTest::newRow("rays not whole") << Language::English << "rays" << "3.5" << "not a whole number" << int(Question::RayCount);
    QTest::newRow("pause not whole") << Language::German << "pause" << "1,5" << "keine ganze Zahl" << int(Question::Pause);
    QTest::newRow("velocity 1") << Language::English << "velocity" << "1" << "" << int(Question::Velocity);
    QTest::newRow("velocity 1, German") << Language::German << "velocity" << "1" << "" << int(Question::Velocity);
    QTest::newRow("velocity 0") << Language::English << "velocity" << "0" << "" << int(Question::Velocity);
    QTest::newRow("length 0") << Language::English << "length" << "0" << "" << int(Question::Length);
    QTest::newRow("one ray") << Language::English << "rays" << "1" << "" << int(Question::RayCount);
    QTest::newRow("height 0") << Language::English << "height" << "0" << "" << int(Question::Height);
    // The exponent form reads as a number, 10000000, so this is a range problem and not an
    // unreadable one.
    QTest::newRow("height beyond the largest") << Language::German << "height" << "1e7" << "" << int(Question::Height);
    QTest::newRow("no pictures") << Language::English << "pictures" << "0" << "" << int(Question::PictureCount);
}

void TestParameterForm::problemShownAtItsField()
{
    QFETCH(Language, language);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, question);

    Texts t(language);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    QLineEdit* edit = Field(form, field);
    const QString before = edit->text();
    Type(edit, text);

    if (message.isEmpty()) {
        // The other answers are the defaults, which are valid, so the single problem
        // CheckParameters can name is the one just typed. The result is empty when nothing is
        // wrong, hence the check before it is dereferenced.
        const auto checked = CheckParameters(ReadAnswers(form.Answers()), language);
        QVERIFY(checked);
        message = checked->message;
    }
    QCOMPARE(ProblemText(form, field), message);
    QCOMPARE(ShownProblems(form), QStringList{field + QStringLiteral("Problem")});
    QVERIFY(form.Problem());
    QCOMPARE(int(form.Problem()->question), question);
    QVERIFY(!Widget<QPushButton>(form, "start")->isEnabled());
    // Called directly, accept() goes round the disabled button. It must refuse by itself: result()
    // is Rejected from the start and has to stay so.
    form.accept();   // nor by any other way
    QCOMPARE(form.result(), int(QDialog::Rejected));

    // Typing the former text back must clear the message and free the button, so the form checks
    // anew on each change and keeps no old problem.
    Type(edit, before);
    QCOMPARE(ShownProblems(form), QStringList());
    QVERIFY(Widget<QPushButton>(form, "start")->isEnabled());
}

void TestParameterForm::forwardOnlyWithoutSimultaneousEmission()
{
    Texts t(Language::English);
    DialogueAnswers given;
    given.ForwardAnswer = u'X';   // kept as it is while the question is not asked
    ParameterForm form(t.sim, given, ShippedPresets(), QString());
    auto* simultaneous = Widget<QCheckBox>(form, "simultaneous");
    auto* forward = Widget<QCheckBox>(form, "forward");

    QVERIFY(simultaneous->isChecked());
    QVERIFY(!forward->isEnabled());
    // With simultaneous emission ticked, the forward question is not asked and the given letter
    // goes through untouched, even one that is neither yes nor no.
    QCOMPARE(form.Answers().ForwardAnswer, QChar(u'X'));

    simultaneous->click();
    QVERIFY(forward->isEnabled());
    // From here on the question is asked and the answer comes from the check box. "X" did not tick
    // it, so the answer is now "n".
    QCOMPARE(form.Answers().ForwardAnswer, QChar(u'n'));
    QVERIFY(!ReadAnswers(form.Answers()).Forward);
    forward->click();
    QCOMPARE(form.Answers().ForwardAnswer, QChar(u'y'));

    // Hidden again, the last choice stays; the run is a forward one either way.
    simultaneous->click();
    QVERIFY(!forward->isEnabled());
    // A click on a disabled check box does nothing, so the box stays ticked. Had it been unticked,
    // the next two checks would fail.
    forward->click();
    QVERIFY(forward->isChecked());
    QCOMPARE(form.Answers().ForwardAnswer, QChar(u'y'));
    QVERIFY(ReadAnswers(form.Answers()).Forward);
}

void TestParameterForm::sliderWritesTheFieldAndPreviews()
{
    Texts t(Language::German);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    // The spy is attached after the form is built, so it counts only what the slider moves below
    // send out.
    QSignalSpy preview(&form, &ParameterForm::velocityPreview);
    auto* slider = Widget<QSlider>(form, "velocitySlider");
    QLineEdit* velocity = Field(form, "velocity");
    // The default velocity is 0.8. One slider step is 0.01, so 85 writes "0.85" and one step to
    // the right "0.86". The field gets a decimal point even in the German form.
    QCOMPARE(slider->value(), 80);

    slider->setValue(85);   // as a drag does
    QCOMPARE(velocity->text(), QStringLiteral("0.85"));
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(velocity->text(), QStringLiteral("0.86"));
    // End goes to the slider's maximum, 99, so the slider cannot reach the speed of light itself,
    // which the check would refuse.
    QTest::keyClick(slider, Qt::Key_End);
    QCOMPARE(velocity->text(), QStringLiteral("0.99"));
    QVERIFY(!form.Problem());
    // The minimum is 0 and is written as "0", without decimals. It is a velocity the check
    // refuses, yet the slider may stand there: the problem appears at the field and the preview is
    // sent all the same, as the fourth signal.
    QTest::keyClick(slider, Qt::Key_Home);
    QCOMPARE(velocity->text(), QStringLiteral("0"));
    QCOMPARE(ProblemText(form, "velocity"), QStringLiteral("Die Geschwindigkeit muss größer als 0 sein (das Objekt fliegt in +x-Richtung)."));

    // One signal for each of the four moves. A second one per move would mean that writing the
    // field sets the slider off again.
    QCOMPARE(preview.size(), 4);
    QCOMPARE(preview.at(0).at(0).toDouble(), 0.85);
    QCOMPARE(preview.at(1).at(0).toDouble(), 0.86);
    QCOMPARE(preview.at(2).at(0).toDouble(), 0.99);
    QCOMPARE(preview.at(3).at(0).toDouble(), 0.0);
}

void TestParameterForm::typedVelocityMovesTheSlider_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("slider");
    QTest::newRow("in range") << "0.3" << 30;
    QTest::newRow("decimal comma") << "0,45" << 45;
    QTest::newRow("top of the range") << "0.99" << 99;
    // Rounded to the nearest step: 0.456 times 100 is 45.6, so the slider goes to 46.
    QTest::newRow("between steps") << "0.456" << 46;
    QTest::newRow("negative: stays") << "-0.5" << 80;
    // The slider ends at 0.99, and 0.995 is not pulled back to it. For a value the slider cannot
    // show it keeps its last place, here the default 80; the same holds for negative and
    // unreadable text.
    QTest::newRow("above the range: stays") << "0.995" << 80;
    QTest::newRow("not a number: stays") << "0.5x" << 80;
}

void TestParameterForm::typedVelocityMovesTheSlider()
{
    QFETCH(QString, typed);
    QFETCH(int, slider);
    Texts t(Language::English);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    QSignalSpy preview(&form, &ParameterForm::velocityPreview);
    // Pasted in one piece: typed key by key, "0.995" passes "0.99" on its way.
    QLineEdit* edit = Field(form, "velocity");
    edit->selectAll();
    // insert() replaces the selection in a single change. Typed key by key, the text would be
    // "0.99" for a moment and take the slider to 99, where it would then stay.
    edit->insert(typed);
    QCOMPARE(Widget<QSlider>(form, "velocitySlider")->value(), slider);
    // The field keeps what was typed, and typing is no slider move.
    QCOMPARE(Field(form, "velocity")->text(), typed);
    // Moving the slider from the text must not run back through the slider's own handling. That
    // would send a preview and write the rounded value into the field, so "0.456" would turn into
    // "0.46".
    QCOMPARE(preview.size(), 0);
}

void TestParameterForm::choosingAPresetFillsTheForm()
{
    for (Language language : {Language::German, Language::English}) {
        Texts t(language);
        ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
        // The empty second path means that no user file is read, so the list holds the shipped
        // presets alone, as in the form above.
        const QList<Preset> presets = LoadPresets(ShippedPresets(), QString()).presets;
        auto* box = Widget<QComboBox>(form, "presets");
        QStringList listed, names;
        for (int i = 0; i < box->count(); ++i)
            listed << box->itemText(i);
        for (const Preset& p : presets)
            names << p.Name(language);
        QCOMPARE(listed, names);
        // No preset is chosen at the start, although the form's answers are those of the standard
        // preset.
        QCOMPARE(box->currentIndex(), -1);

        // The preset is looked up by a key that is the same in both languages, while the combo box
        // lists the name in the form's language. The result is dereferenced at once, so the
        // shipped file must contain "rotation", and "standard" further down.
        const Preset& rotation = *FindPreset(presets, QStringLiteral("rotation"));
        QVERIFY(ChoosePreset(box, rotation.Name(language)));
        // Compared as parameters and not as answers, because the form writes its own language's
        // letters: "j" in the preset may come back as "y" and mean the same.
        QCOMPARE(ReadAnswers(form.Answers()), ReadAnswers(rotation.answers));
        QCOMPARE(Field(form, "position")->text(), rotation.answers.PositionAnswer);
        // The slider follows a preset as it follows typing; this one has a velocity of 0.9. It
        // also turns simultaneous emission off, which is why the forward question is enabled on
        // the next line.
        QCOMPARE(Widget<QSlider>(form, "velocitySlider")->value(), 90);
        QVERIFY(Widget<QCheckBox>(form, "forward")->isEnabled());

        const Preset& standard = *FindPreset(presets, QStringLiteral("standard"));
        QVERIFY(ChoosePreset(box, standard.Name(language)));
        QCOMPARE(ReadAnswers(form.Answers()), ReadAnswers(DialogueAnswers{}));
        QVERIFY(!Widget<QCheckBox>(form, "forward")->isEnabled());
    }
}

void TestParameterForm::labelsFollowTheLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("texts");   // title, object, simultaneous, length, pause, start, cancel, save as
    // Kept apart from the rows because two of them share it: with no language chosen the form
    // speaks English.
    const QStringList english{"Parameters",
                              "Shall a stick or a block be moved?",
                              "Simultaneous emittation of light?",
                              "Length of the object",
                              "Break between two pictures in ms",
                              "Start",
                              "Cancel",
                              "Save as..."};
    QTest::newRow("German") << Language::German
                            << QStringList{"Parameter",
                                           "Soll sich ein Stab oder ein Quader bewegen?",
                                           "Soll das Licht gleichzeitig ausgesendet werden?",
                                           "Länge des Objektes",
                                           "Pause zwischen zwei Bildern in ms",
                                           "Start",
                                           "Abbrechen",
                                           "Speichern als..."};
    QTest::newRow("English") << Language::English << english;
    QTest::newRow("not chosen yet: English") << Language::Unchosen << english;
}

void TestParameterForm::labelsFollowTheLanguage()
{
    QFETCH(Language, language);
    QFETCH(QStringList, texts);
    Texts t(language);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    // The order must be that of the columns' comment and of both text lists, as the two lists are
    // compared entry by entry.
    const QStringList shown{form.windowTitle(),
                            Widget<QLabel>(form, "objectLabel")->text(),
                            Widget<QCheckBox>(form, "simultaneous")->text(),
                            Widget<QLabel>(form, "lengthLabel")->text(),
                            Widget<QLabel>(form, "pauseLabel")->text(),
                            Widget<QPushButton>(form, "start")->text(),
                            Widget<QPushButton>(form, "cancel")->text(),
                            Widget<QPushButton>(form, "saveAs")->text()};
    QCOMPARE(shown, texts);
}

void TestParameterForm::saveAsAddsAUserPreset()
{
    QTemporaryDir dir;
    // The temporary folder is new, so there is no user file yet and the first save has to create
    // it.
    const QString userFile = dir.filePath(QStringLiteral("presets.ini"));
    Texts t(Language::English);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), userFile);
    auto* box = Widget<QComboBox>(form, "presets");
    const int builtIns = box->count();
    Type(Field(form, "velocity"), QStringLiteral("0,7"));
    Type(Field(form, "rays"), QStringLiteral("35"));
    // Taken before the save, so that the file and the reloaded preset are both measured against
    // what the form held at the click.
    const DialogueAnswers saved = form.Answers();
    {
        NameAnswerer answer(QStringLiteral("My demo"));
        Widget<QPushButton>(form, "saveAs")->click();
        QCOMPARE(answer.asked, 1);
    }
    QCOMPARE(OpenMessages(form).size(), 0);
    QCOMPARE(box->count(), builtIns + 1);
    QCOMPARE(box->currentText(), QStringLiteral("My demo"));

    // With an empty first path just the user's file is read. This shows that the preset reached
    // the disk and not merely the combo box, with "0,7" and "35" stored as they were typed.
    const PresetList onDisk = LoadPresets(QString(), userFile);
    QCOMPARE(onDisk.presets.size(), 1);
    QCOMPARE(onDisk.presets.first().answers, saved);

    // It is a preset like the others: away and back again.
    QVERIFY(ChoosePreset(box, QStringLiteral("Default run")));
    QCOMPARE(Field(form, "velocity")->text(), QStringLiteral("0.8"));
    QVERIFY(ChoosePreset(box, QStringLiteral("My demo")));
    QCOMPARE(form.Answers(), saved);
}

void TestParameterForm::saveAsRefused_data()
{
    QTest::addColumn<QString>("userFile");   // under the temporary folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");    // a part of the one message shown
    // "file" is created below as a plain file, so nothing can be created beneath it and the save
    // has to fail. The message must then name the path.
    QTest::newRow("folder is a file") << "file/presets.ini" << "My demo" << "file/presets.ini";
    // The name is trimmed and compared without regard to case, so it collides with the built-in
    // "Default run". The message quotes it trimmed but in the user's spelling, "default RUN".
    QTest::newRow("name of a built-in") << "presets.ini" << " default RUN " << "default RUN";
    QTest::newRow("no name") << "presets.ini" << "" << "needs a name";
}

void TestParameterForm::saveAsRefused()
{
    QFETCH(QString, userFile);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString path = dir.filePath(userFile);
    Texts t(Language::English);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), path);
    auto* box = Widget<QComboBox>(form, "presets");
    const int count = box->count();
    form.show();
    {
        NameAnswerer answer(name);
        Widget<QPushButton>(form, "saveAs")->click();
    }
    const QList<QMessageBox*> shown = OpenMessages(form);
    // The click has returned and the message is still open, so it does not block. Exactly one is
    // allowed for each refusal.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first()->text().contains(message), qPrintable(shown.first()->text()));
    shown.first()->accept();
    QCOMPARE(box->count(), count);
    // A refused save leaves no file behind, whichever the reason, and adds nothing to the combo
    // box.
    QVERIFY(!QFile::exists(path));
}

void TestParameterForm::brokenPresetFileToldOnce()
{
    QTemporaryDir dir;
    const QString userFile = dir.filePath(QStringLiteral("presets.ini"));
    {
        QFile file(userFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Neither the section name nor the quoted value is closed, so the file cannot be read as a
        // settings file.
        file.write("[mine\nvelocity=\"0.5\n");
    }
    Texts t(Language::German);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), userFile);
    // The constructor has already read the file, but the message waits until the form is shown.
    QCOMPARE(OpenMessages(form).size(), 0);
    form.show();
    // The message may come only after the event loop has run, so the test waits for it instead of
    // looking once.
    QTRY_COMPARE(OpenMessages(form).size(), 1);
    QMessageBox* message = OpenMessages(form).first();
    QVERIFY(message->text().contains(userFile));
    QCOMPARE(message->text(), form.PresetError());
    message->accept();
    // The shipped presets are all there.
    QCOMPARE(Widget<QComboBox>(form, "presets")->count(), LoadPresets(ShippedPresets(), QString()).presets.size());

    form.hide();
    form.show();
    // A message that must not come cannot be waited for. Handling the pending events gives a
    // second one the chance to appear before the count is taken.
    QCoreApplication::processEvents();
    QCOMPARE(OpenMessages(form).size(), 0);
}

void TestParameterForm::brokenPresetFileKeptThroughSaveAs()
{
    // A teacher's file with a good preset and a broken line: "Save as..."
    // keeps it beside the new file and says where.
    QTemporaryDir dir;
    const QString userFile = dir.filePath(QStringLiteral("presets.ini"));
    // The first section is whole and the second is broken in its header and its value. This lets
    // the test check both that the good preset survives and that the damaged bytes are not lost.
    const QByteArray broken = "[mine]\nname_en=Mine\nvelocity=0.5\n[bad\nvelocity=\"5\n";
    {
        QFile file(userFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(broken) == broken.size());
    }
    Texts t(Language::English);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), userFile);
    auto* box = Widget<QComboBox>(form, "presets");
    // The error is known right after construction, before the form is shown and before any message
    // is opened.
    QVERIFY(!form.PresetError().isEmpty());
    form.show();
    QTRY_COMPARE(OpenMessages(form).size(), 1);
    OpenMessages(form).first()->accept();
    {
        NameAnswerer answer(QStringLiteral("New demo"));
        Widget<QPushButton>(form, "saveAs")->click();
    }
    // The suffix after "unreadable-" is not fixed, so the file is found by pattern. There must be
    // one such file, equal to the old one byte for byte, and the message has to give its full
    // path.
    const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("presets.ini.unreadable-*")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QFile keptFile(dir.filePath(kept.first()));
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), broken);
    const QList<QMessageBox*> shown = OpenMessages(form);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first()->text().contains(dir.filePath(kept.first())), qPrintable(shown.first()->text()));
    shown.first()->accept();
    // The list shows the good preset kept in the new file and the new one, and no junk.
    QCOMPARE(box->currentText(), QStringLiteral("New demo"));
    // The two extra entries are "Mine", saved from the broken file, and "New demo".
    QCOMPARE(box->count(), LoadPresets(ShippedPresets(), QString()).presets.size() + 2);
    // Reads the files afresh: the new user file must load without an error, and "Mine" must still
    // have its velocity of 0.5.
    const PresetList now = LoadPresets(ShippedPresets(), userFile);
    QCOMPARE(now.error, QString());
    QVERIFY(FindPreset(now.presets, QStringLiteral("Mine")));
    QCOMPARE(FindPreset(now.presets, QStringLiteral("Mine"))->answers.VelocityAnswer, QStringLiteral("0.5"));
}

void TestParameterForm::raysAbove29NotedUnderTheirField_data()
{
    QTest::addColumn<QString>("rays");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("runs");
    QTest::newRow("1000") << "1000" << "29 rays are drawn." << true;
    QTest::newRow("30") << "30" << "29 rays are drawn." << true;
    QTest::newRow("29") << "29" << "" << true;
    // One ray is below the minimum of 2, so the field has its problem line and the note stays
    // empty. 29 is the last count without a note and 30 the first with one.
    QTest::newRow("1: a problem, no note") << "1" << "" << false;
    QTest::newRow("not a number") << "x" << "" << false;
}

void TestParameterForm::raysAbove29NotedUnderTheirField()
{
    QFETCH(QString, rays);
    QFETCH(QString, note);
    QFETCH(bool, runs);
    Texts t(Language::English);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    Type(Field(form, "rays"), rays);
    QCOMPARE(Widget<QLabel>(form, "raysNote")->text(), note);
    QCOMPARE(Widget<QPushButton>(form, "start")->isEnabled(), runs);
    // The problem line is empty exactly when the run can start; the note alone does not hold Start
    // back.
    QCOMPARE(ProblemText(form, "rays").isEmpty(), runs);
}

void TestParameterForm::keyboard_data()
{
    QTest::addColumn<QString>("velocity");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("result");
    QTest::newRow("Enter starts") << "0,5" << int(Qt::Key_Return) << false << int(QDialog::Accepted);
    QTest::newRow("keypad Enter starts") << "0.5" << int(Qt::Key_Enter) << false << int(QDialog::Accepted);
    // With velocity 1 the form has to stay open on Enter. Esc in the rows below closes it whether
    // or not the answers are valid.
    QTest::newRow("Enter does nothing while Start is off") << "1" << int(Qt::Key_Return) << true
                                                           << int(QDialog::Rejected);
    QTest::newRow("Esc cancels") << "0.5" << int(Qt::Key_Escape) << false << int(QDialog::Rejected);
    QTest::newRow("Esc cancels a bad set") << "x" << int(Qt::Key_Escape) << false << int(QDialog::Rejected);
}

void TestParameterForm::keyboard()
{
    QFETCH(QString, velocity);
    QFETCH(int, key);
    QFETCH(bool, open);
    QFETCH(int, result);
    Texts t(Language::English);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    QSignalSpy accepted(&form, &QDialog::accepted);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLineEdit* edit = Field(form, "velocity");
    edit->setFocus();
    Type(edit, velocity);
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(form.isVisible(), open);
    // Rejected is also the value result() has before anything happens, so it takes the visibility
    // check above to tell a cancelled form from one that ignored the key.
    QCOMPARE(form.result(), result);
    // Exactly one signal on Enter: the key must not start the run both through the field and
    // through the button.
    QCOMPARE(accepted.size(), result == QDialog::Accepted ? 1 : 0);
}

void TestParameterForm::styleFieldStartsAsShown()
{
    // The form's style starts as the picture's, in the form's language, and
    // reads back what is chosen.
    Texts t(Language::German);
    // The style is set before the form is built, since the form takes it over as its starting
    // value.
    t.sim.SetStyle(PictureStyle::Light);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    auto* box = Widget<QComboBox>(form, "style");
    QCOMPARE(box->currentText(), QStringLiteral("hell"));
    QCOMPARE(Widget<QLabel>(form, "styleLabel")->text(), QStringLiteral("Stil"));
    QCOMPARE(form.Style(), PictureStyle::Light);
    box->setCurrentIndex(box->findText(QStringLiteral("modern")));
    QCOMPARE(form.Style(), PictureStyle::Modern);
    box->setCurrentIndex(box->findText(QStringLiteral("klassisch")));
    QCOMPARE(form.Style(), PictureStyle::Classic);
}

void TestParameterForm::tabOrderFollowsTheLayout()
{
    Texts t(Language::English);
    DialogueAnswers a;
    a.SimultaneousAnswer = u'n';   // so that the forward question takes part
    ParameterForm form(t.sim, a, ShippedPresets(), QStringLiteral("/nowhere/presets.ini"));
    form.show();
    // Tab moves the focus only in the active window, so the test activates the form and waits for
    // that before it sends keys.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Widget<QComboBox>(form, "presets")->setFocus();

    QStringList visited{form.focusWidget()->objectName()};
    // The limit ends the walk if "cancel" is never reached. The 18 stops need 17 Tabs, or 19 if
    // both radio groups take two stops each, so 25 is enough.
    for (int i = 0; i < 25 && visited.last() != QLatin1String("cancel"); ++i) {
        QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
        visited << form.focusWidget()->objectName();
    }
    // A radio group is one stop or two, as the style likes it.
    QStringList stops;
    for (const QString& name : visited) {
        // "objectStick" and "objectBlock" both become "object", and the two flight buttons become
        // "flight". Neighbours with equal names are then counted once, so one stop or two per
        // group gives the same list.
        QString stop = name.startsWith(QLatin1String("object")) ? QStringLiteral("object")
                       : name.startsWith(QLatin1String("flight")) ? QStringLiteral("flight")
                                                                   : name;
        if (stops.isEmpty() || stops.last() != stop)
            stops << stop;
    }
    QCOMPARE(stops, QStringList({"presets", "saveAs", "object", "simultaneous", "flight", "relativistic", "forward",
                                 "length", "velocity", "velocitySlider", "position", "rays", "pictures", "pause", "height",
                                 "style", "start", "cancel"}));
}

void TestParameterForm::everyProblemBesideItsField_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QStringList>("typed");      // field, text, field, text, ...
    QTest::addColumn<QStringList>("expected");   // field, message, ... in question order

    // The fields are typed in another order than the questions come in. The expected list follows
    // the questions, which shows that the order of typing plays no part.
    QTest::newRow("three ranges, English")
        << Language::English << QStringList{"rays", "1", "length", "0", "velocity", "1"}
        << QStringList{"length", "The length of the object must be greater than 0.", "velocity",
                       "The velocity must be less than the speed of light (|v| < 1).", "rays",
                       "There must be at least 2 light rays."};
    QTest::newRow("three ranges, German")
        << Language::German << QStringList{"length", "-5", "velocity", "0", "pictures", "0"}
        << QStringList{"length", "Die Länge des Objektes muss größer als 0 sein.", "velocity",
                       "Die Geschwindigkeit muss größer als 0 sein (das Objekt fliegt in +x-Richtung).", "pictures",
                       "Es muss mindestens 1 Bild sein."};
    // A number that does not read leaves the others checked.
    QTest::newRow("unreadable beside out of range")
        << Language::English << QStringList{"velocity", "fast", "length", "0", "pause", "x", "rays", "30"}
        << QStringList{"length", "The length of the object must be greater than 0.", "velocity", "not a number",
                       "pause", "not a whole number"};
    QTest::newRow("every number unreadable, German")
        << Language::German << QStringList{"length", "a", "velocity", "b", "position", "", "rays", "1.5", "pictures", "c", "pause", "d"}
        << QStringList{"length",   "keine Zahl",       "velocity", "keine Zahl",       "position", "keine Zahl",
                       "rays",     "keine ganze Zahl", "pictures", "keine ganze Zahl", "pause",    "keine ganze Zahl"};
    // Answers that only fail together are named once each stands on its own.
    QTest::newRow("too large together")
        << Language::English << QStringList{"velocity", "1e-300", "position", "1e300"}
        << QStringList{"position", "These values lead to numbers too large to compute."};
}

void TestParameterForm::everyProblemBesideItsField()
{
    QFETCH(Language, language);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, expected);
    Texts t(language);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (qsizetype i = 0; i + 1 < typed.size(); i += 2)
        Type(Field(form, typed[i]), typed[i + 1]);
    // New texts are laid out through the event loop, so pending events are handled before any
    // position is measured.
    QCoreApplication::processEvents();

    QStringList shown, problemsFound;
    for (qsizetype i = 0; i + 1 < expected.size(); i += 2) {
        const QString field = expected[i];
        shown << field + QStringLiteral("Problem");
        QCOMPARE(ProblemText(form, field), expected[i + 1]);
        // Right under its own field, where the field begins.
        const QLineEdit* edit = Field(form, field);
        const auto* line = Widget<QLabel>(form, field + QStringLiteral("Problem"));
        QVERIFY(line->isVisible());
        // x(), y() and geometry() are relative to the parent, so these comparisons hold only while
        // the message and its field share one parent. The message has to begin at the field's left
        // edge and start less than one field height below it.
        QCOMPARE(line->x(), edit->x());
        QVERIFY(line->y() >= edit->geometry().bottom());
        QVERIFY(line->y() - edit->geometry().bottom() < edit->height());
    }
    // ShownProblems returns the names in widget order, so both lists are sorted. Comparing them
    // whole also catches a message at a field that should have none.
    std::sort(shown.begin(), shown.end());
    QStringList named = ShownProblems(form);
    std::sort(named.begin(), named.end());
    QCOMPARE(named, shown);

    // The same list, in question order; the first is the one the check names.
    QCOMPARE(qsizetype(form.Problems().size()), expected.size() / 2);
    // The expected list alternates field and message, so the message of problem i stands at 2 * i
    // + 1.
    for (qsizetype i = 0; i < expected.size() / 2; ++i)
        QCOMPARE(form.Problems()[size_t(i)].message, expected[2 * i + 1]);
    double unused = 0;
    const DialogueAnswers answers = form.Answers();
    // CheckParameters works on numbers already read, so its verdict is compared only where these
    // three answers read. With the velocity "fast", for example, the comparison is left out.
    const bool allRead = ReadNumberAnswer(Question::Length, answers.LengthAnswer, unused)
                         && ReadNumberAnswer(Question::Velocity, answers.VelocityAnswer, unused)
                         && ReadNumberAnswer(Question::Pause, answers.PauseAnswer, unused);
    if (allRead)
        QCOMPARE(form.Problem()->message, CheckParameters(ReadAnswers(answers), language)->message);
    QVERIFY(!Widget<QPushButton>(form, "start")->isEnabled());
}

void TestParameterForm::fieldsStayWhenMessagesComeAndGo()
{
    Texts t(Language::German);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    const QMap<QString, QRect> before = InputPlaces(form);
    const QSize size = form.size();
    // Two empty maps would compare equal. Finding a field and a button by name proves that there
    // is something to compare.
    QVERIFY(before.contains(QStringLiteral("pause")));
    QVERIFY(before.contains(QStringLiteral("start")));

    // The longest messages there are, and one in every field.
    const QStringList bad{"length", "0", "velocity", "1", "position", "z", "rays", "0", "pictures", "0", "pause", "?"};
    for (qsizetype i = 0; i < bad.size(); i += 2)
        Type(Field(form, bad[i]), bad[i + 1]);
    // Without this the places would be read before the new messages have been laid out, and a
    // shift would go unnoticed.
    QCoreApplication::processEvents();
    QCOMPARE(InputPlaces(form), before);
    QCOMPARE(form.size(), size);
    QCOMPARE(ShownProblems(form).size(), 6);

    // A preset puts everything right at once: the messages go, nothing moves.
    QVERIFY(ChoosePreset(Widget<QComboBox>(form, "presets"), form.Presets().first().Name(Language::German)));
    QCoreApplication::processEvents();
    QCOMPARE(ShownProblems(form), QStringList());
    QCOMPARE(InputPlaces(form), before);
    QCOMPARE(form.size(), size);
}

void TestParameterForm::placeKeptForTheNextOpening()
{
    ForgetFormPlace();
    Texts t(Language::English);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The place and, below, the size differ from what a fresh form gets, so finding them again
    // cannot be mistaken for the default. The position is taken from the available area so that it
    // is on screen whatever the monitors are.
    const QPoint place = area.topLeft() + QPoint(37, 53);
    QSize size;
    {
        ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        size = form.size() + QSize(41, 29);
        form.resize(size);
        form.move(place);
        // The window system may carry out a move late. Closing before that would store the old
        // position.
        QTRY_COMPARE(form.pos(), place);
        // Cancelling keeps the place too; the form does not have to be accepted for it.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }
    // The same session: a new form opens where the last one was closed.
    {
        ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.pos(), place);
        QCOMPARE(form.size(), size);
        form.accept();
    }
    // And it is written down for the next session.
    QSettings settings;
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
    QVERIFY(settings.fileName().startsWith(QDir::homePath()));   // the test's own home, never the user's
    QFile file(settings.fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromLatin1(file.readAll());
    // QSettings writes points and sizes into an INI file in this notation. A position of 37, 53
    // stands there as "@Point(37 53)". The raw file is read because a QSettings object could
    // answer from memory.
    QVERIFY2(written.contains(QStringLiteral("position=@Point(%1 %2)").arg(place.x()).arg(place.y())),
             qPrintable(written));
    QVERIFY2(written.contains(QStringLiteral("size=@Size(%1 %2)").arg(size.width()).arg(size.height())),
             qPrintable(written));
}

void TestParameterForm::placeFromAnEarlierSession()
{
    ForgetFormPlace();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint place = area.topLeft() + QPoint(71, 19);
    {
        // As an earlier run of the program left the file.
        QSettings settings;
        settings.sync();
        QFile file(settings.fileName());
        // The settings folder may not exist yet, and opening the file for writing would not create
        // it.
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[parameterForm]\nposition=@Point(%1 %2)\nsize=@Size(700 650)\n")
                       .arg(place.x())
                       .arg(place.y())
                       .toLatin1());
        // Closing writes out the buffered text; only then can sync() read the new content.
        file.close();
        settings.sync();   // takes the file as another process changed it
    }
    Texts t(Language::German);
    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), place);
    // The stored size gives way where the form needs more room. If the minimum were 720 by 600,
    // the form would open at 720 by 650.
    QCOMPARE(form.size(), QSize(700, 650).expandedTo(form.minimumSizeHint()));
}

void TestParameterForm::placeOffAllScreensFallsBack_data()
{
    QTest::addColumn<QPoint>("offset");   // from the far corner of all screens, or from their origin
    QTest::addColumn<bool>("beyond");
    // On a single screen of 1920 by 1080 at the origin the far corner is 1919, 1079, so this row
    // gives 2019, 879: off to the right, but at a height that is on the screen. The rows miss on
    // one axis each.
    QTest::newRow("right of every screen") << QPoint(100, -200) << true;
    QTest::newRow("below every screen") << QPoint(-300, 100) << true;
    QTest::newRow("left of every screen") << QPoint(-5000, 100) << false;
    // Most of the form would be on the screen here, but its title bar, by which a user moves it,
    // would not. That also counts as a lost place.
    QTest::newRow("title bar above the top") << QPoint(100, -20) << false;
}

void TestParameterForm::placeOffAllScreensFallsBack()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, beyond);
    Texts t(Language::English);
    // Where a form opens that has no place yet.
    ForgetFormPlace();
    QPoint standard;
    QSize standardSize;
    {
        ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The default place is measured and not written down as a number, since it depends on the
        // screen and the window system.
        standard = form.pos();
        standardSize = form.size();
    }
    // The monitor it stood on is gone.
    QRect all;
    // Joins the screens into one rectangle around them all, so that an offset past its corner is
    // outside each of them.
    for (const QScreen* screen : QGuiApplication::screens())
        all |= screen->geometry();
    const QPoint gone = (beyond ? all.bottomRight() : all.topLeft()) + offset;
    QSettings().setValue(QStringLiteral("parameterForm/position"), gone);
    // The stored size is made larger than the default, so the test also notices a form that drops
    // the lost position but keeps the size stored with it.
    QSettings().setValue(QStringLiteral("parameterForm/size"), standardSize + QSize(100, 100));

    ParameterForm form(t.sim, DialogueAnswers{}, ShippedPresets(), QString());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.pos(), standard);
    QCOMPARE(form.size(), standardSize);
}

// Supplies main() with a QApplication, which widgets need, and runs the slots. The moc file below
// is included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestParameterForm)
#include "tst_parameterform.moc"

// Presets: the shipped demonstrations run, broken files cost only their own
// presets, saved presets come back as typed, and names find their preset.

#include "simrig.h"

#include "dialogue/presets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace lumorra;
using namespace lumorra::test;

namespace {

// The path is put together at compile time from LUMORRA_SOURCE_DIR, which the build has to define
// as a string literal. The tests therefore read the presets in the source tree, not an installed
// copy.
QString ShippedFile()
{
    return QStringLiteral(LUMORRA_SOURCE_DIR "/data/presets.ini");
}

// Makes path what spec says: "@missing", "@folder", else a file with that text.
void Make(const QString& path, const QString& spec)
{
    if (spec == QLatin1String("@missing"))
        return;
    if (spec == QLatin1String("@folder")) {
        // A failed check in this helper leaves only Make, not the test that called it: the failure
        // is recorded and the caller runs on.
        QVERIFY(QDir().mkpath(path));
        return;
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written as UTF-8 and without the text flag, so line breaks stay as given. The file closes
    // when the function returns, so the text is on disk before a test loads it.
    file.write(spec.toUtf8());
}

// Keeps the list's order, so that comparing the result checks the order of the presets as well as
// their number.
QStringList Ids(const QList<Preset>& presets)
{
    QStringList ids;
    for (const Preset& p : presets)
        ids << p.id;
    return ids;
}

// A missing file or a folder gives an empty array. That lets saveRefused compare before and after
// in the same way, whatever stands at the path.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// zeta stands before alpha on purpose: a loader that took QSettings' sorted groups would return
// them the other way round. Both groups must read without an error, alpha with an English name
// only.
const QString GoodBuiltIns = QStringLiteral("[zeta]\nname_de=Z\nname_en=Z\n\n[alpha]\nname_en=A\nrays=7\n");
// Neither the section line nor the quoted value is closed, so nothing in this text can be taken as
// a preset.
const QString NotIni = QStringLiteral("[mine\nvelocity=\"0.5\n");

} // namespace

// Qt Test finds the private slots through the meta-object and runs each X_data before X, which
// then runs once for each row. A new row needs a value for every column, in the column's order and
// type, because QFETCH reads them back by name and type.
class TestPresets : public QObject {
    Q_OBJECT

private slots:
    void shippedPresetsRun_data();
    void shippedPresetsRun();
    void shippedPresetsHaveTwoNames();
    void brokenFiles_data();
    void brokenFiles();
    void messagesFollowTheLanguage();
    void answersReadAsOnTheCommandLine();
    void saveThenLoad();
    void saveReplacesByName();
    void saveRefused_data();
    void saveRefused();
    void saveKeepsAFileThatDoesNotRead_data();
    void saveKeepsAFileThatDoesNotRead();
    void unreadableCopyNeverReplacesAnEarlierOne();
    void findByName_data();
    void findByName();
};

// One row for each shipped demonstration, with the parameters its answers must lead to. A preset
// added to the shipped file needs a row here, and a place in the ordered list of
// shippedPresetsHaveTwoNames.
void TestPresets::shippedPresetsRun_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("simultaneous");
    QTest::addColumn<bool>("passBy");
    QTest::addColumn<bool>("relativistic");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<double>("velocity");
    QTest::newRow("default run") << "standard" << 1 << true << false << false << true << 0.8;
    QTest::newRow("apparent rotation") << "rotation" << 2 << false << true << true << true << 0.9;
    QTest::newRow("reconstruction") << "reconstruction" << 1 << false << false << false << false << 0.8;
    QTest::newRow("fast stick") << "fast-stick" << 1 << false << true << true << true << 0.99;
}

// Follows a preset the whole way: load, find by id, turn the answers into parameters, check these,
// and run to the last frame. A preset that loads but cannot run fails in the later steps.
void TestPresets::shippedPresetsRun()
{
    QFETCH(QString, id);
    QFETCH(int, rows);
    QFETCH(bool, simultaneous);
    QFETCH(bool, passBy);
    QFETCH(bool, relativistic);
    QFETCH(bool, forward);
    QFETCH(double, velocity);

    const PresetList list = LoadPresets(ShippedFile(), QString(), Language::English);
    QCOMPARE(list.error, QString());
    const Preset* preset = FindPreset(list.presets, id);
    QVERIFY(preset);
    QVERIFY(preset->builtIn);

    // Presets hold answers as typed in the dialogue. Only ReadAnswers makes numbers and switches
    // of them, and that set is what CheckParameters and StartRun take.
    const ParameterSet p = ReadAnswers(preset->answers);
    // A demonstration whose object stands beyond the standard view at the
    // photograph says so, and brings the fitted view along; no other does.
    QCOMPARE(preset->fitView, p.PhotoPosition > WorldRight || p.PhotoPosition < WorldLeft);
    // The rotation, where the block hides most of its front, marks what is hidden.
    QCOMPARE(preset->visibility, id == QLatin1String("rotation"));
    QCOMPARE(p.RowCount, rows);
    QCOMPARE(p.Simultaneous, simultaneous);
    QCOMPARE(p.PassBy, passBy);
    QCOMPARE(p.Relativistic, relativistic);
    QCOMPARE(p.Forward, forward);
    QCOMPARE(p.Velocity, velocity);
    for (Language language : {Language::German, Language::English}) {
        // The result is empty when the parameters are fine, so the message is read only when there
        // is a problem.
        const auto problem = CheckParameters(p, language);
        QVERIFY2(!problem, qPrintable(problem ? problem->message : QString()));
    }

    // It starts, and it gets to its finished picture (or, with simultaneous
    // light, to the moment of the photo).
    Rig rig;
    rig.sim.StartRun(p);
    QVERIFY(rig.sim.AnimationRunning());
    const auto last = rig.sim.Timeline().LastFrame();
    QVERIFY(last);
    // ShowFrame must return true at the last frame for the three runs without simultaneous light,
    // and false for the default run, which ends at the moment of the photo.
    QCOMPARE(rig.sim.ShowFrame(*last), !simultaneous);
}

void TestPresets::shippedPresetsHaveTwoNames()
{
    const PresetList list = LoadPresets(ShippedFile(), QString(), Language::German);
    // The default run comes first: the file's order, not QSettings' sorted one.
    QCOMPARE(Ids(list.presets), QStringList({"standard", "rotation", "reconstruction", "fast-stick"}));
    // The default run must equal answers nobody has touched, so choosing it is the same as leaving
    // the dialogue at its defaults.
    QCOMPARE(list.presets.first().answers, DialogueAnswers{});
    QStringList names;
    for (const Preset& p : list.presets) {
        QVERIFY(!p.nameDe.isEmpty());
        QVERIFY(!p.nameEn.isEmpty());
        // A preset with a single name gets it for both languages, so the two checks for empty
        // names would let a missing translation through. Equal names give it away.
        QVERIFY2(p.nameDe != p.nameEn, qPrintable(p.id));
        names << p.nameDe << p.nameEn;
    }
    // A decimal comma in a name must be quoted in the file, or it turns into a list.
    QVERIFY(names.contains(QStringLiteral("Stab mit 0,99 c")));
    // removeDuplicates returns how many entries it took out. Four presets give eight names, and 0
    // means that no two are the same, in either language, so a name leads to one preset.
    QCOMPARE(names.removeDuplicates(), 0);
}

// The first two columns are texts for Make. The ids are what must be left: the built-in presets
// first, then those of the user file, each in file order.
void TestPresets::brokenFiles_data()
{
    QTest::addColumn<QString>("builtIn");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("builtInError");
    QTest::addColumn<bool>("userError");
    QTest::addColumn<QStringList>("ids");

    const QString mine = QStringLiteral("[mine]\nvelocity=0.5\n");
    QTest::newRow("all well, file order") << GoodBuiltIns << mine << false << false
                                          << QStringList{"zeta", "alpha", "mine"};
    // A user file that is not there is the normal state before the first save and gives no error.
    // A missing built-in file, further down, does give one.
    QTest::newRow("no user file yet") << GoodBuiltIns << "@missing" << false << false
                                      << QStringList{"zeta", "alpha"};
    QTest::newRow("user file is a folder") << GoodBuiltIns << "@folder" << false << true
                                           << QStringList{"zeta", "alpha"};
    QTest::newRow("user file not INI") << GoodBuiltIns << NotIni << false << true << QStringList{"zeta", "alpha"};
    // The error costs the preset it stands in, not the file: good is kept here although bad
    // follows it, and in the next rows although bad comes first.
    QTest::newRow("number that does not read")
        << GoodBuiltIns << "[good]\nrays=7\n[bad]\nvelocity=fast\n" << false << true
        << QStringList{"zeta", "alpha", "good"};
    // An entry with nothing after the equals sign is refused, not taken as the default answer.
    QTest::newRow("empty character answer") << GoodBuiltIns << "[bad]\nobject=\n[good]\npause=5\n" << false << true
                                            << QStringList{"zeta", "alpha", "good"};
    // The whole entry has to be one the option takes. sQ is refused although it ends in a letter
    // that would do alone.
    QTest::newRow("answer the option does not take")
        << GoodBuiltIns << "[bad]\nobject=sQ\n[good]\npause=5\n" << false << true << QStringList{"zeta", "alpha", "good"};
    QTest::newRow("fitted view neither yes nor no")
        << GoodBuiltIns << "[bad]\nfit=perhaps\n[good]\nfit=ja\n" << false << true << QStringList{"zeta", "alpha", "good"};
    QTest::newRow("visibility neither yes nor no")
        << GoodBuiltIns << "[good]\nvisibility=j\n[bad]\nvisibility=maybe\n" << false << true << QStringList{"zeta", "alpha", "good"};
    // An unknown key refuses the preset. Ignoring it would run the demonstration at the default
    // velocity without a word.
    QTest::newRow("misspelt key") << GoodBuiltIns << "[bad]\nvelocty=0.5\n" << false << true
                                  << QStringList{"zeta", "alpha"};
    // What broken lines leave: no junk in the list.
    QTest::newRow("group of subgroups only") << GoodBuiltIns << "[odd]\nsub/velocity=5\n[good]\npause=5\n" << false
                                             << true << QStringList{"zeta", "alpha", "good"};
    // The quote opened in name_de closes only after name_en=x, so the lines between, [next] among
    // them, belong to the name. No preset called next may appear, and bad is refused.
    QTest::newRow("name holding a line break")
        << GoodBuiltIns << "[good]\npause=5\n[bad]\nname_de=\"a\nvelocity=5\n[next]\nname_en=x\"\n" << false << true
        << QStringList{"zeta", "alpha", "good"};
    // QSettings reads %5B and %5D in a group name as brackets, so the group is called a[b].
    QTest::newRow("group name with brackets") << GoodBuiltIns << "[a%5Bb%5D]\nname_en=x\n[good]\npause=5\n" << false
                                              << true << QStringList{"zeta", "alpha", "good"};
    QTest::newRow("built-in file missing") << "@missing" << mine << true << false << QStringList{"mine"};
    QTest::newRow("built-in file not INI") << NotIni << mine << true << false << QStringList{"mine"};
    // Two broken files give two lines of error and an empty list; neither error hides the other.
    QTest::newRow("both broken") << "@folder" << "[bad]\npause=x\n" << true << true << QStringList{};
}

void TestPresets::brokenFiles()
{
    QFETCH(QString, builtIn);
    QFETCH(QString, user);
    QFETCH(bool, builtInError);
    QFETCH(bool, userError);
    QFETCH(QStringList, ids);

    QTemporaryDir dir;
    const QString builtInPath = dir.filePath(QStringLiteral("shipped.ini"));
    const QString userPath = dir.filePath(QStringLiteral("user.ini"));
    Make(builtInPath, builtIn);
    Make(userPath, user);

    const PresetList list = LoadPresets(builtInPath, userPath, Language::English);
    QCOMPARE(Ids(list.presets), ids);
    // One line per broken file, naming it.
    const QStringList lines = list.error.isEmpty() ? QStringList() : list.error.split(u'\n');
    // Splitting an empty text would give one empty line, which is why that case is set apart
    // above. With both files broken the sum is 1 + 1 = 2 lines.
    QCOMPARE(lines.size(), int(builtInError) + int(userError));
    // The built-in file is reported before the user's. When only one file is broken, the first and
    // the last line are the same one.
    if (builtInError)
        QVERIFY2(lines.first().contains(builtInPath), qPrintable(list.error));
    if (userError)
        QVERIFY2(lines.last().contains(userPath), qPrintable(list.error));
    for (const Preset& p : list.presets)
        QCOMPARE(p.builtIn, p.id == QLatin1String("zeta") || p.id == QLatin1String("alpha"));
}

// Loads the same unreadable number in each language. The wording changes, but the file, the preset
// and the offending value must be named in both.
void TestPresets::messagesFollowTheLanguage()
{
    QTemporaryDir dir;
    const QString userPath = dir.filePath(QStringLiteral("user.ini"));
    Make(userPath, QStringLiteral("[slow]\nvelocity=langsam\n"));
    const QString german = LoadPresets(ShippedFile(), userPath, Language::German).error;
    const QString english = LoadPresets(ShippedFile(), userPath, Language::English).error;
    const QString unchosen = LoadPresets(ShippedFile(), userPath, Language::Unchosen).error;
    QVERIFY(german.contains(QStringLiteral("ist keine Zahl")));
    QVERIFY(english.contains(QStringLiteral("is not a number")));
    // Before a language is chosen, messages come in English.
    QCOMPARE(unchosen, english);
    for (const QString& message : {german, english}) {
        QVERIFY(message.contains(userPath));
        QVERIFY(message.contains(QStringLiteral("slow")));
        QVERIFY(message.contains(QStringLiteral("langsam")));
    }
}

void TestPresets::answersReadAsOnTheCommandLine()
{
    QTemporaryDir dir;
    const QString userPath = dir.filePath(QStringLiteral("user.ini"));
    // Unquoted, QSettings splits "0,5" into a list; it is still the decimal comma.
    Make(userPath, QStringLiteral("[a]\nvelocity=0,5\nposition=\"-7,25\"\nobject=Block\nrelativistic=YES\nrays=35\n"
                                  "name_de=Komma, unquotiert\n"));
    const PresetList list = LoadPresets(ShippedFile(), userPath, Language::English);
    QCOMPARE(list.error, QString());
    const Preset* a = FindPreset(list.presets, QStringLiteral("a"));
    QVERIFY(a);
    QCOMPARE(a->answers.VelocityAnswer, QStringLiteral("0,5"));
    QCOMPARE(a->answers.PositionAnswer, QStringLiteral("-7,25"));
    QCOMPARE(a->answers.ObjectAnswer, QChar(u'q'));   // whole words, as on the command line
    QCOMPARE(a->answers.RelativisticAnswer, QChar(u'y'));
    QCOMPARE(a->answers.RayCountAnswer, QStringLiteral("35"));
    QCOMPARE(a->answers.PauseAnswer, DialogueAnswers{}.PauseAnswer);
    // QSettings splits this value at its comma too. It has to come back as one name, with the
    // blank after the comma.
    QCOMPARE(a->nameDe, QStringLiteral("Komma, unquotiert"));
    QCOMPARE(a->nameEn, a->nameDe);
    const ParameterSet p = ReadAnswers(a->answers);
    QCOMPARE(p.Velocity, 0.5);
    // Block was read as the answer q, and that object has two rows of points.
    QCOMPARE(p.RowCount, 2);
    // The preset keeps the 35 as typed; the count read from it must equal MaxRays.
    QCOMPARE(p.RayCount, MaxRays);
}

void TestPresets::saveThenLoad()
{
    // The real user location, redirected to the test folder; it need not exist yet.
    QStandardPaths::setTestModeEnabled(true);
    // This has to come after test mode is switched on. Otherwise the path would be the user's own,
    // and the next lines delete that file and its folder.
    const QString userPath = UserPresetFile();
    QVERIFY(userPath.endsWith(QStringLiteral("/presets.ini")));
    QFile::remove(userPath);
    QDir(QFileInfo(userPath).path()).removeRecursively();

    // Answers not set here keep their defaults, and the comparison below covers them too. The
    // capital Q must come back as a capital.
    DialogueAnswers typed;
    typed.ObjectAnswer = u'Q';
    typed.SimultaneousAnswer = u'n';
    typed.FlightAnswer = u'v';
    typed.ForwardAnswer = u'y';
    typed.VelocityAnswer = QStringLiteral("0,5");
    typed.RayCountAnswer = QStringLiteral("35");
    typed.PauseAnswer = QStringLiteral("-1");
    typed.HeightAnswer = QStringLiteral("7,5");   // travels as height=
    // A name with characters that mean something to QSettings: the slash separates groups, the
    // comma lists, and the quotes enclose values. The umlauts test the encoding.
    const QString name = QStringLiteral("Größe, schnell / \"neu\"");
    SaveUserPreset(userPath, name, typed);
    SaveUserPreset(userPath, QStringLiteral("Zweite"), DialogueAnswers{});

    const PresetList list = LoadPresets(ShippedFile(), userPath, Language::English);
    // Removed before the checks, because a failing check leaves the test at once and the file
    // would stay behind.
    QFile::remove(userPath);
    QCOMPARE(list.error, QString());
    // Four shipped presets and the two saved ones.
    QCOMPARE(list.presets.size(), 6);
    const Preset* saved = FindPreset(list.presets, name);
    QVERIFY(saved);
    QVERIFY(!saved->builtIn);
    QCOMPARE(saved->nameDe, name);
    QCOMPARE(saved->nameEn, name);
    QCOMPARE(saved->answers, typed);
    QVERIFY(FindPreset(list.presets, QStringLiteral("zweite")));
}

void TestPresets::saveReplacesByName()
{
    QTemporaryDir dir;
    const QString userPath = dir.filePath(QStringLiteral("user.ini"));
    Make(userPath, QStringLiteral("[x]\nname_de=Versuch\nname_en=Trial\nrays=5\n[keep]\nname_en=Other\n"));

    DialogueAnswers a;
    a.VelocityAnswer = QStringLiteral("0.6");
    // Blanks around the name and its case do not count, so this matches Trial in group x. That
    // save gives the preset its new name, and the second one has to find it by that.
    SaveUserPreset(userPath, QStringLiteral("  TRIAL "), a);   // the English name, another case
    a.VelocityAnswer = QStringLiteral("0.7");
    SaveUserPreset(userPath, QStringLiteral("trial"), a);

    const PresetList list = LoadPresets(QString(), userPath, Language::English);
    // Still two presets with their old ids: both saves went into group x, and none was added. x
    // now follows keep because the file is in the order the settings write, not the order it had.
    QCOMPARE(Ids(list.presets), QStringList({"keep", "x"}));
    const Preset& replaced = list.presets.last();
    QCOMPARE(replaced.nameEn, QStringLiteral("trial"));
    QCOMPARE(replaced.nameDe, QStringLiteral("trial"));
    QCOMPARE(replaced.answers.VelocityAnswer, QStringLiteral("0.7"));
    // The rays=5 of the old preset is gone. Saving replaces all answers of the group instead of
    // laying the new ones over the old.
    QCOMPARE(replaced.answers.RayCountAnswer, DialogueAnswers{}.RayCountAnswer);
}

void TestPresets::saveRefused_data()
{
    QTest::addColumn<QString>("target");     // under the temporary folder
    QTest::addColumn<QString>("existing");   // what is there before
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("velocity");
    // The test puts a plain file called file in the temporary folder, so the folder this path
    // needs cannot be made.
    QTest::newRow("folder is a file") << "file/presets.ini" << "@missing" << "Demo" << "0.5";
    QTest::newRow("target is a folder") << "presets.ini" << "@folder" << "Demo" << "0.5";
    // A name of blanks only counts as no name.
    QTest::newRow("no name") << "presets.ini" << "[a]\n" << "  " << "0.5";
    // The answer is checked before anything is written, so saving cannot put a preset into the
    // file that loading would refuse.
    QTest::newRow("answer not a number") << "presets.ini" << "[a]\n" << "Demo" << "fast";
}

void TestPresets::saveRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, existing);
    QFETCH(QString, name);
    QFETCH(QString, velocity);

    QTemporaryDir dir;
    Make(dir.filePath(QStringLiteral("file")), QStringLiteral("not a folder"));
    const QString path = dir.filePath(target);
    Make(path, existing);
    const QByteArray before = ReadAll(path);

    DialogueAnswers a;
    a.VelocityAnswer = velocity;
    // Only an Error whose message names the path passes. If the save goes through, QFAIL ends the
    // test before the comparison below.
    try {
        SaveUserPreset(path, name, a, Language::English);
        QFAIL("saved");
    } catch (const Error& e) {
        QVERIFY2(QString::fromStdString(e.what()).contains(path), e.what());
    }
    // Whatever was there is left as it was.
    QCOMPARE(ReadAll(path), before);
}

// Each file has something that does not read. The ids say what the new file must hold: the presets
// that could still be read, and the new one, demo.
void TestPresets::saveKeepsAFileThatDoesNotRead_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QStringList>("ids");   // what the new file holds
    QTest::newRow("not INI") << NotIni << QStringList{"demo"};
    QTest::newRow("an unclosed section line") << "[meine[a" << QStringList{"demo"};
    // The entry before any section and those under the empty section name belong to no preset, so
    // they cannot move to the new file. good can.
    QTest::newRow("entries outside any preset") << "name_de=A\n[]\nvelocity=0.5\n[good]\nname_en=Good\n"
                                                << QStringList{"good", "demo"};
    // The comment line and the preset bad live on only in the kept copy.
    QTest::newRow("a preset that does not read")
        << "; mine\n[good]\nname_en=Good\nrays=7\n[bad]\nvelocity=fast\n" << QStringList{"good", "demo"};
    // fit=j gives good a fitted view, so this row also shows that more than answers and names is
    // carried over.
    QTest::newRow("a group name with brackets") << "[a%5Bb%5D]\nname_en=x\n[good]\nname_en=Good\nfit=j\n"
                                                << QStringList{"good", "demo"};
}

void TestPresets::saveKeepsAFileThatDoesNotRead()
{
    QFETCH(QString, existing);
    QFETCH(QStringList, ids);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("presets.ini"));
    Make(path, existing);
    const QByteArray before = ReadAll(path);
    // Loaded before the save as the reference for what the new file must still contain.
    const PresetList old = LoadPresets(QString(), path, Language::English);

    DialogueAnswers a;
    a.VelocityAnswer = QStringLiteral("0.6");
    // Returns the path of the copy it kept, or an empty string when the old file read whole and no
    // copy was needed.
    const QString kept = SaveUserPreset(path, QStringLiteral("Demo"), a, Language::English);
    // The file as it was, byte for byte, beside the new one under a name that says so.
    QVERIFY2(kept.startsWith(path + QStringLiteral(".unreadable-")), qPrintable(kept));
    QCOMPARE(ReadAll(kept), before);
    // The new file and the copy, and nothing else: no temporary file may stay behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);

    // The new file reads whole: the presets that did read, as they were, and the new one.
    const PresetList now = LoadPresets(ShippedFile(), path, Language::English);
    QCOMPARE(now.error, QString());
    QStringList userIds;
    for (const Preset& p : now.presets)
        if (!p.builtIn)
            userIds << p.id;
    // In the order the settings write them.
    std::sort(userIds.begin(), userIds.end());
    // Sorting both sides leaves the order out of the comparison: good, demo becomes demo, good.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(userIds, ids);
    for (const Preset& p : old.presets) {
        const Preset* again = FindPreset(now.presets, p.id);
        QVERIFY(again);
        QCOMPARE(again->answers, p.answers);
        QCOMPARE(again->fitView, p.fitView);
        QCOMPARE(again->nameEn, p.nameEn);
    }
    // The result can be used unchecked because the comparison of ids above has already ended the
    // test if demo is missing.
    QCOMPARE(FindPreset(now.presets, QStringLiteral("demo"))->answers, a);

    // Once it reads, saving writes into it and keeps nothing more.
    QCOMPARE(SaveUserPreset(path, QStringLiteral("Second"), a, Language::English), QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
}

// The name is the path, a fixed ending and the time to the second, with 14:30:05 written as
// 143005. If that name is taken, a number follows, starting at 2 and rising until a name is free.
// The test makes the files itself to occupy the names.
void TestPresets::unreadableCopyNeverReplacesAnEarlierOne()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("presets.ini"));
    const QDateTime when(QDate(2026, 12, 18), QTime(14, 30, 5));
    const QString first = path + QStringLiteral(".unreadable-20261218-143005");
    QCOMPARE(UnreadableCopyName(path, when), first);
    Make(first, QStringLiteral("earlier"));
    QCOMPARE(UnreadableCopyName(path, when), first + QStringLiteral("-2"));
    Make(first + QStringLiteral("-2"), QStringLiteral("earlier"));
    QCOMPARE(UnreadableCopyName(path, when), first + QStringLiteral("-3"));
    // A second later the plain name is free again, so no number is added.
    QCOMPARE(UnreadableCopyName(path, when.addSecs(1)), path + QStringLiteral(".unreadable-20261218-143006"));
}

// An empty id stands for no preset found.
void TestPresets::findByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("id");
    QTest::newRow("group id") << "reconstruction" << "reconstruction";
    QTest::newRow("English name") << "Default run" << "standard";
    QTest::newRow("German name, other case") << "STANDARDLAUF" << "standard";
    QTest::newRow("blanks around") << "  stick at 0.99 C " << "fast-stick";
    QTest::newRow("German name with comma") << "Stab mit 0,99 c" << "fast-stick";
    // The user's preset dup has the same German name, and the shipped one must win.
    QTest::newRow("built-in before user") << "Standardlauf" << "standard";
    QTest::newRow("user preset") << "meins" << "own";
    // The beginning of a name is not enough; rotation must not be found by it.
    QTest::newRow("none") << "rotatio" << "";
    QTest::newRow("empty") << "" << "";
}

void TestPresets::findByName()
{
    QFETCH(QString, name);
    QFETCH(QString, id);
    QTemporaryDir dir;
    const QString userPath = dir.filePath(QStringLiteral("user.ini"));
    Make(userPath, QStringLiteral("[dup]\nname_de=Standardlauf\n[own]\nname_de=Meins\nname_en=Mine\n"));
    const PresetList list = LoadPresets(ShippedFile(), userPath, Language::German);
    QCOMPARE(list.error, QString());
    const Preset* found = FindPreset(list.presets, name);
    // No match becomes an empty id, so one comparison serves the rows that find a preset and those
    // that must not.
    QCOMPARE(found ? found->id : QString(), id);
}

// Supplies main, with the application object made before the tests run. The moc file is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestPresets)
#include "tst_presets.moc"

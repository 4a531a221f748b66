// With the language German, Qt's own dialog texts (the buttons of message
// boxes and file dialogs, the file dialog's labels) come in German from Qt's
// translations; with English they stay Qt's English ones.
#include "shell/commandline.h"
#include "shell/startup.h"

#include <QtTest>

using namespace lumorra;

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dialogTexts_data();
    void dialogTexts();
};

void TestQtTranslations::initTestCase()
{
    QVERIFY(QDir::setCurrent(QStringLiteral(LUMORRA_SOURCE_DIR "/data")));
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestQtTranslations::dialogTexts_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("texts");   // context, source, ... as translated
    const QStringList german{"QPlatformTheme", "Cancel",  "Abbrechen",
                             "QPlatformTheme", "&Yes",    "&Ja",
                             "QPlatformTheme", "Save",    "Speichern",
                             "QFileDialog",    "Save As", "Speichern unter"};
    QStringList english = german;
    for (qsizetype i = 0; i < english.size(); i += 3)
        english[i + 2] = english[i + 1];
    QTest::newRow("German") << "de" << german;
    QTest::newRow("English") << "en" << english;
}

void TestQtTranslations::dialogTexts()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, texts);
    LaunchOptions launch = ParseLaunchArguments({"--lang", lang});
    auto program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp(launch, LaunchAnswers(launch, {}));
    const auto translated = [&](qsizetype i) {
        return QCoreApplication::translate(texts[i].toLatin1().constData(), texts[i + 1].toLatin1().constData());
    };
    QVERIFY2(QTest::qWaitFor([&] { return translated(0) == texts[2]; }, 5000), qPrintable(translated(0)));
    for (qsizetype i = 3; i < texts.size(); i += 3)
        QCOMPARE(translated(i), texts[i + 2]);
    program.reset();
    // Gone with the window: the next one starts from Qt's own texts.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"

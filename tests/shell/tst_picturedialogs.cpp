// The file dialogs of "Grafik speichern" and "Grafik laden": their titles
// and file types in the chosen language, the titles with room to be shown
// whole.
#include "kernel/kernel.h"
#include "shell/picturefiledialogs.h"
#include "shell/titlewidth.h"
#include "modalresponder.h"

#include <QFileDialog>
#include <QtTest>

using namespace lumorra;

namespace {

// Notes what the file dialog shows and cancels it.
class Responder : public ModalResponder {
public:
    QString title;
    QStringList filters;
    // Stays false if no file dialog was ever handled, so a run in which none opened fails the last
    // check.
    bool titleWhole = false;

private:
    void Answer(QPointer<TEingabeDialog>) override {}
    // Runs while SaveFile or LoadFile is still waiting on its dialog. The values are copied into
    // members because the test reads them only after that call has returned.
    void File(QFileDialog& dialog) override
    {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        titleWhole = dialog.width() >= TitleWidth(dialog, title);
        // Closes the dialog with nothing chosen, which lets the waiting call return and gives the
        // empty name the test expects.
        dialog.reject();
    }
};

} // namespace

class TestPictureDialogs : public QObject {
    Q_OBJECT
private slots:
    void titlesAndTypesInTheLanguage_data();
    void titlesAndTypesInTheLanguage();
};

void TestPictureDialogs::titlesAndTypesInTheLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("filters");
    // The lists are compared whole, so the order of the filters and both spellings of an extension
    // count as well as the translated words.
    QTest::newRow("save, German") << Language::German << true << "Grafik speichern"
                                  << QStringList{"Bitmap-Dateien (*.BMP *.bmp)", "PNG-Bilder (*.png *.PNG)"};
    QTest::newRow("save, English") << Language::English << true << "Save picture"
                                   << QStringList{"Bitmap files (*.BMP *.bmp)", "PNG pictures (*.png *.PNG)"};
    QTest::newRow("load, German") << Language::German << false << "Grafik laden"
                                  << QStringList{"Bilder (*.BMP *.bmp *.png *.PNG)", "Bitmap-Dateien (*.BMP *.bmp)",
                                                 "Alle Dateien (*)"};
    QTest::newRow("load, English") << Language::English << false << "Load picture"
                                   << QStringList{"Pictures (*.BMP *.bmp *.png *.PNG)", "Bitmap files (*.BMP *.bmp)",
                                                  "All files (*)"};
}

void TestPictureDialogs::titlesAndTypesInTheLanguage()
{
    QFETCH(Language, language);
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(QStringList, filters);
    FixedHost host(640, 480);
    ProgramContext context;
    Kernel k(host, context);
    k.SetLanguage(language);
    // Nothing hands this object to the dialogs, yet it has to exist before one opens: the call
    // below blocks until the dialog is closed.
    Responder responder;
    PictureFileDialogs dialogs(k, nullptr);
    // Only the branch the row selects is evaluated, so each row opens one kind of dialog.
    const QString chosen = save ? dialogs.SaveFile(QStringLiteral("Bild1.BMP")) : dialogs.LoadFile(QString());
    QVERIFY(chosen.isEmpty());
    QCOMPARE(responder.title, title);
    QCOMPARE(responder.filters, filters);
    QVERIFY(responder.titleWhole);
}

QTEST_MAIN(TestPictureDialogs)
#include "tst_picturedialogs.moc"

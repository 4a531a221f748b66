// "Grafik" -> "Animation speichern..." in the real window: when the command is
// offered, the size dialog and the real file dialog (its filters, proposals
// and start folder), an export cancelled from its progress dialog and one
// that finishes, read back, while the run on screen goes on untouched, and
// what the status bar says afterwards.
#include "shell/animationjob.h"
#include "shell/savefolders.h"
#include "shell/startup.h"
#include "shell/titlewidth.h"
#include "modalresponder.h"
#include "notedexit.h"
#include "startedprogram.h"
#include "../export/animationprobe.h"

#include "simulation/offscreenrun.h"
#include "windowparts.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumorra;
using namespace windowparts;

namespace {

// Answers the questions with their defaults, and the file dialog as a user
// would: the name typed in, the filter picked from its list.
class Responder : public ModalResponder {
public:
    struct Choice {
        QString name;     // empty: the proposal as it stands
        int filter = -1;  // a row of the type list, -1: the one offered
        bool cancel = false;  // close the dialog without choosing
    };
    Choice choice;
    QStringList proposals;   // the file names offered, with their folders
    QStringList filters, offeredFilter;
    // The size dialog: the row to choose by keyboard (-1: the one offered),
    // or cancel; what it offered, its title and the row it stood on.
    int sizeRow = -1;
    bool cancelSize = false;
    QStringList sizes;
    QString sizeTitle;
    bool sizeTitleWhole = false;   // the dialog is wide enough for its title and the title bar's buttons
    QList<int> sizeOffered;
    QList<bool> sizeFocused;

protected:
    void Size(QDialog& dialog) override
    {
        sizeTitle = dialog.windowTitle();
        sizeTitleWhole = dialog.width() >= lumorra::TitleWidth(dialog, sizeTitle)
                         && dialog.width() > QFontMetrics(dialog.font()).horizontalAdvance(sizeTitle) * 3 / 2;
        auto* combo = dialog.findChild<QComboBox*>(QStringLiteral("animationSizeCombo"));
        if (!combo) {
            dialog.reject();
            return;
        }
        // The keyboard goes to the sizes once the dialog is active.
        sizeFocused << QTest::qWaitFor([&] { return combo->hasFocus(); }, 5000);
        sizes.clear();
        for (int i = 0; i < combo->count(); ++i)
            sizes << combo->itemText(i);
        sizeOffered << combo->currentIndex();
        if (cancelSize) {
            QTest::keyClick(combo, Qt::Key_Escape);
        } else {
            while (sizeRow >= 0 && combo->currentIndex() != sizeRow)
                QTest::keyClick(combo, combo->currentIndex() < sizeRow ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(combo, Qt::Key_Return);
        }
        if (dialog.isVisible())
            dialog.reject();
    }

    void File(QFileDialog& dialog) override
    {
        proposals << dialog.selectedFiles().value(0);
        filters = dialog.nameFilters();
        offeredFilter << dialog.selectedNameFilter();
        if (choice.cancel) {
            dialog.reject();
            return;
        }
        if (choice.filter >= 0) {
            auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(types);
            types->setFocus();
            while (types->currentIndex() < choice.filter)
                QTest::keyClick(types, Qt::Key_Down);
        }
        if (!choice.name.isEmpty()) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(choice.name);
        }
        static_cast<QDialog&>(dialog).accept();
        if (dialog.isVisible())
            dialog.reject();
    }

private:
    void Answer(QPointer<TEingabeDialog> d) override
    {
        if (d && d->isVisible())
            QTest::keyClick(d->Edit, Qt::Key_Return);
    }
};

QStringList EntriesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const QKeyCombination SaveAnimationKey = Qt::CTRL | Qt::SHIFT | Qt::Key_S;

} // namespace

class TestAnimationSave : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void cancelledWhileTheRunGoesOn();
    void finishedExportsReadBack();
    void nextProposalAfterAnExport_data();
    void nextProposalAfterAnExport();
    void sizeChosen_data();
    void sizeChosen();
    void startFolder();

private:
    // The folder remembered from an earlier session: the test's folder,
    // none, or what the session before left.
    enum class Remembered { TestFolder, Nothing, AsLeft };
    bool Launch(const QStringList& args, Remembered remembered = Remembered::TestFolder);
    QLabel* StatusMessage() { return W()->findChild<QLabel*>(QStringLiteral("statusMessage")); }
    MainWindow* W() { return program->Window.get(); }
    QSize Area() { return QSize(program->K.ScreenWidth(), program->K.ScreenHeight()); }
    QImage Shown()
    {
        return program->K.Surface()->image().copy(QRect(QPoint(0, 0), Area())).convertToFormat(QImage::Format_RGB32);
    }
    void PressSaveAnimation()
    {
        // A shortcut reaches the active window only; without a window manager
        // nobody gives the window its activation back after a dialog.
        if (!W()->isActiveWindow()) {
            W()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(W()));
        }
        QTest::keyClick(W(), SaveAnimationKey.key(), SaveAnimationKey.keyboardModifiers());
    }

    std::unique_ptr<Responder> responder;
    NotedExit programExit;   // the program goes on when it would end
    std::unique_ptr<LumorraProgram> program;
    QTemporaryDir dir;
    QString home;
};

void TestAnimationSave::initTestCase()
{
    QVERIFY(dir.isValid());
    home = QStringLiteral(LUMORRA_SOURCE_DIR "/data");
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestAnimationSave::cleanup()
{
    program.reset();
    responder.reset();
    QDir::setCurrent(home);
    for (const QString& name : EntriesIn(dir.path()))
        QFile::remove(dir.filePath(name));
}

bool TestAnimationSave::Launch(const QStringList& args, Remembered remembered)
{
    if (remembered != Remembered::AsLeft)
        QSettings().remove(QStringLiteral("saveFolders"));
    if (remembered == Remembered::TestFolder)
        RememberSaveFolder(SaveKind::Animation, dir.filePath("earlier.gif"));
    // The information texts come from the working folder; the proposals go to
    // the folder remembered, and the working folder is the test's, set once
    // the window is up.
    if (!QDir::setCurrent(home))
        return false;
    return StartProgram(responder, programExit, program, args) && QDir::setCurrent(dir.path());
}

void TestAnimationSave::cancelledWhileTheRunGoesOn()
{
    // A run of 2000 pictures: on screen and in the export it lasts long
    // enough to be cancelled halfway.
    QVERIFY(Launch({"--lang", "en", "--simultaneous", "n", "--pictures", "2000", "--pause", "10"}));
    Simulation& s = program->S;
    QVERIFY(!s.RunShown());
    QVERIFY(!Action(W(), "saveAnimationAction")->isEnabled());
    PressSaveAnimation();
    QVERIFY(responder->proposals.isEmpty());
    QVERIFY(!Animation(W())->Job());

    QTest::keyClick(W(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && s.AnimationRunning(); }, 30000));
    QVERIFY(QTest::qWaitFor([&] { return Action(W(), "saveAnimationAction")->isEnabled(); }, 5000));

    responder->choice.name = dir.filePath("long.gif");
    PressSaveAnimation();
    QCOMPARE(responder->proposals.size(), 1);
    AnimationJob* job = Animation(W())->Job();
    QVERIFY(job);
    QVERIFY(QTest::qWaitFor([&] { return job->FramesDone() > 0; }, 60000));

    // One export at a time; the run on screen goes on meanwhile.
    QVERIFY(!Action(W(), "saveAnimationAction")->isEnabled());
    PressSaveAnimation();
    QCOMPARE(responder->proposals.size(), 1);
    const long drawn = W()->Loop().FramesDrawn();
    const std::int64_t shown = s.ShownFrame();
    QVERIFY(QTest::qWaitFor([&] { return W()->Loop().FramesDrawn() >= drawn + 10; }, 60000));
    QVERIFY(s.ShownFrame() > shown);
    QVERIFY(job->Running());
    QVERIFY(s.AnimationRunning());

    QProgressDialog* progress = W()->findChild<QProgressDialog*>(QStringLiteral("AnimationProgress"));
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(progress, job->Dialog());
    auto* cancel = progress->findChild<QPushButton*>();
    QVERIFY(cancel && cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return !job->Running(); }, 60000));

    QVERIFY(!progress->isVisible());
    QCOMPARE(EntriesIn(dir.path()), QStringList());
    QCOMPARE(W()->ErrorsShown(), 0);
    QCOMPARE(responder->messages, QStringList());
    QVERIFY(Action(W(), "saveAnimationAction")->isEnabled());
    // Nothing written: the next proposal is the same name again.
    QCOMPARE(Animation(W())->Counter, 1);
}

void TestAnimationSave::finishedExportsReadBack()
{
    // Every frame of this run differs from the one before, so the GIF keeps them all.
    QVERIFY(Launch({"--lang", "en", "--start", "--simultaneous", "n", "--pictures", "12", "--pause", "0"}));
    Simulation& s = program->S;
    QVERIFY(QTest::qWaitFor([&] { return s.RunShown() && !s.AnimationRunning(); }, 60000));
    QVERIFY(Action(W(), "saveAnimationAction")->isEnabled());
    // The comparison outline on the finished picture goes into the export too,
    // and so does the space-time diagram.
    const QImage plain = Shown();
    Action(W(), "compareAction")->trigger();
    Action(W(), "spaceTimeAction")->trigger();
    const QImage finished = Shown();
    QVERIFY(finished != plain);
    const std::int64_t last = s.ShownFrame();
    const std::int64_t frames = *s.Timeline().FrameCount();
    QCOMPARE(last + 1, frames);
    const QString title = program->K.Program().ProgramTitle;

    // The proposal as it stands: <title>1.gif in the folder saved to last.
    PressSaveAnimation();
    QVERIFY(Animation(W())->Job());
    QVERIFY(QTest::qWaitFor([&] { return !Animation(W())->Job()->Running(); }, 120000));
    QCOMPARE(responder->filters,
             QStringList({"GIF animation (*.gif)", "MP4 video (*.mp4)", "WebM video (*.webm)"}));
    const QString gifPath = dir.filePath(title + "1.gif");
    QCOMPARE(QFileInfo(responder->proposals.value(0)).absoluteFilePath(), gifPath);

    // Drawn apart from the run on screen, which stays where it was.
    QCOMPARE(s.ShownFrame(), last);
    QCOMPARE(Shown(), finished);
    const probe::Gif gif = probe::ReadGif(gifPath);
    QCOMPARE(std::int64_t(QImageReader(gifPath).imageCount()), frames);
    QCOMPARE(gif.frames.size(), frames);
    const QString diff = probe::Difference(gif.frames.last(), finished);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));

    // Next the counter's following name; typed over with a name without
    // extension and the MP4 type picked from the list, an MP4 comes out.
    responder->choice = {"run", 1};
    PressSaveAnimation();
    QVERIFY(Animation(W())->Job());
    QVERIFY(QTest::qWaitFor([&] { return !Animation(W())->Job()->Running(); }, 120000));
    QCOMPARE(responder->proposals.size(), 2);
    QCOMPARE(QFileInfo(responder->proposals[1]).fileName(), title + "2.gif");
    QCOMPARE(responder->offeredFilter, QStringList({"GIF animation (*.gif)", "GIF animation (*.gif)"}));
    const probe::Video video = probe::ProbeVideo(dir.filePath("run.mp4"));
    QCOMPARE(video.codec, QString("h264"));
    // The finished picture stays 2 s: 50 frames of the default 40 ms.
    QCOMPARE(std::int64_t(video.packets), frames - 1 + 50);
    QCOMPARE(video.finalPictureFrames, 50);
    QCOMPARE(video.size, QSize((Area().width() + 1) & ~1, (Area().height() + 1) & ~1));

    QCOMPARE(EntriesIn(dir.path()), QStringList({title + "1.gif", "run.mp4"}));
    QCOMPARE(s.ShownFrame(), last);
    QCOMPARE(Shown(), finished);
    QCOMPARE(W()->ErrorsShown(), 0);
    QCOMPARE(responder->messages, QStringList());
}

void TestAnimationSave::nextProposalAfterAnExport_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("status");   // "@": the file written
    // Only a file written moves the proposal on; a cancel halfway or an
    // export that fails leaves the same name to be offered again. The status
    // bar says which it was.
    QTest::newRow("finished") << "finished" << 12 << 2 << "Animation saved: @";
    QTest::newRow("cancelled halfway") << "cancelled" << 2000 << 1 << "Animation cancelled, nothing saved";
    QTest::newRow("failed") << "failed" << 12 << 1 << "Animation not saved";
}

void TestAnimationSave::nextProposalAfterAnExport()
{
    QFETCH(QString, outcome);
    QFETCH(int, pictures);
    QFETCH(int, next);
    QFETCH(QString, status);
    QVERIFY(Launch({"--lang", "en", "--start", "--simultaneous", "n", "--pictures", QString::number(pictures),
                    "--pause", "1000"}));
    QVERIFY(QTest::qWaitFor([&] { return program->S.RunShown() && Action(W(), "saveAnimationAction")->isEnabled(); }, 60000));
    // Held in single steps, so that the left panel has a steady text of its
    // own beneath the export's message, and no frame of the run changes it.
    QTest::keyClick(W(), 'e');
    auto* left = W()->findChild<QLabel*>(QStringLiteral("statusLeft"));
    QVERIFY(QTest::qWaitFor([&] { return program->S.SingleStep() && !left->text().isEmpty() &&
                                         left->text() == program->K.Program().Status.Left(); }, 10000));
    const QString leftText = left->text();
    const QString title = program->K.Program().ProgramTitle;
    const QString first = dir.filePath(title + "1.gif");

    // The proposal's own name each time; the failing one into a folder that
    // does not exist, so that the writer cannot open its file.
    if (outcome == QLatin1String("failed"))
        responder->choice.name = dir.filePath("missing/" + title + "1.gif");
    PressSaveAnimation();
    QCOMPARE(responder->proposals.size(), 1);
    QCOMPARE(QFileInfo(responder->proposals[0]).absoluteFilePath(), first);
    if (outcome == QLatin1String("cancelled")) {
        auto* progress = W()->findChild<QProgressDialog*>(QStringLiteral("AnimationProgress"));
        QVERIFY(progress);
        QVERIFY(QTest::qWaitFor([&] { return progress->isVisible() && progress->value() > 0; }, 60000));
        QVERIFY(progress->value() < progress->maximum());
        auto* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitFor([&] { return Action(W(), "saveAnimationAction")->isEnabled(); }, 120000));
    const bool written = outcome == QLatin1String("finished");
    QCOMPARE(EntriesIn(dir.path()), written ? QStringList{title + "1.gif"} : QStringList());
    QCOMPARE(responder->messages.size(), outcome == QLatin1String("failed") ? 1 : 0);
    QLabel* message = StatusMessage();
    QVERIFY(message);
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), QString(status).replace('@', QDir::toNativeSeparators(first)));
    // The program's own panels keep their texts beneath it.
    QCOMPARE(left->text(), leftText);
    QCOMPARE(program->K.Program().Status.Left(), leftText);
    // A key puts the panel in front again.
    QTest::keyClick(W(), Qt::Key_Shift);
    QVERIFY(!message->isVisible());

    responder->choice = {};
    responder->choice.cancel = true;
    PressSaveAnimation();
    QCOMPARE(responder->proposals.size(), 2);
    QCOMPARE(QFileInfo(responder->proposals[1]).absoluteFilePath(),
             dir.filePath(title + QString::number(next) + ".gif"));
}

void TestAnimationSave::sizeChosen_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("row");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("saved");   // the status message's start

    QTest::newRow("full HD") << "en" << 1 << QSize(1920, 1080) << "Save animation" << "Animation saved: ";
    QTest::newRow("HD, in German") << "de" << 2 << QSize(1280, 720) << "Animation speichern" << "Animation gespeichert: ";
}

void TestAnimationSave::sizeChosen()
{
    QFETCH(QString, language);
    QFETCH(int, row);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(QString, saved);
    QVERIFY(Launch({"--lang", language, "--start", "--simultaneous", "n", "--pictures", "12", "--pause", "0"}));
    QVERIFY(QTest::qWaitFor([&] { return program->S.RunShown() && Action(W(), "saveAnimationAction")->isEnabled(); }, 60000));
    const QSize area = Area();
    QVERIFY(area != QSize(1920, 1080) && area != QSize(1280, 720));

    // Cancelled at the size: no file dialog, nothing written.
    responder->cancelSize = true;
    PressSaveAnimation();
    QVERIFY(responder->proposals.isEmpty());
    QVERIFY(!Animation(W())->Job());
    QCOMPARE(responder->sizeTitle, title);
    QVERIFY(responder->sizeTitleWhole);
    const QString areaText = QStringLiteral("%1 x %2").arg(area.width()).arg(area.height());
    QCOMPARE(responder->sizes, QStringList({(language == "de" ? "Zeichenfläche (" : "Drawing area (") + areaText + ")",
                                            "1920 x 1080 (Full HD)", "1280 x 720 (HD)"}));

    responder->cancelSize = false;
    responder->sizeRow = row;
    responder->choice = {dir.filePath("slides"), 1};   // MP4, picked from the list
    PressSaveAnimation();
    QVERIFY(Animation(W())->Job());
    QVERIFY(QTest::qWaitFor([&] { return !Animation(W())->Job()->Running(); }, 120000));
    const QString path = dir.filePath("slides.mp4");
    const probe::Video video = probe::ProbeVideo(path);
    QCOMPARE(video.codec, QString("h264"));
    QCOMPARE(video.size, size);
    QCOMPARE(W()->ErrorsShown(), 0);
    QVERIFY(StatusMessage()->isVisible());
    QCOMPARE(StatusMessage()->text(), saved + QDir::toNativeSeparators(path));

    // The next export offers the size chosen last.
    responder->cancelSize = true;
    PressSaveAnimation();
    QCOMPARE(responder->sizeOffered, QList<int>({0, 0, row}));
    QCOMPARE(responder->sizeFocused, QList<bool>({true, true, true}));
}

void TestAnimationSave::startFolder()
{
    // Nothing saved before: the Videos folder of the (test's own) home, not
    // the working folder the program started in.
    const QString videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    QVERIFY(videos.startsWith(QDir::homePath()));
    QVERIFY(QDir().mkpath(videos));
    QVERIFY(Launch({"--lang", "en", "--start", "--simultaneous", "n", "--pictures", "12", "--pause", "0"}, Remembered::Nothing));
    QVERIFY(QTest::qWaitFor([&] { return program->S.RunShown() && Action(W(), "saveAnimationAction")->isEnabled(); }, 60000));
    const QString title = program->K.Program().ProgramTitle;
    responder->choice.cancel = true;
    PressSaveAnimation();
    QCOMPARE(responder->proposals.size(), 1);
    QCOMPARE(QFileInfo(responder->proposals[0]).absoluteFilePath(), QDir(videos).filePath(title + "1.gif"));

    // Saved elsewhere, that folder is where the next session starts.
    QTemporaryDir talk;
    QVERIFY(talk.isValid());
    responder->choice = {talk.filePath(title + "1.gif")};
    PressSaveAnimation();
    QVERIFY(QTest::qWaitFor([&] { return Animation(W())->Job() && !Animation(W())->Job()->Running(); }, 120000));
    QVERIFY(QFileInfo::exists(talk.filePath(title + "1.gif")));
    program.reset();
    responder.reset();
    QVERIFY(Launch({"--lang", "en", "--start", "--simultaneous", "n", "--pictures", "12", "--pause", "0"}, Remembered::AsLeft));
    QVERIFY(QTest::qWaitFor([&] { return program->S.RunShown() && Action(W(), "saveAnimationAction")->isEnabled(); }, 60000));
    responder->choice.cancel = true;
    PressSaveAnimation();
    QCOMPARE(responder->proposals.size(), 1);
    QCOMPARE(QFileInfo(responder->proposals[0]).absolutePath(), talk.path());
}

QTEST_MAIN(TestAnimationSave)
#include "tst_animationsave.moc"

// "Grafik" -> "Animation speichern..." in the real window: when the command is
// offered, the real file dialog (its filters and proposals), an export
// cancelled from its progress dialog and one that finishes, read back, while
// the run on screen goes on untouched.
#include "shell/animationjob.h"
#include "shell/startup.h"
#include "modalresponder.h"
#include "../render/animationprobe.h"

#include "simulation/offscreenrun.h"
#include "windowparts.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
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

protected:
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

private:
    bool Launch(const QStringList& args);
    MainWindow* W() { return program->Window.get(); }
    QSize Area() { return QSize(program->K.ScreenWidth(), program->K.ScreenHeight()); }
    QImage Shown()
    {
        return program->K.DrawCanvas->image().copy(QRect(QPoint(0, 0), Area())).convertToFormat(QImage::Format_RGB32);
    }
    void PressSaveAnimation() { QTest::keyClick(W(), SaveAnimationKey.key(), SaveAnimationKey.keyboardModifiers()); }

    std::unique_ptr<Responder> responder;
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

bool TestAnimationSave::Launch(const QStringList& args)
{
    // The information texts come from the working folder; the proposals go to
    // the working folder of the export, set once the window is up.
    if (!QDir::setCurrent(home))
        return false;
    responder = std::make_unique<Responder>();
    LaunchOptions launch = ParseLaunchArguments(args);
    program = std::make_unique<LumorraProgram>(QStringLiteral("/opt/lumorra/bin/Lumorra"));
    program->StartUp(launch, LaunchAnswers(launch, {}));
    program->EingabeDialog->Cancelled = [] {};
    W()->EndProgram = [](int) {};
    if (!QTest::qWaitForWindowExposed(W()))
        return false;
    W()->activateWindow();
    return QTest::qWaitForWindowActive(W()) && QDir::setCurrent(dir.path());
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
    const QString title = program->K.ProgramTitle;

    // The proposal as it stands: <title>1.gif in the working folder.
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
    QCOMPARE(std::int64_t(video.packets), frames);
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
    // Only a file written moves the proposal on; a cancel halfway or an
    // export that fails leaves the same name to be offered again.
    QTest::newRow("finished") << "finished" << 12 << 2;
    QTest::newRow("cancelled halfway") << "cancelled" << 2000 << 1;
    QTest::newRow("failed") << "failed" << 12 << 1;
}

void TestAnimationSave::nextProposalAfterAnExport()
{
    QFETCH(QString, outcome);
    QFETCH(int, pictures);
    QFETCH(int, next);
    QVERIFY(Launch({"--lang", "en", "--start", "--simultaneous", "n", "--pictures", QString::number(pictures),
                    "--pause", "0"}));
    QVERIFY(QTest::qWaitFor([&] { return program->S.RunShown() && Action(W(), "saveAnimationAction")->isEnabled(); }, 60000));
    const QString title = program->K.ProgramTitle;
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

    responder->choice = {};
    responder->choice.cancel = true;
    PressSaveAnimation();
    QCOMPARE(responder->proposals.size(), 2);
    QCOMPARE(QFileInfo(responder->proposals[1]).absoluteFilePath(),
             dir.filePath(title + QString::number(next) + ".gif"));
}

QTEST_MAIN(TestAnimationSave)
#include "tst_animationsave.moc"

#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "dialogue/datafolder.h"
#include "dialogue/languagechoice.h"
#include "shell/pages.h"
#include "shell/stylesetting.h"
#include "dialogue/presets.h"
#include <cstdio>

namespace lumorra {

void ShellInit(ProgramContext& program, const QString& executablePath)
{
    program.InputProcedure = [] {};
    program.StepProcedure = [] { return StepReport{}; };
    // A bare name: it is looked for in the working folder, then in the data folder.
    const QString name = ProgramTitleFromPath(executablePath);
    program.InfoFileName = name.isEmpty() ? QString() : name + QStringLiteral(".txt");
}

LumorraProgram::LumorraProgram(const QString& executablePath) : K(BootHost, Program, executablePath), S(K)
{
    ShellInit(Program, executablePath);
}

LumorraProgram::~LumorraProgram()
{
    Program.Dialog = nullptr;
    EingabeDialog.reset();
    Window.reset();
    K.AttachHost(BootHost);
}

void LumorraProgram::StartUp(const LaunchOptions& launch, const DialogueAnswers& answers)
{
    launch_ = launch;
    launchAnswers_ = answers;
    S.InitTexts();
    Program.InfoText = S.Dialogue().BuildInfoText();

    Window = std::make_unique<MainWindow>(K);
    EingabeDialog = std::make_unique<TEingabeDialog>(Window->centralWidget());
    Program.Dialog = EingabeDialog.get();

    Window->ToggleBitmapMode();
    Window->SetWindowColor(K.TableColor(ColorBlack));
    K.ClearGraphics();
    Window->SetSimulation(&S, LocateTextFile(QStringLiteral("presets.ini")), UserPresetFile());
    Window->SetViews(launch.views);
    PictureLook look = launch.look;
    if (!launch.styleGiven)
        look.style = RememberedStyle();
    Window->SetLook(look);
    Program.InputProcedure = [this] { S.InputParameters(); };
    Program.StepProcedure = [this] {
        StepReport report = S.AnimationStep();
        if (!languageHandled_ && K.Language() != Language::Unchosen)
            LanguageChosen();
        if (startPending_ && Window->LayoutSettled()) {
            // The surface shows the picture again where the page stood.
            report.frameDrawn = StartLaunchRun() || report.frameDrawn;
            report.statusChanged = true;
        }
        return report;
    };
    Window->Loop().SetProgram(this);
    S.Dialogue().SetTextFileViewer(Window.get());
    S.Dialogue().Answers = answers;
    if (launch.language != Language::Unchosen) {
        // As the prompt would have chosen, without the prompt and without the
        // information page.
        S.Dialogue().ChooseLanguage(launch.language);
        Window->HideInformation();
    }
    if (launch.fitView)
        Window->SwitchOnFittedView();
    Window->showMaximized();
    if (K.Language() != Language::Unchosen)
        LanguageChosen();
}

void LumorraProgram::ShowPrompt()
{
    S.Dialogue().LanguagePrompt();
}

std::optional<Clock::TimePoint> LumorraProgram::NextDue()
{
    return S.NextFrameDue();
}

void LumorraProgram::LanguageChosen()
{
    languageHandled_ = true;
    // The prompt sets two defaults to yes in English letters; a preset's or
    // the command line's own answers keep their meaning over that.
    if (launch_.language == Language::Unchosen && (!launch_.answers.given.isEmpty() || !launch_.preset.isEmpty()))
        S.Dialogue().Answers = AnswersInLanguage(launchAnswers_, K.Language());
    startPending_ = launch_.start;
}

bool LumorraProgram::StartLaunchRun()
{
    startPending_ = false;
    // The information page of the prompt, if any, gives way to the run.
    const bool pageDismissed = Window->ClearPagesForRun();
    try {
        S.StartRunFromAnswers(S.Dialogue().Answers);
        Window->NoteRunStart();
    } catch (const std::exception& e) {
        Window->ReportError(QString::fromUtf8(e.what()));
    }
    Window->UpdateRunControls();
    return pageDismissed;
}

void LumorraProgram::ReportFrameStats() const
{
    if (!qEnvironmentVariableIsSet("LUMORRA_FRAME_STATS") || !Window)
        return;
    std::fprintf(stderr, "frames drawn %ld, shown %ld\n", Window->Loop().FramesDrawn(), Window->Loop().FramesShown());
}

namespace {

// The presets shipped with the program and the user's own, read before the
// application object exists.
QList<Preset> PresetsBeforeStart(const char* argv0, Language language)
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString program = self.exists() ? self.canonicalFilePath() : QString::fromLocal8Bit(argv0);
    return LoadPresets(BuiltInPresetFile(DataFolderOf(program)), UserPresetFile(), language).presets;
}

} // namespace

int RunLumorra(int argc, char** argv)
{
    // The command line first, before any display is needed: a bad option or
    // a parameter set that cannot run ends here with one line.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setOrganizationName(QStringLiteral("Lumorra"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumorra"));
    LaunchOptions launch;
    DialogueAnswers answers;
    try {
        launch = ParseLaunchArguments(args);
        if (launch.version) {
            std::fputs(LaunchVersion().toLocal8Bit().constData(), stdout);
            return 0;
        }
        QList<Preset> presets;
        if (launch.help || !launch.preset.isEmpty())
            presets = PresetsBeforeStart(argc > 0 ? argv[0] : "", launch.language);
        if (launch.help) {
            std::fputs(LaunchUsage(presets).toLocal8Bit().constData(), stdout);
            return 0;
        }
        answers = LaunchAnswers(launch, presets);
        if (const QString note = RaysNote(answers); !note.isEmpty())
            std::fprintf(stderr, "Lumorra: %s\n", note.toLocal8Bit().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Lumorra: %s\n", e.what());
        return 2;
    }

    // Qt takes its own options (-platform ...) out of argv; ours are read already.
    QApplication app(argc, argv);
    // The question dialog and the message boxes close without ending the
    // program; the main window's closing ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    int code = 0;
    {
        LumorraProgram program(QCoreApplication::applicationFilePath());
        program.StartUp(launch, answers);
        code = QApplication::exec();
        program.ReportFrameStats();
    }
    return code;
}

} // namespace lumorra

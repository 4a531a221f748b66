#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "shell/datafolder.h"
#include "shell/pages.h"
#include "simulation/answeroptions.h"
#include "simulation/presets.h"
#include <cstdio>

namespace lumorra {

void ShellInit(Kernel& k, const QString& executablePath)
{
    k.InputProcedure = [] {};
    k.StepProcedure = [] {};
    // A bare name: it is looked for in the working folder, then in the data folder.
    const QString name = Kernel::ProgramTitleFromPath(executablePath);
    k.InfoFileName = name.isEmpty() ? QString() : name + QStringLiteral(".txt");
}

LumorraProgram::LumorraProgram(const QString& executablePath) : K(BootHost, executablePath), S(K)
{
    ShellInit(K, executablePath);
}

LumorraProgram::~LumorraProgram()
{
    K.Dialog = nullptr;
    EingabeDialog.reset();
    Grundfenster.reset();
    K.Host = &BootHost;
    S.ShutDown();
}

void LumorraProgram::StartUp(const LaunchOptions& launch, const DialogueAnswers& answers)
{
    launch_ = launch;
    launchAnswers_ = answers;
    S.InitTexts();
    K.InfoText = S.BuildInfoText();

    Grundfenster = std::make_unique<TGrundfenster>(K);
    EingabeDialog = std::make_unique<TEingabeDialog>(Grundfenster->Client);
    K.Dialog = EingabeDialog.get();

    Grundfenster->GrafikinBitmapClick();
    Grundfenster->SetWindowColor(K.ColorTable[ColorBlack]);
    K.ClearGraphics();
    Grundfenster->Sim = &S;
    Grundfenster->SetViews(launch.views);
    Grundfenster->BuiltInPresets = LocateTextFile(QStringLiteral("presets.ini"));
    Grundfenster->UserPresets = UserPresetFile();
    K.InputProcedure = [this] { S.InputParameters(); };
    K.StepProcedure = [this] {
        S.AnimationStep();
        if (!languageHandled_ && K.Language != 0)
            LanguageChosen();
        if (startPending_ && Grundfenster->LayoutSettled())
            StartLaunchRun();
    };
    Grundfenster->Loop.NextDue = [this] { return S.NextFrameDue(); };
    S.ShowTextFile = [this](const QString& fileName, int fontSize) {
        Grundfenster->ShowTextFile(fileName, fontSize);
    };
    S.Answers = answers;
    if (launch.language != 0) {
        // As the prompt would have chosen, without the prompt and without the
        // information page.
        K.Language = launch.language;
        K.InfoFileName = launch.language == 1 ? QStringLiteral("Lumorra.txt") : QStringLiteral("eLumorra.txt");
        Grundfenster->PaintBox->hide();
    }
    Grundfenster->showMaximized();
    if (K.Language != 0)
        LanguageChosen();
}

void LumorraProgram::LanguageChosen()
{
    languageHandled_ = true;
    // The prompt switches two defaults to English yes letters: the command
    // line's own answers stand over that.
    if (launch_.language == 0 && !launch_.answerOptions.isEmpty())
        for (const auto& [name, value] : launch_.answerOptions)
            ApplyAnswerOption(name, value, S.Answers);
    startPending_ = launch_.start;
}

void LumorraProgram::StartLaunchRun()
{
    startPending_ = false;
    // The information page of the prompt, if any, gives way to the run.
    DismissTextPage(K, Grundfenster->Pages);
    Grundfenster->PaintBox->hide();
    try {
        S.StartRun(ReadAnswers(S.Answers));
    } catch (const std::exception& e) {
        Grundfenster->ReportError(QString::fromUtf8(e.what()));
    }
    Grundfenster->UpdateRunControls();
}

void LumorraProgram::ReportFrameStats() const
{
    if (!qEnvironmentVariableIsSet("LUMORRA_FRAME_STATS") || !Grundfenster)
        return;
    std::fprintf(stderr, "frames drawn %ld, shown %ld\n", Grundfenster->Loop.FramesDrawn(), Grundfenster->Loop.FramesShown());
}

namespace {

// The presets shipped with the program, looked for as the information texts
// are (the working folder first), but before the application object exists.
QString BuiltInPresetsBeforeStart(const char* argv0)
{
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    const QString program = self.exists() ? self.canonicalFilePath() : QString::fromLocal8Bit(argv0);
    return LocateTextFile(QStringLiteral("presets.ini"), DataFolderOf(program));
}

} // namespace

int RunLumorra(int argc, char** argv)
{
    // The command line first, before any display is needed: a bad option
    // ends here with one line.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCoreApplication::setOrganizationName(QStringLiteral("Lumorra"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumorra"));
    LaunchOptions launch;
    DialogueAnswers answers;
    try {
        launch = ParseLaunchArguments(args);
        if (launch.help) {
            std::fputs(LaunchUsage().toLocal8Bit().constData(), stdout);
            return 0;
        }
        if (launch.version) {
            std::fputs(LaunchVersion().toLocal8Bit().constData(), stdout);
            return 0;
        }
        QList<Preset> presets;
        if (!launch.preset.isEmpty())
            presets = LoadPresets(BuiltInPresetsBeforeStart(argc > 0 ? argv[0] : ""), UserPresetFile(),
                                  launch.language)
                          .presets;
        answers = LaunchAnswers(launch, presets);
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

#include "shell/startup.h"

#include <QApplication>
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

void LumorraProgram::StartUp()
{
    S.InitTexts();
    K.InfoText = S.BuildInfoText();

    Grundfenster = std::make_unique<TGrundfenster>(K);
    EingabeDialog = std::make_unique<TEingabeDialog>(Grundfenster->Client);
    K.Dialog = EingabeDialog.get();

    Grundfenster->GrafikinBitmapClick();
    Grundfenster->SetWindowColor(K.ColorTable[ColorBlack]);
    K.ClearGraphics();
    K.InputProcedure = [this] { S.InputParameters(); };
    K.StepProcedure = [this] { S.AnimationStep(); };
    Grundfenster->Loop.NextDue = [this] { return S.NextFrameDue(); };
    S.ShowTextFile = [this](const QString& fileName, int fontSize) {
        Grundfenster->ShowTextFile(fileName, fontSize);
    };
    Grundfenster->showMaximized();
}

void LumorraProgram::ReportFrameStats() const
{
    if (!qEnvironmentVariableIsSet("LUMORRA_FRAME_STATS") || !Grundfenster)
        return;
    std::fprintf(stderr, "frames drawn %ld, shown %ld\n", Grundfenster->Loop.FramesDrawn(), Grundfenster->Loop.FramesShown());
}

int RunLumorra(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The question dialog and the message boxes close without ending the
    // program; the main window's closing ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    int code = 0;
    {
        LumorraProgram program(QCoreApplication::applicationFilePath());
        program.StartUp();
        code = QApplication::exec();
        program.ReportFrameStats();
    }
    return code;
}

} // namespace lumorra

// lumorra-render: draws one run of the simulation into picture files, no window.
#include "render/render.h"

#include <QGuiApplication>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// stderr carries the renderer's own messages only; Qt's notes about the
// headless platform (a missing runtime folder and the like) would break the
// one-line rule. Its serious messages still go through.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "lumorra-render: %s\n", message.toLocal8Bit().constData());
}

// Ctrl+C (and a polite kill) end the run before its next frame, so that no
// half-written animation is left behind.
void OnStopSignal(int)
{
    lumorra::RequestStop();
}

} // namespace

int main(int argc, char** argv)
{
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);

    // Take the arguments before Qt sees them: it would swallow some of its own.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    // Fonts need a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietHandler);
    // The user's presets are the window's: the same settings folder.
    QCoreApplication::setOrganizationName(QStringLiteral("Lumorra"));
    QCoreApplication::setApplicationName(QStringLiteral("Lumorra"));
    static int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);

    return lumorra::RunRender(args, stdout, stderr, isatty(fileno(stderr)) != 0);
}

#pragma once
// Runs the lumorra-render program as a separate process, where its exit
// status, its messages and the files it leaves matter. LUMORRA_RENDER_PATH is
// where this build puts the program; building a test builds the program first.
#include <QProcess>
#include <QString>
#include <QStringList>

struct RenderResult {
    bool finished = false;  // ended by itself within the time allowed
    int status = -1;
    QString out, err;
};

// workingDir: where it runs (empty: this process's working folder).
inline RenderResult RunProgram(const QStringList& args, int timeoutMs = 300000, const QString& workingDir = {})
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(LUMORRA_RENDER_PATH), args);
    RenderResult r;
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.finished = true;
    r.status = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

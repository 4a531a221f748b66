#pragma once
// Runs lumorra-render: in this process through its own entry point
// (RunRender, with its output caught in temporary files), or as a separate
// process where the exit status of the real program matters.
// LUMORRA_RENDER_PATH is where this build puts the program; building a test
// builds the program first.
#include "render/render.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>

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

// Everything written to a temporary file, from its start.
inline QString ReadAll(std::FILE* f)
{
    std::fflush(f);
    std::rewind(f);
    QByteArray bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, qsizetype(n));
    return QString::fromLocal8Bit(bytes);
}

// The same program through RunRender in this process (no progress bar);
// workingDir as for RunProgram, restored afterwards.
inline RenderResult RunInProcess(const QStringList& args, const QString& workingDir = {})
{
    RenderResult r;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const QString before = QDir::currentPath();
    if (out && err && (workingDir.isEmpty() || QDir::setCurrent(workingDir))) {
        r.status = lumorra::RunRender(args, out, err, false);
        r.finished = true;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
    }
    QDir::setCurrent(before);
    if (out)
        std::fclose(out);
    if (err)
        std::fclose(err);
    return r;
}

// The layers as DESIGN.md draws them: every include between the folders of
// src/ is one the drawing shows, every arrow of the drawing is one the code
// has, and inside a folder the includes between its rooms (a header and its
// source) form no circle.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QtTest>

#include <functional>

namespace {

const QString Source = QStringLiteral(LUMORRA_SOURCE_DIR);

// folder -> the folders it includes from, as the code has them.
using Edges = QMap<QString, QSet<QString>>;

struct Include {
    QString file;    // e.g. "picture/frame.cpp"
    QString target;  // e.g. "model/scene.h"
};

QList<Include> IncludesOfSrc()
{
    QList<Include> out;
    static const QRegularExpression inc(QStringLiteral(R"re(^\s*#\s*include\s+"([a-z]+/[A-Za-z0-9_]+\.h)")re"));
    QDirIterator it(Source + QStringLiteral("/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString rel = QDir(Source + QStringLiteral("/src")).relativeFilePath(path);
        // main.cpp only starts the shell; the layers are the folders.
        if (!rel.contains(QLatin1Char('/')))
            continue;
        QTextStream in(&f);
        while (!in.atEnd()) {
            const auto m = inc.match(in.readLine());
            if (m.hasMatch())
                out.push_back({rel, m.captured(1)});
        }
    }
    return out;
}

QString FolderOf(const QString& rel) { return rel.section(QLatin1Char('/'), 0, 0); }
// A room: a header and its source are one.
QString RoomOf(const QString& rel) { return rel.section(QLatin1Char('.'), 0, 0); }

// The drawing: the lines "folder -> a, b, c" between the markers in DESIGN.md.
Edges DrawnEdges()
{
    Edges drawn;
    QFile f(Source + QStringLiteral("/DESIGN.md"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return drawn;
    bool inside = false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QStringLiteral("<!-- layers"))) {
            inside = true;
            continue;
        }
        if (line.startsWith(QStringLiteral("layers end")))
            inside = false;
        if (!inside || !line.contains(QStringLiteral("->")))
            continue;
        const QString from = line.section(QStringLiteral("->"), 0, 0).trimmed();
        drawn[from];
        for (const QString& to : line.section(QStringLiteral("->"), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (to.trimmed() != QStringLiteral("nothing"))
                drawn[from].insert(to.trimmed());
    }
    return drawn;
}

bool HasCircle(const QMap<QString, QSet<QString>>& graph, QStringList& circle)
{
    QMap<QString, int> state;  // 1 on the path, 2 done
    std::function<bool(const QString&)> visit = [&](const QString& n) {
        state[n] = 1;
        circle << n;
        for (const QString& m : graph.value(n)) {
            if (state.value(m) == 1) {
                circle << m;
                return true;
            }
            if (state.value(m) == 0 && visit(m))
                return true;
        }
        state[n] = 2;
        circle.removeLast();
        return false;
    };
    for (const QString& n : graph.keys())
        if (state.value(n) == 0 && visit(n))
            return true;
    return false;
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void codeFollowsTheDrawing()
    {
        const Edges drawn = DrawnEdges();
        QVERIFY2(!drawn.isEmpty(), "DESIGN.md has no drawing of the layers");
        Edges used;
        for (const Include& i : IncludesOfSrc()) {
            const QString from = FolderOf(i.file), to = FolderOf(i.target);
            if (from == to)
                continue;
            used[from].insert(to);
            QVERIFY2(drawn.value(from).contains(to),
                     qPrintable(i.file + QStringLiteral(" includes ") + i.target + QStringLiteral(", an arrow the drawing lacks")));
        }
        for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
            for (const QString& to : it.value())
                QVERIFY2(used.value(it.key()).contains(to),
                         qPrintable(it.key() + QStringLiteral(" -> ") + to + QStringLiteral(" is drawn but no file includes it")));
    }

    // The drawing itself must be layers: no folder reaches back to itself.
    void foldersFormLayers()
    {
        const Edges drawn = DrawnEdges();
        QMap<QString, QSet<QString>> graph;
        for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
            graph[it.key()] = it.value();
        QStringList circle;
        QVERIFY2(!HasCircle(graph, circle), qPrintable(QStringLiteral("folders in a circle: ") + circle.join(QStringLiteral(" -> "))));
    }

    // Every folder of src/ is in the drawing, and nothing the drawing names is missing.
    void drawingNamesEveryFolder()
    {
        QStringList folders = QDir(Source + QStringLiteral("/src")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QStringList drawn = DrawnEdges().keys();
        folders.sort();
        drawn.sort();
        QCOMPARE(drawn, folders);
    }

    void noCircleInsideAFolder()
    {
        QMap<QString, QSet<QString>> rooms;
        for (const Include& i : IncludesOfSrc())
            if (FolderOf(i.file) == FolderOf(i.target) && RoomOf(i.file) != RoomOf(i.target))
                rooms[RoomOf(i.file)].insert(RoomOf(i.target));
        QStringList circle;
        QVERIFY2(!HasCircle(rooms, circle), qPrintable(QStringLiteral("includes run in a circle: ") + circle.join(QStringLiteral(" -> "))));
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"

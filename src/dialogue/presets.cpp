#include "dialogue/presets.h"

#include "dialogue/answeroptions.h"
#include "kernel/error.h"
#include "model/answererror.h"
#include "model/parameters.h"
#include "model/questions.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace lumorra {

namespace {

const QString NameDeKey = QStringLiteral("name_de");
const QString NameEnKey = QStringLiteral("name_en");
const QString FitKey = QStringLiteral("fit");
const QString VisibilityKey = QStringLiteral("visibility");

// An unquoted comma makes QSettings split a value into a list; a hand-written
// "velocity=0,5" means the decimal comma, so the pieces are joined again.
QString IniText(const QVariant& value, const QString& separator)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(separator);
    return value.toString();
}

int HexValue(const QByteArray& digits)
{
    bool ok = false;
    const int v = digits.toInt(&ok, 16);
    return ok ? v : -1;
}

// A section name as QSettings writes it: "\" for "/", "%XX" and "%UXXXX" for
// other characters; raw UTF-8 is read as well.
QString UnescapeSection(const QByteArray& raw)
{
    QString out;
    QByteArray run;
    const auto flush = [&] {
        out += QString::fromUtf8(run);
        run.clear();
    };
    for (qsizetype i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '\\') {
            flush();
            out += u'/';
            ++i;
            continue;
        }
        if (c == '%') {
            if (i + 5 < raw.size() && raw[i + 1] == 'U') {
                if (const int v = HexValue(raw.mid(i + 2, 4)); v >= 0) {
                    flush();
                    out += QChar(char16_t(v));
                    i += 6;
                    continue;
                }
            }
            if (i + 2 < raw.size()) {
                if (const int v = HexValue(raw.mid(i + 1, 2)); v >= 0) {
                    flush();
                    out += QChar(char16_t(v));
                    i += 3;
                    continue;
                }
            }
        }
        run += c;
        ++i;
    }
    flush();
    return out;
}

// QSettings lists groups sorted; the file's own order is the one its author
// chose (the default run first), so it is taken from the section lines.
QStringList GroupsInFileOrder(const QString& path, QStringList groups)
{
    QFile file(path);
    QStringList ordered;
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (!line.startsWith('['))
                continue;
            const qsizetype end = line.indexOf(']');
            if (end < 0)
                continue;
            const QString group = UnescapeSection(line.mid(1, end - 1).trimmed()).section(u'/', 0, 0);
            if (groups.removeOne(group))
                ordered << group;
        }
    }
    return ordered + groups;
}

QString Quoted(Language language, const QString& text)
{
    return Say(language, "„%1“", "\"%1\"").arg(text);
}

// The first line that is no comment, section or key=value line of a section
// (counted from 1), or 0. QSettings passes over such a line without a word,
// so a section whose "]" is lost would vanish, and saving would write over it;
// an entry before any section (or under "[]") belongs to no preset.
int FirstBrokenLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool continued = false, inSection = false;
    for (int number = 1; !file.atEnd(); ++number) {
        QByteArray line = file.readLine().trimmed();
        if (number == 1 && line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3);
        const bool continuation = continued;
        continued = line.endsWith('\\');
        if (continuation || line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return number;
            inSection = line.mid(1, line.size() - 2).trimmed().size() > 0;
        } else if (!line.contains('=') || !inSection) {
            return number;
        }
    }
    return 0;
}

// Why a file gives no presets at all; empty when it can be read.
QString UnreadableReason(const QString& path, QSettings::Status status, bool mustExist, Language language)
{
    const QFileInfo info(path);
    if (info.isDir())
        return Say(language, "ist ein Ordner", "it is a folder");
    if (!info.exists())
        return mustExist ? Say(language, "die Datei fehlt", "the file is missing") : QString();
    if (status == QSettings::AccessError)
        return Say(language, "kein Zugriff", "access denied");
    if (status == QSettings::FormatError)
        return Say(language, "keine gültige INI-Datei", "not a valid INI file");
    return QString();
}

// Why a group is no preset at all, or nothing: a group without entries, or
// one whose name or a name value holds what no section line or value line
// holds (brackets, "=", quotes, line breaks): what a broken line or an
// unclosed quote leaves behind.
QString JunkReason(const QSettings& settings, const QString& group, const QStringList& keys, Language language)
{
    const auto odd = [](const QString& text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) {
            return c.unicode() < 0x20 || c == u'[' || c == u']' || c == u'=' || c == u'"';
        });
    };
    if (keys.isEmpty())
        return Say(language, "keine Einträge", "no entries");
    if (group.isEmpty() || odd(group))
        return Say(language, "kein Name einer Vorführung", "not the name of a preset");
    for (const QString& key : {NameDeKey, NameEnKey})
        if (IniText(settings.value(key), QStringLiteral(", ")).contains(u'\n'))
            return Say(language, "%1 ist keine gültige Antwort", "%1 is not a valid answer").arg(key);
    return QString();
}

// The keys that switch on a view, not answers: true when key is one, read
// into preset. Raises Error for a value that is no yes or no.
bool ReadViewKey(const QString& key, const QString& value, Preset& preset)
{
    if (key != FitKey && key != VisibilityKey)
        return false;
    (key == FitKey ? preset.fitView : preset.visibility) = YesNoOption(key, value);
    return true;
}

// One group as a preset; an empty result means it is usable, else why not.
QString ReadPreset(QSettings& settings, const QString& group, Preset& preset, Language language)
{
    preset.id = group;
    settings.beginGroup(group);
    const QStringList keys = settings.childKeys();
    QString problem = JunkReason(settings, group, keys, language);
    if (!problem.isEmpty()) {
        settings.endGroup();
        return problem;
    }
    for (const QString& key : keys) {
        if (key == NameDeKey) {
            preset.nameDe = IniText(settings.value(key), QStringLiteral(", "));
            continue;
        }
        if (key == NameEnKey) {
            preset.nameEn = IniText(settings.value(key), QStringLiteral(", "));
            continue;
        }
        try {
            if (ReadViewKey(key, IniText(settings.value(key), QStringLiteral(",")), preset))
                continue;
            // A misspelt key would silently leave the default in force.
            if (!ApplyAnswerOption(key, IniText(settings.value(key), QStringLiteral(",")), preset.answers))
                problem = Say(language, "unbekannter Schlüssel %1", "unknown key %1").arg(Quoted(language, key));
        } catch (const Error&) {
            const QString value = IniText(settings.value(key), QStringLiteral(","));
            problem = value.isEmpty() ? Say(language, "%1 ist leer", "%1 is empty").arg(key)
                                      : Say(language, "%1 %2 ist keine gültige Antwort", "%1 %2 is not a valid answer")
                                            .arg(key, Quoted(language, value));
        }
        if (!problem.isEmpty())
            break;
    }
    settings.endGroup();
    if (!problem.isEmpty())
        return problem;

    try {
        ReadAnswers(preset.answers);
    } catch (const AnswerError& e) {
        return Say(language, "%1 %2 ist keine Zahl", "%1 %2 is not a number")
            .arg(OptionName(e.question), Quoted(language, e.text));
    }
    if (preset.nameDe.isEmpty())
        preset.nameDe = preset.nameEn.isEmpty() ? group : preset.nameEn;
    if (preset.nameEn.isEmpty())
        preset.nameEn = preset.nameDe;
    return QString();
}

// The presets of one file into list; returns the file's error line or nothing.
QString LoadFile(const QString& path, bool builtIn, Language language, QList<Preset>& list)
{
    QSettings settings(path, QSettings::IniFormat);
    const QString reason = UnreadableReason(path, settings.status(), builtIn, language);
    if (!reason.isEmpty())
        return Say(language, "Die Vorführungen in %1 können nicht gelesen werden: %2.",
                   "The presets in %1 cannot be read: %2.")
            .arg(Quoted(language, path), reason);

    QStringList bad;
    for (const QString& group : GroupsInFileOrder(path, settings.childGroups())) {
        Preset preset;
        preset.builtIn = builtIn;
        const QString problem = ReadPreset(settings, group, preset, language);
        if (problem.isEmpty())
            list << preset;
        else
            bad << QStringLiteral("%1 (%2)").arg(group, problem);
    }
    if (const int line = FirstBrokenLine(path))
        bad << Say(language, "Zeile %1 ist weder Abschnitt noch Eintrag", "line %1 is neither a section nor an entry")
                   .arg(line);
    if (bad.isEmpty())
        return QString();
    return Say(language, "In %1 sind Vorführungen unbrauchbar und bleiben weg: %2.",
               "In %1 some presets cannot be used and are left out: %2.")
        .arg(Quoted(language, path), bad.join(QStringLiteral("; ")));
}

bool SameName(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A group id for a new preset: its name in plain lower-case ASCII.
QString GroupIdFor(const QString& name, const QStringList& taken)
{
    QString base;
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == u'ß')
            base += QStringLiteral("ss");
        else if (c.unicode() < 128 && c.isLetterOrNumber())
            base += c.toLower();
        else if (!base.isEmpty() && !base.endsWith(u'-'))
            base += u'-';
    }
    while (base.endsWith(u'-'))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("preset");
    QString id = base;
    for (int n = 2; taken.contains(id, Qt::CaseInsensitive); ++n)
        id = QStringLiteral("%1-%2").arg(base).arg(n);
    return id;
}

// One preset's group: its names, every answer, and the fitted view when it asks for it.
void WriteGroup(QSettings& settings, const QString& group, const Preset& preset)
{
    settings.remove(group);
    settings.beginGroup(group);
    settings.setValue(NameDeKey, preset.nameDe);
    settings.setValue(NameEnKey, preset.nameEn);
    for (const QuestionInfo& q : QuestionTable())
        settings.setValue(QLatin1String(q.option), AnswerText(preset.answers, q.question));
    if (preset.fitView)
        settings.setValue(FitKey, QStringLiteral("j"));
    settings.endGroup();
}

// Writes the preset name into file, replacing the one of that name (either
// language, any case); a new file starts with before. Returns why it could
// not, or nothing.
QString WritePresets(const QString& file, const QString& name, const DialogueAnswers& answers,
                     const QList<Preset>& before, Language language)
{
    QSettings settings(file, QSettings::IniFormat);
    // Writing would rewrite a file it only half understood and lose the rest.
    if (settings.status() != QSettings::NoError)
        return Say(language, "die Datei ist nicht lesbar und bleibt, wie sie ist",
                   "the file does not read and is left as it is");
    for (const Preset& p : before)
        WriteGroup(settings, p.id, p);

    const QStringList groups = settings.childGroups();
    QString group;
    for (const QString& g : groups) {
        // By name only: ids are made from names, but an id is no name the user chose.
        if (SameName(IniText(settings.value(g + u'/' + NameDeKey), QStringLiteral(", ")), name)
            || SameName(IniText(settings.value(g + u'/' + NameEnKey), QStringLiteral(", ")), name)) {
            group = g;
            break;
        }
    }
    Preset preset;
    preset.nameDe = preset.nameEn = name;
    preset.answers = answers;
    WriteGroup(settings, group.isEmpty() ? GroupIdFor(name, groups) : group, preset);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return Say(language, "die Datei kann nicht geschrieben werden", "the file cannot be written");
    return QString();
}

} // namespace

PresetList LoadPresets(const QString& builtInFile, const QString& userFile, Language language)
{
    PresetList result;
    QStringList errors;
    if (const QString e = LoadFile(builtInFile, true, language, result.presets); !e.isEmpty())
        errors << e;
    if (!userFile.isEmpty()) {
        if (const QString e = LoadFile(userFile, false, language, result.presets); !e.isEmpty())
            errors << e;
    }
    result.error = errors.join(u'\n');
    return result;
}

QString UserPresetFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/presets.ini");
}

QString UnreadableCopyName(const QString& file, const QDateTime& when)
{
    const QString base = file + QStringLiteral(".unreadable-") + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = QStringLiteral("%1-%2").arg(base).arg(n);
    return name;
}

QString SaveUserPreset(const QString& userFile, const QString& name, const DialogueAnswers& answers, Language language)
{
    const auto fail = [&](const QString& why) {
        throw Error(Say(language, "Die Vorführung kann nicht in %1 gespeichert werden: %2.",
                        "The preset cannot be saved in %1: %2.")
                        .arg(Quoted(language, userFile), why)
                        .toStdString());
    };
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        fail(Say(language, "sie braucht einen Namen", "it needs a name"));
    try {
        ReadAnswers(answers);
    } catch (const AnswerError& e) {
        fail(Say(language, "%1 %2 ist keine Zahl", "%1 %2 is not a number")
                 .arg(OptionName(e.question), Quoted(language, e.text)));
    }
    if (QFileInfo(userFile).isDir())
        fail(Say(language, "das ist ein Ordner", "it is a folder"));

    // A file that does not read whole is never written over: it goes aside
    // as it is, and a new one starts with the presets that did read.
    QList<Preset> salvaged;
    QString kept;
    if (QFileInfo::exists(userFile) && !LoadFile(userFile, false, language, salvaged).isEmpty()) {
        kept = UnreadableCopyName(userFile, QDateTime::currentDateTime());
        if (!QFile::rename(userFile, kept))
            fail(Say(language, "die Datei ist nicht lesbar und kann nicht beiseitegelegt werden",
                     "the file does not read and cannot be kept aside"));
    }
    if (const QString why = WritePresets(userFile, trimmed, answers, kept.isEmpty() ? QList<Preset>() : salvaged,
                                         language);
        !why.isEmpty())
        fail(why);
    return kept;
}

const Preset* FindPreset(const QList<Preset>& presets, const QString& name)
{
    const QString wanted = name.trimmed();
    for (const Preset& p : presets)
        if (SameName(p.id, wanted) || SameName(p.nameDe, wanted) || SameName(p.nameEn, wanted))
            return &p;
    return nullptr;
}

const Preset& PresetOption(const QList<Preset>& presets, const QString& name)
{
    if (const Preset* p = FindPreset(presets, name))
        return *p;
    QStringList ids;
    for (const Preset& p : presets)
        ids << p.id;
    throw Error((ids.isEmpty() ? QStringLiteral("--preset %1: no such preset (no presets found)").arg(name)
                               : QStringLiteral("--preset %1: no such preset; the presets are %2")
                                     .arg(name, ids.join(QStringLiteral(", "))))
                    .toStdString());
}

QString PresetsHelp(const QList<Preset>& presets)
{
    if (presets.isEmpty())
        return QStringLiteral("Presets: none found.\n");
    QString help = QStringLiteral("Presets (--preset takes the name on the left, or the name in either language):\n");
    for (const Preset& p : presets)
        help += QStringLiteral("  %1 %2\n").arg(p.id, -22).arg(p.nameEn);
    return help;
}

} // namespace lumorra

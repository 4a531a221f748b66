// The presets reader on any file, as the user's own presets file: no crash,
// every preset it lists reads as a run's answers and has a name, a group it
// leaves out is named in the message, and saving a preset over a file that
// did not read whole keeps that file byte for byte beside the new one, which
// then reads without a message and holds the preset.
#include "dialogue/presets.h"
#include "kernel/error.h"
#include "model/parameters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool holds)
{
    if (!holds)
        std::abort();
}

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void CheckListed(const lumorra::PresetList& list)
{
    for (const lumorra::Preset& p : list.presets) {
        Require(!p.id.isEmpty() && !p.nameDe.isEmpty() && !p.nameEn.isEmpty());
        try {
            lumorra::ReadAnswers(p.answers);
        } catch (const lumorra::Error&) {
            std::abort();
        }
    }
}

// Saves over path; what did not read whole stays as it was, beside it.
void CheckSave(const QString& path, const QByteArray& before, bool readWhole)
{
    QString kept;
    try {
        kept = lumorra::SaveUserPreset(path, QStringLiteral("Fuzz"), lumorra::DialogueAnswers{});
    } catch (const lumorra::Error&) {
        // Refused: the file is as it was.
        Require(Contents(path) == before);
        return;
    }
    Require(kept.isEmpty() == readWhole);
    if (!kept.isEmpty())
        Require(Contents(kept) == before);
    const lumorra::PresetList again = lumorra::LoadPresets(QFileInfo(path).dir().filePath(QStringLiteral("none.ini")), path);
    Require(again.error.isEmpty());
    Require(lumorra::FindPreset(again.presets, QStringLiteral("fuzz")) != nullptr);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A folder of its own each time: QSettings caches files by name.
    QTemporaryDir dir;
    Require(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("presets.ini"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(path);
        Require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    // No built-in presets: an empty file of them.
    const QString shipped = dir.filePath(QStringLiteral("none.ini"));
    Require(QFile(shipped).open(QIODevice::WriteOnly));
    const lumorra::PresetList list = lumorra::LoadPresets(shipped, path, lumorra::Language::English);
    CheckListed(list);
    CheckSave(path, bytes, list.error.isEmpty());
    return 0;
}

#include "export/giffile.h"

#include "export/writeerror.h"

#include <gif_lib.h>

#include <algorithm>

namespace lumorra {

namespace {

constexpr int MaxDelayCs = 65535;     // a delay is 16 bits of 1/100 s

int GifOutput(GifFileType* gif, const GifByteType* data, int size)
{
    return static_cast<TargetFile*>(gif->UserData)->Write(data, size) ? size : 0;
}

// Frees giflib's state. What it writes on the way goes to the temporary file,
// which the TargetFile removes unless it was committed.
void CloseGif(GifFileType* gif)
{
    EGifCloseFile(gif, nullptr);
}

} // namespace

GifFile::GifFile(const QString& path, QSize size, int loopCount) : path_(path), file_(path), gif_(nullptr, CloseGif)
{
    int error = 0;
    gif_.reset(EGifOpen(&file_, GifOutput, &error));
    if (!gif_)
        Fail(QString::fromLatin1(GifErrorString(error)));
    EGifSetGifVersion(gif_.get(), true);
    // No global map: every frame brings its own.
    Check(EGifPutScreenDesc(gif_.get(), size.width(), size.height(), 8, TransparentIndex, nullptr));
    PutLoop(loopCount);
}

void GifFile::Fail(const QString& reason)
{
    throw WriteError(QStringLiteral("cannot write %1: %2").arg(path_, reason).toStdString());
}

void GifFile::Check(int gifResult)
{
    if (gifResult == GIF_ERROR)
        Fail(file_.Failed() ? file_.Reason() : QString::fromLatin1(GifErrorString(gif_->Error)));
}

void GifFile::PutLoop(int loopCount)
{
    // The NETSCAPE2.0 value counts repeats after the first play: browsers and
    // Qt's reader (whose loopCount() reports that value) play it value + 1
    // times, and 0 means forever. Playing once is a GIF without the block.
    if (loopCount == 1)
        return;
    const int repeats = loopCount == 0 ? 0 : loopCount - 1;
    const GifByteType loop[3] = {1, GifByteType(repeats & 0xFF), GifByteType(repeats >> 8)};
    Check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE));
    Check(EGifPutExtensionBlock(gif_.get(), 11, "NETSCAPE2.0"));
    Check(EGifPutExtensionBlock(gif_.get(), 3, loop));
    Check(EGifPutExtensionTrailer(gif_.get()));
}

void GifFile::Put(const GifFrame& frame, std::int64_t delayCs)
{
    // Delays beyond the 16 bits of one frame go to 1x1 transparent frames after it.
    PutImage(frame.rect, const_cast<std::uint8_t*>(frame.pixels.data()), frame.colors, frame.transparent,
             int(std::min<std::int64_t>(delayCs, MaxDelayCs)));
    for (delayCs -= MaxDelayCs; delayCs > 0; delayCs -= MaxDelayCs) {
        std::uint8_t nothing = TransparentIndex;
        PutImage(QRect(0, 0, 1, 1), &nothing, {}, true, int(std::min<std::int64_t>(delayCs, MaxDelayCs)));
    }
}

void GifFile::PutImage(const QRect& rect, std::uint8_t* pixels, const std::vector<QRgb>& colors, bool transparent,
                       int delayCs)
{
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    gcb.DelayTime = delayCs;
    gcb.TransparentColor = transparent ? TransparentIndex : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const auto length = int(EGifGCBToExtension(&gcb, extension));
    Check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, length, extension));
    // The smallest map (a power of two, at least 4: LZW's least code size is
    // 2 bits) that holds the transparent index and the frame's colours.
    int entries = 4;
    while (entries < int(colors.size()) + 1)
        entries *= 2;
    std::vector<GifColorType> map(std::size_t(entries), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colors.size(); ++i)
        map[i + 1] = GifColorType{GifByteType(qRed(colors[i])), GifByteType(qGreen(colors[i])),
                                  GifByteType(qBlue(colors[i]))};
    ColorMapObject* local = GifMakeMapObject(entries, map.data());
    if (!local)
        Fail(QStringLiteral("out of memory"));
    const int described = EGifPutImageDesc(gif_.get(), rect.left(), rect.top(), rect.width(), rect.height(), false, local);
    GifFreeMapObject(local);
    Check(described);
    Check(EGifPutLine(gif_.get(), pixels, rect.width() * rect.height()));
}

void GifFile::Close()
{
    int error = 0;
    const int closed = EGifCloseFile(gif_.release(), &error);
    if (closed == GIF_ERROR)
        Fail(QString::fromLatin1(GifErrorString(error)));
    if (!file_.Commit())
        Fail(file_.Reason());
}

} // namespace lumorra

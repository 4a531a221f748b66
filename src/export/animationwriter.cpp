/*
 * Lets a writer without use for change hints encode the whole frame.
 */
#include "export/animationwriter.h"

namespace lumorra {

AnimationWriter::~AnimationWriter() = default;

void AnimationWriter::AddChangedFrame(const QImage& frame, int durationMs, const RowSpans&)
{
    AddFrame(frame, durationMs);
}

} // namespace lumorra

#include "export/ffmpegstate.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

namespace lumorra {

FfmpegState::~FfmpegState()
{
    // Without a trailer, avformat_free_context also releases the muxer's state.
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    if (io) {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
}

} // namespace lumorra

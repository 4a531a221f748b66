#pragma once
// FFmpeg's state for one video file, released in one place, also when the
// writer's constructor throws. Internal to src/export.

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;

namespace lumorra {

struct FfmpegState {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;   // owned by format
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    FfmpegState() = default;
    FfmpegState(const FfmpegState&) = delete;
    FfmpegState& operator=(const FfmpegState&) = delete;
    ~FfmpegState();
};

} // namespace lumorra

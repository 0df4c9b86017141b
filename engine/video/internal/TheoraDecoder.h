#pragma once
// Inside engine/video: a Theora stream read from an Ogg file, packet by packet, with the file read in
// small pieces so that preparing never holds a frame up for long.
#include <cstdint>
#include <cstdio>
#include <string>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "engine/render/YuvFrame.h"

namespace engine::video_internal {

class TheoraDecoder {
public:
    enum class Progress { Working, Ready, Failed };
    enum class FrameResult { Decoded, Repeated, End, Failed };

    TheoraDecoder();
    ~TheoraDecoder();
    TheoraDecoder(const TheoraDecoder&) = delete;
    TheoraDecoder& operator=(const TheoraDecoder&) = delete;

    // Starts over with a file; nothing is read yet.
    void Open(std::string path);
    // One piece of preparation (at most about byteBudget bytes read): the headers, then the clip's length
    // from its last pages, then the first frame. Ready once frame 0 is decoded.
    Progress Prepare(size_t byteBudget);
    // The next frame of the stream: a new picture, the same picture again (an empty packet), the end of
    // the clip, or an error (damaged or missing data).
    FrameResult DecodeNext();

    const std::string& error() const { return error_; }
    bool ready() const { return phase_ == Phase::Ready; }
    // The frame the picture belongs to (0 after preparing), and how many there are.
    int64_t frameIndex() const { return frameIndex_; }
    int64_t frameCount() const { return frameCount_; }
    double frameRate() const;
    const th_info& info() const { return info_; }
    // The last decoded picture (valid until the next DecodeNext).
    YuvPlane plane(int i) const;
    // Counts bytes read from the file (tests, benchmarks).
    size_t bytesRead() const { return bytesRead_; }

private:
    enum class Phase { Closed, Headers, Length, FirstFrame, Ready, Failed };
    Progress Fail(std::string message);
    bool ReadChunk(size_t bytes);  // false at the end of the file
    Progress ReadHeaders(size_t byteBudget);
    Progress ReadLength();
    FrameResult DecodePacket(ogg_packet& packet);
    // The next packet of the video stream; 1 a packet, 0 the end of the file, -1 an error (error_ set).
    int NextPacket(ogg_packet& packet);
    void Reset();

    std::string path_;
    FILE* file_ = nullptr;
    long fileSize_ = 0;
    Phase phase_ = Phase::Closed;
    std::string error_;
    ogg_sync_state sync_{};
    ogg_stream_state stream_{};
    bool streamInit_ = false;
    bool sawEos_ = false;
    int serial_ = 0;
    th_info info_{};
    th_comment comment_{};
    th_setup_info* setup_ = nullptr;
    th_dec_ctx* decoder_ = nullptr;
    ogg_packet firstData_{};  // the packet that ended the headers: frame 0
    bool haveFirstData_ = false;
    int headerPackets_ = 0;
    th_ycbcr_buffer image_{};
    int64_t frameIndex_ = -1;
    int64_t frameCount_ = 0;
    size_t bytesRead_ = 0;
};

}  // namespace engine::video_internal

/*
 * Decodes the Theora stream of an Ogg file frame by frame. Open only notes the path; repeated
 * Prepare calls then take phase_ from Headers through Length and FirstFrame to Ready, and from
 * there DecodeNext gives the following frames. Bytes go from file_ into sync_, which cuts them
 * into pages, then into stream_, which cuts packets, then into decoder_, whose picture image_
 * points at. Fail stores the message and holds the decoder in Phase::Failed until it is opened
 * again.
 */
#include "engine/video/internal/TheoraDecoder.h"

#include <cerrno>
#include <cstring>

namespace engine::video_internal {

namespace {
constexpr size_t kChunk = 16 * 1024;
// An Ogg page is at most 65,307 bytes: the last complete page starts within two of them of the end.
constexpr long kTailWindow = 2 * 65536;
}  // namespace

TheoraDecoder::TheoraDecoder() {
    ogg_sync_init(&sync_);
    th_info_init(&info_);
    th_comment_init(&comment_);
}

TheoraDecoder::~TheoraDecoder() {
    Reset();
    ogg_sync_clear(&sync_);
    th_info_clear(&info_);
    th_comment_clear(&comment_);
}

// Runs from the destructor and from Open, possibly on a half-prepared decoder, so each handle is
// freed only if it was made. image_ is zeroed because its planes point into the decoder freed
// here.
void TheoraDecoder::Reset() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (decoder_) th_decode_free(decoder_);
    decoder_ = nullptr;
    if (setup_) th_setup_free(setup_);
    setup_ = nullptr;
    if (streamInit_) ogg_stream_clear(&stream_);
    streamInit_ = false;
    // Drops bytes still buffered from the old file, which would otherwise be parsed ahead of the
    // new one.
    ogg_sync_reset(&sync_);
    th_info_clear(&info_);
    th_info_init(&info_);
    th_comment_clear(&comment_);
    th_comment_init(&comment_);
    sawEos_ = false;
    haveFirstData_ = false;
    headerPackets_ = 0;
    frameIndex_ = -1;
    frameCount_ = 0;
    bytesRead_ = 0;
    fileSize_ = 0;
    error_.clear();
    std::memset(image_, 0, sizeof(image_));
    phase_ = Phase::Closed;
}

void TheoraDecoder::Open(std::string path) {
    Reset();
    path_ = std::move(path);
    phase_ = Phase::Headers;
}

double TheoraDecoder::frameRate() const {
    if (info_.fps_denominator == 0) return 0.0;
    return static_cast<double>(info_.fps_numerator) / static_cast<double>(info_.fps_denominator);
}

YuvPlane TheoraDecoder::plane(int i) const {
    const th_img_plane& p = image_[i];
    return {p.data, p.width, p.height, p.stride};
}

// Returns Progress::Failed so that a preparation step can store the message and leave in one
// statement.
TheoraDecoder::Progress TheoraDecoder::Fail(std::string message) {
    error_ = std::move(message);
    phase_ = Phase::Failed;
    return Progress::Failed;
}

// False means that nothing was read: no file, the end of it or a read error. A short read still
// counts as success.
bool TheoraDecoder::ReadChunk(size_t bytes) {
    if (!file_) return false;
    char* buffer = ogg_sync_buffer(&sync_, static_cast<long>(bytes));
    size_t n = std::fread(buffer, 1, bytes, file_);
    ogg_sync_wrote(&sync_, static_cast<long>(n));
    bytesRead_ += n;
    return n > 0;
}

// Each call runs one phase, so the caller repeats it while it returns Working. Only the header
// phase keeps to byteBudget.
TheoraDecoder::Progress TheoraDecoder::Prepare(size_t byteBudget) {
    switch (phase_) {
        case Phase::Closed: return Fail("no clip to prepare");
        case Phase::Headers: return ReadHeaders(byteBudget);
        case Phase::Length: return ReadLength();
        case Phase::FirstFrame: {
            // ReadHeaders already took this packet out of stream_, so it is decoded here and not
            // through NextPacket. A repeated frame is refused because there is no earlier picture
            // to repeat.
            FrameResult r = DecodePacket(firstData_);
            haveFirstData_ = false;
            if (r == FrameResult::Failed) return Progress::Failed;
            if (r != FrameResult::Decoded) return Fail(path_ + " has a damaged first frame");
            phase_ = Phase::Ready;
            return Progress::Ready;
        }
        case Phase::Ready: return Progress::Ready;
        case Phase::Failed: return Progress::Failed;
    }
    return Progress::Failed;
}

TheoraDecoder::Progress TheoraDecoder::ReadHeaders(size_t byteBudget) {
    // Only the first call opens the file; later ones carry on with what sync_ and stream_ hold.
    if (!file_) {
        file_ = std::fopen(path_.c_str(), "rb");
        if (!file_) return Fail("cannot open " + path_ + ": " + std::strerror(errno));
        std::fseek(file_, 0, SEEK_END);
        fileSize_ = std::ftell(file_);
        std::fseek(file_, 0, SEEK_SET);
        char magic[4] = {};
        size_t n = std::fread(magic, 1, 4, file_);
        if (n < 4 || std::memcmp(magic, "OggS", 4) != 0) return Fail(path_ + " is not an Ogg file");
        // Back to the start, since the page parser needs the four magic bytes too.
        std::fseek(file_, 0, SEEK_SET);
    }
    size_t budgetLeft = byteBudget;
    for (;;) {
        ogg_page page;
        int got = ogg_sync_pageout(&sync_, &page);
        if (got < 0) return Fail(path_ + " has damaged data in its headers (a page fails its checksum)");
        if (got == 0) {
            if (budgetLeft == 0) return Progress::Working;
            // A budget of 40,000 bytes is read as 16,384, 16,384 and 7,232; the next time a page
            // is incomplete, the call returns Working.
            size_t want = budgetLeft < kChunk ? budgetLeft : kChunk;
            budgetLeft -= want;
            if (!ReadChunk(want)) {
                if (!streamInit_) return Fail(path_ + " has no Theora video stream");
                return Fail(path_ + " is truncated: it ends before the video's headers are complete");
            }
            continue;
        }
        if (!streamInit_) {
            // In Ogg the first pages of all streams come before any other page, so an ordinary
            // page here means no Theora stream was announced.
            if (!ogg_page_bos(&page)) return Fail(path_ + " has no Theora video stream");
            // A stream starts: Theora if its first packet is a Theora header.
            ogg_stream_init(&stream_, ogg_page_serialno(&page));
            ogg_stream_pagein(&stream_, &page);
            ogg_packet packet;
            if (ogg_stream_packetout(&stream_, &packet) == 1 &&
                th_decode_headerin(&info_, &comment_, &setup_, &packet) > 0) {
                streamInit_ = true;
                serial_ = ogg_page_serialno(&page);
                headerPackets_ = 1;
            } else {
                // Another codec's stream: the trial state is cleared so the next starting stream
                // is tested afresh.
                ogg_stream_clear(&stream_);
                th_info_clear(&info_);
                th_info_init(&info_);
            }
            continue;
        }
        if (ogg_page_serialno(&page) != serial_) continue;  // another stream (sound): not ours to play
        ogg_stream_pagein(&stream_, &page);
        if (ogg_page_eos(&page)) sawEos_ = true;
        ogg_packet packet;
        for (;;) {
            int p = ogg_stream_packetout(&stream_, &packet);
            if (p == 0) break;
            if (p < 0) return Fail(path_ + " has damaged data in its headers (a packet is missing)");
            int r = th_decode_headerin(&info_, &comment_, &setup_, &packet);
            if (r > 0) {
                ++headerPackets_;
                continue;
            }
            // Zero means the packet is video data, not a header. It is accepted only after the
            // three Theora headers.
            if (r == 0 && headerPackets_ >= 3) {
                // Copies the packet's description, not its bytes, which stay in stream_. Nothing
                // may be fed to or taken from stream_ until the FirstFrame phase has decoded it.
                // Later packets of the same page wait there for NextPacket.
                firstData_ = packet;
                haveFirstData_ = true;
                decoder_ = th_decode_alloc(&info_, setup_);
                if (!decoder_) return Fail(path_ + " has a damaged Theora header");
                th_setup_free(setup_);
                setup_ = nullptr;
                phase_ = Phase::Length;
                return Progress::Working;
            }
            return Fail(path_ + " has a damaged Theora header");
        }
    }
}

// Finds the frame count from the last granule position of the video, reading only the file's tail
// where possible. It uses a sync state of its own, so the pages buffered in sync_ stay as the
// header phase left them.
TheoraDecoder::Progress TheoraDecoder::ReadLength() {
    long resume = std::ftell(file_);
    long window = kTailWindow;
    for (;;) {
        // A file of 1,000,000 bytes is first read from 868,928; if no position is found, the
        // window doubles and reading starts at 737,856.
        long start = fileSize_ > window ? fileSize_ - window : 0;
        ogg_sync_state tail;
        ogg_sync_init(&tail);
        std::fseek(file_, start, SEEK_SET);
        long size = fileSize_ - start;
        char* buffer = ogg_sync_buffer(&tail, size);
        size_t n = std::fread(buffer, 1, static_cast<size_t>(size), file_);
        ogg_sync_wrote(&tail, static_cast<long>(n));
        bytesRead_ += n;
        ogg_int64_t lastGranule = -1;
        bool lastEos = false;
        long consumed = 0, partial = 0;
        ogg_page page;
        for (;;) {
            long r = ogg_sync_pageseek(&tail, &page);
            if (r > 0) {
                consumed += r;
                partial = 0;
                // A granule position of -1 marks a page on which no packet ends, so it cannot tell
                // the last frame. Its end-of-stream flag still counts, in the branch below.
                if (ogg_page_serialno(&page) == serial_ && ogg_page_granulepos(&page) >= 0) {
                    lastGranule = ogg_page_granulepos(&page);
                    lastEos = ogg_page_eos(&page) != 0;
                } else if (ogg_page_serialno(&page) == serial_) {
                    lastEos = lastEos || ogg_page_eos(&page);
                }
            } else if (r < 0) {
                // r is minus the number of bytes skipped, so this adds them. Skipping is normal at
                // first, as the window usually starts inside a page.
                consumed -= r;
                partial = 0;
            } else {
                partial = static_cast<long>(n) - consumed;  // bytes of a page that never ends
                break;
            }
        }
        ogg_sync_clear(&tail);
        if (partial > 0 && lastGranule >= 0)
            return Fail(path_ + " is truncated: it ends in the middle of a page");
        // Once start is 0 the whole file has been searched, so the widening ends.
        if (lastGranule < 0 && start > 0) {
            window *= 2;
            continue;
        }
        if (lastGranule < 0 || !lastEos)
            return Fail(path_ + " is truncated: the end of the video is missing");
        // The granule gives a frame index counted from 0: a last index of 299 means 300 frames.
        frameCount_ = th_granule_frame(decoder_, lastGranule) + 1;
        break;
    }
    // sync_ holds the bytes up to this position, so the next read must continue exactly from here.
    std::fseek(file_, resume, SEEK_SET);
    if (frameCount_ <= 0) return Fail(path_ + " has no frames");
    phase_ = Phase::FirstFrame;
    return Progress::Working;
}

TheoraDecoder::FrameResult TheoraDecoder::DecodePacket(ogg_packet& packet) {
    int64_t index = frameIndex_ + 1;
    ogg_int64_t granule = -1;
    int r = th_decode_packetin(decoder_, &packet, &granule);
    // A repeated frame takes up an index and its share of time, but image_ keeps the previous
    // picture.
    if (r == TH_DUPFRAME) {
        frameIndex_ = index;
        return FrameResult::Repeated;
    }
    if (r != 0) {
        Fail(path_ + " has a damaged packet at frame " + std::to_string(index));
        return FrameResult::Failed;
    }
    th_decode_ycbcr_out(decoder_, image_);
    frameIndex_ = index;
    return FrameResult::Decoded;
}

// Gives 1 with a packet, 0 at the end of the file and -1 after a failure. It uses up stream_
// first, then pages buffered in sync_, and reads the file only when both run dry.
int TheoraDecoder::NextPacket(ogg_packet& packet) {
    for (;;) {
        int p = ogg_stream_packetout(&stream_, &packet);
        if (p == 1) return 1;
        if (p < 0) {
            Fail(path_ + " has damaged data before frame " + std::to_string(frameIndex_ + 1) + " (a packet is missing)");
            return -1;
        }
        ogg_page page;
        int got;
        while ((got = ogg_sync_pageout(&sync_, &page)) == 0)
            if (!ReadChunk(kChunk)) return 0;
        if (got < 0) {
            Fail(path_ + " has damaged data before frame " + std::to_string(frameIndex_ + 1) +
                 " (a page fails its checksum)");
            return -1;
        }
        if (ogg_page_serialno(&page) != serial_) continue;
        ogg_stream_pagein(&stream_, &page);
        if (ogg_page_eos(&page)) sawEos_ = true;
    }
}

TheoraDecoder::FrameResult TheoraDecoder::DecodeNext() {
    if (phase_ == Phase::Failed) return FrameResult::Failed;
    if (phase_ != Phase::Ready) return FrameResult::Failed;
    // With 300 frames, the call after frame 299 ends here without touching the file.
    if (frameIndex_ + 1 >= frameCount_) return FrameResult::End;
    ogg_packet packet;
    int p = NextPacket(packet);
    if (p < 0) return FrameResult::Failed;
    if (p == 0) {
        // Running out of data is a normal end only if the stream's last page was seen; otherwise
        // the file was cut short.
        if (sawEos_) return FrameResult::End;
        Fail(path_ + " is truncated: it ends after frame " + std::to_string(frameIndex_));
        return FrameResult::Failed;
    }
    return DecodePacket(packet);
}

}  // namespace engine::video_internal

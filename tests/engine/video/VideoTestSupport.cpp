/*
 * Gives the video tests a shared headless host, raw file access, and a way to take an Ogg clip
 * apart and put it together again. ReadPackets turns a file into plain byte vectors, a test edits
 * them, and WriteClip wraps them in new pages with correct checksums and granule positions, so
 * only the intended damage remains. ReferenceRgb works out on the CPU the colour a decoded picture
 * should have at one pixel. EnsureContext has to run before a test uses the host; the host then
 * lives until the whole test program finishes.
 */
#include "tests/engine/video/VideoTestSupport.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "engine/core/Application.h"
#include "engine/host/Host.h"
#include "engine/storage/AssetRoot.h"

namespace video_test {

namespace {
// A function-local static is built on first use, so it does not depend on the order in which
// source files initialise their globals.
std::unique_ptr<engine::HeadlessHost>& HostSlot() {
    static std::unique_ptr<engine::HeadlessHost> host;
    return host;
}
struct ContextEnvironment : ::testing::Environment {
    // Frees the host after the last test but before static destruction, while other globals still
    // exist.
    void TearDown() override { HostSlot().reset(); }
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// object, so it is not deleted here.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new ContextEnvironment);
}  // namespace

void EnsureContext() {
    if (!HostSlot()) HostSlot() = std::make_unique<engine::HeadlessHost>(1.0 / 60.0, 320, 240);
    // Set on each call, not only when the host is created, so a size changed by one test does not
    // carry over to the next.
    engine::Screen::SetSize(320, 240);
}

std::string SplashClipPath() { return engine::AssetRoot::Path("video/logo.ogv"); }

// Gives an empty vector if the file can't be opened.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::vector<uint8_t>> ReadPackets(const std::string& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into one buffer, so the page loop below never has to stop and ask for
    // more data.
    char* buf = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buf);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state stream;
    bool init = false;
    std::vector<std::vector<uint8_t>> packets;
    ogg_page page;
    // pageout returns 0 when no full page is left and -1 when it had to skip bytes, so reading
    // ends at the first damaged spot.
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!init) {
            // The first page's serial number picks the stream. Pages with another serial are
            // refused by pagein, so only that stream's packets are returned.
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            init = true;
        }
        ogg_stream_pagein(&stream, &page);
        // Its data points into the stream's own buffer, which later calls reuse, so the bytes are
        // copied out.
        ogg_packet p;
        while (ogg_stream_packetout(&stream, &p) == 1) packets.emplace_back(p.packet, p.packet + p.bytes);
    }
    // Without any page the stream was never initialised and must not be cleared.
    if (init) ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return packets;
}

void WriteClip(const std::string& path, const std::vector<std::vector<uint8_t>>& packets) {
    if (packets.size() < 3) throw std::runtime_error("a clip needs its three headers");
    // The keyframe granule shift, from the identification header.
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_info_init(&info);
    th_comment_init(&comment);
    for (int i = 0; i < 3; ++i) {
        ogg_packet p{};
        p.packet = const_cast<unsigned char*>(packets[static_cast<size_t>(i)].data());
        p.bytes = static_cast<long>(packets[static_cast<size_t>(i)].size());
        // Theora accepts the identification header only in a packet marked as the beginning of the
        // stream.
        p.b_o_s = i == 0;
        th_decode_headerin(&info, &comment, &setup, &p);
    }
    // Read before th_info_clear, which wipes the structure.
    const int shift = info.keyframe_granule_shift;
    th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto emit = [&](const ogg_page& pg) {
        out.write(reinterpret_cast<const char*>(pg.header), pg.header_len);
        out.write(reinterpret_cast<const char*>(pg.body), pg.body_len);
    };
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x5eed);
    ogg_int64_t lastKey = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
        ogg_packet p{};
        p.packet = const_cast<unsigned char*>(packets[i].data());
        p.bytes = static_cast<long>(packets[i].size());
        p.b_o_s = i == 0;
        p.e_o_s = i + 1 == packets.size();
        p.packetno = static_cast<ogg_int64_t>(i);
        if (i < 3) {
            p.granulepos = 0;
        } else {
            ogg_int64_t frameNumber = static_cast<ogg_int64_t>(i - 3) + 1;  // counted from 1 in this stream version
            // An empty packet has no first byte to test and repeats a picture, so it is never a
            // key frame.
            bool key = !packets[i].empty() && (packets[i][0] & 0x40) == 0;
            if (key) lastKey = frameNumber;
            // The upper bits hold the last key frame's number and the lower ones the frames since
            // then. With a shift of 6, a key frame at 1 and this frame at 21, it is (1 << 6) + 20
            // = 84.
            p.granulepos = (lastKey << shift) + (frameNumber - lastKey);
        }
        ogg_stream_packetin(&stream, &p);
        ogg_page pg;
        // The identification header must have the first page to itself, and frame data must start
        // on a new page after the setup header. Flush forces those page ends; elsewhere pageout
        // waits until a page is full.
        if (i == 0 || i == 2) {
            while (ogg_stream_flush(&stream, &pg)) emit(pg);
        } else {
            while (ogg_stream_pageout(&stream, &pg)) emit(pg);
        }
    }
    ogg_page pg;
    while (ogg_stream_flush(&stream, &pg)) emit(pg);
    ogg_stream_clear(&stream);
}

engine::Color32 ReferenceRgb(const engine::YuvPlane planes[3], int x, int y) {
    const engine::YuvPlane& luma = planes[0];
    auto at = [](const engine::YuvPlane& p, int px, int py) {
        // Positions outside the plane take the nearest edge texel.
        px = std::clamp(px, 0, p.width - 1);
        py = std::clamp(py, 0, p.height - 1);
        return static_cast<double>(p.data[static_cast<ptrdiff_t>(py) * p.stride + px]);
    };
    auto bilinear = [&](const engine::YuvPlane& p) {
        // The pixel centre in the plane's texels.
        double fx = (x + 0.5) * p.width / luma.width - 0.5, fy = (y + 0.5) * p.height / luma.height - 0.5;
        // floor, not a cast, because fx can be negative. With chroma at half width, x = 0 gives fx
        // = -0.25, so x0 = -1 and ax = 0.75, and the clamp in at turns -1 into 0. x = 17 gives
        // 8.25: texels 8 and 9, weighted 0.75 and 0.25.
        int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        double ax = fx - x0, ay = fy - y0;
        return (at(p, x0, y0) * (1 - ax) + at(p, x0 + 1, y0) * ax) * (1 - ay) +
               (at(p, x0, y0 + 1) * (1 - ax) + at(p, x0 + 1, y0 + 1) * ax) * ay;
    };
    // BT.601 video range: luma 16 becomes 0 and 235 becomes 255. Chroma is centred on 128, so a
    // grey pixel has U = V = 0.
    double Y = 1.164383 * (at(luma, x, y) - 16.0), U = bilinear(planes[1]) - 128.0, V = bilinear(planes[2]) - 128.0;
    // Clamped before the conversion, as strong colours can leave 0 to 255 and would wrap in a
    // byte.
    auto c = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return {c(Y + 1.596027 * V), c(Y - 0.391762 * U - 0.812968 * V), c(Y + 2.017232 * U), 255};
}

}  // namespace video_test

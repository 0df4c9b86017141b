#pragma once
// Video tests: one offscreen GL context for the test program, the splash clip's path, damaged copies of
// it written with libogg (every page checksum valid unless a test breaks one on purpose), and the
// reference conversion of a decoded picture to RGB, done on the CPU the way the GPU shader samples.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/render/YuvFrame.h"

namespace video_test {

void EnsureContext();
std::string SplashClipPath();

// The video stream's packets in order: three headers, then one packet per frame.
std::vector<std::vector<uint8_t>> ReadPackets(const std::string& path);
// Writes packets as a one-stream Ogg file with the granule positions a Theora stream needs (keyframes
// found from the packets themselves).
void WriteClip(const std::string& path, const std::vector<std::vector<uint8_t>>& packets);
std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The colour the YUV shader should give at pixel (x, y) of a picture of the frame's size, counted from the
// top-left corner, with chroma sampled bilinearly at the pixel's centre as the GPU does.
engine::Color32 ReferenceRgb(const engine::YuvPlane planes[3], int x, int y);

}  // namespace video_test

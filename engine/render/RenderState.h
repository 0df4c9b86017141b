#pragma once
// Fixed-function state that shaders, materials and draws carry: blending, stencil, colour writes and a
// clip rectangle. Plain values, compared cheaply when batching.
#include <cstdint>

namespace engine {

enum class BlendFactor : uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};
enum class BlendOp : uint8_t { Add, Subtract, ReverseSubtract, Min, Max };

struct BlendState {
    bool enabled = true;
    BlendFactor srcColor = BlendFactor::SrcAlpha, dstColor = BlendFactor::OneMinusSrcAlpha;
    BlendFactor srcAlpha = BlendFactor::One, dstAlpha = BlendFactor::OneMinusSrcAlpha;
    BlendOp colorOp = BlendOp::Add, alphaOp = BlendOp::Add;
    bool operator==(const BlendState&) const = default;

    // Straight alpha over whatever is there (alpha composes as "over" too).
    static constexpr BlendState Alpha() { return {}; }
    // The shader outputs colour already multiplied by alpha.
    static constexpr BlendState Premultiplied() {
        return {true, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
    }
    static constexpr BlendState Additive() {
        return {true, BlendFactor::SrcAlpha, BlendFactor::One, BlendFactor::One, BlendFactor::One};
    }
    static constexpr BlendState Opaque() { return {false}; }
};

enum class CompareFunction : uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
enum class StencilOp : uint8_t { Keep, Zero, Replace, IncrementSaturate, DecrementSaturate, Invert, IncrementWrap, DecrementWrap };

// The stencil test of a draw: passes where (reference & readMask) <compare> (stored & readMask).
struct StencilState {
    bool enabled = false;
    CompareFunction compare = CompareFunction::Always;
    uint8_t reference = 0, readMask = 0xFF, writeMask = 0xFF;
    StencilOp pass = StencilOp::Keep, fail = StencilOp::Keep, depthFail = StencilOp::Keep;
    bool operator==(const StencilState&) const = default;

    // Adds one where the shape covers (a mask being drawn).
    static constexpr StencilState Increment() {
        return {true, CompareFunction::Always, 0, 0xFF, 0xFF, StencilOp::IncrementSaturate};
    }
    // Draws only where at least one mask covers.
    static constexpr StencilState Inside() { return {true, CompareFunction::LessEqual, 1, 0xFF, 0}; }
    // Draws only where no mask covers.
    static constexpr StencilState Outside() { return {true, CompareFunction::Equal, 0, 0xFF, 0}; }
};

// Which colour channels a draw writes.
enum ColorWriteMask : uint8_t { ColorWriteNone = 0, ColorWriteR = 1, ColorWriteG = 2, ColorWriteB = 4, ColorWriteA = 8, ColorWriteAll = 15 };

// A scissor rectangle in the pixels of the render target (origin bottom-left).
struct ClipRect {
    bool enabled = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

}  // namespace engine

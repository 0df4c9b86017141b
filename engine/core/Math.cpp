/*
 * Turns angles, axes and poses into quaternions and 4x4 matrices, and applies them to points and
 * directions. Euler combines three AngleAxis turns, eulerAngles undoes that same order, and TRS
 * writes a quaternion out as matrix columns. Products act on column vectors, so the right-hand
 * factor takes effect first for quaternions and matrices alike. The rotation formulas expect unit
 * quaternions; eulerAngles normalizes its own first.
 */
#include "engine/core/Math.h"

namespace engine {

// Repeat brings the difference into one positive turn, then anything over 180 goes the other way
// round. From 350 to 10, -340 becomes 20; from 10 to 350, 340 becomes -20.
float Mathf::DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    // A quaternion acts on a vector from both sides, so it stores half the angle: 90 degrees about
    // z gives (0, 0, 0.7071, 0.7071).
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(xDeg, Vector3::right());
    Quaternion qy = AngleAxis(yDeg, Vector3::up());
    Quaternion qz = AngleAxis(zDeg, Vector3::forward());
    return qy * qx * qz;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products, which holds only at unit length. For 90
// degrees about z and v = (1, 0, 0), v + t * w is (1, 1, 0) and the last term (-1, 0, 0), giving
// (0, 1, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-9f) return identity();
    return {x / m, y / m, z / m, w / m};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value; the cap at 1 keeps rounding from
    // pushing acos out of its domain, where it returns NaN.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Noise just below zero would otherwise read as 359.9999, and adding 360 to a tiny negative
    // can round to 360 itself.
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of q = qy * qx * qz, read from the rotation matrix.
    Quaternion q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.26 degrees of x = 90 or -90, y and z turn about the same axis and cannot be
    // told apart. The whole turn goes to y: Euler(90, 30, 10) reads back as roughly (90, 20, 0).
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::asin(sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    } else {
        // asin covers only -90 to 90, so other x angles come back as an equivalent triple: (120,
        // 0, 0) reads as (60, 180, 180).
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

// Each rotation column is multiplied by one scale factor, so scale acts first, along the object's
// own axes, then rotation, then translation.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 o;
    float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
    float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
    float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
    o.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    o.at(1, 0) = (2 * (xy + wz)) * s.x;
    o.at(2, 0) = (2 * (xz - wy)) * s.x;
    o.at(0, 1) = (2 * (xy - wz)) * s.y;
    o.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    o.at(2, 1) = (2 * (yz + wx)) * s.y;
    o.at(0, 2) = (2 * (xz + wy)) * s.z;
    o.at(1, 2) = (2 * (yz - wx)) * s.z;
    o.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    o.at(0, 3) = t.x;
    o.at(1, 3) = t.y;
    o.at(2, 3) = t.z;
    o.at(3, 0) = o.at(3, 1) = o.at(3, 2) = 0;
    o.at(3, 3) = 1;
    return o;
}

// Maps the box to -1..1 on each axis, looking down -z: z = -n lands on -1 and z = -f on 1.
// Opposite planes must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 o;
    o.at(0, 0) = 2.0f / (r - l);
    o.at(1, 1) = 2.0f / (t - b);
    o.at(2, 2) = -2.0f / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    Matrix4x4 o;
    float c = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    o.at(0, 0) = c / aspect;
    o.at(1, 1) = c;
    o.at(2, 2) = -(f + n) / (f - n);
    o.at(2, 3) = -2.0f * f * n / (f - n);
    // Makes w equal to -z, so the later divide by w shrinks distant points. At z = -n the depth
    // comes to -n / n = -1.
    o.at(3, 2) = -1.0f;
    // The matrix starts as identity, so this 1 has to be cleared or w would be 1 - z.
    o.at(3, 3) = 0.0f;
    return o;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 o;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(r, k) * b.at(k, c);
            o.at(r, c) = s;
        }
    return o;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1.0f};
    float w = r.w == 0.0f ? 1.0f : r.w;
    return {r.x / w, r.y / w, r.z / w};
}

// Ignores the bottom row, so it matches MultiplyPoint only when that row is 0, 0, 0, 1, as TRS
// leaves it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion of the general 4x4 inverse.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 o;
    // A nearly singular matrix yields the identity, which a caller cannot tell from a real result.
    if (std::fabs(det) < 1e-20f) return o;
    float id = 1.0f / det;
    for (int i = 0; i < 16; ++i) o.m[i] = inv[i] * id;
    return o;
}

// Clamping first keeps the cast within 0..255; lround takes these halves upward, so 0.5 gives
// 127.5 and then 128.
Color32::Color32(const Color& c)
    : r(static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.r) * 255.0f))),
      g(static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.g) * 255.0f))),
      b(static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.b) * 255.0f))),
      a(static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.a) * 255.0f))) {}

void Bounds::Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine

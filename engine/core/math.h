/*
 * Provides plain value types with small inline operators, while the longer quaternion functions
 * and SmoothDamp are only declared here. Callers give and receive angles in degrees; kDeg2Rad and
 * kRad2Deg convert at the edge of the trigonometry. The types hold no shared state, and SmoothDamp
 * keeps its velocity in a variable the caller must pass back at each step.
 */
#pragma once
// Small vector, rotation and colour types in world units (y up, z towards the viewer's back).
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Compares floats exactly, without a tolerance, so results reached by different arithmetic may
    // differ.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    // With z defaulting to 0, a 2D position can be written as Vec3{x, y}.
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    constexpr bool operator==(const Vec3&) const = default;
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr float Dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    float Length() const { return std::sqrt(Dot(*this)); }
    // A zero vector stays zero instead of dividing by its length.
    Vec3 Normalized() const { const float l = Length(); return l > 0 ? *this * (1.0f / l) : Vec3{}; }
    constexpr Vec2 XY() const { return {x, y}; }
};

// Unit quaternion. Euler angles follow the usual game-engine order: z, then x, then y (degrees).
struct Quat {
    // The defaults are the identity rotation, so Identity() can return {}.
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    Quat operator*(Quat o) const;
    Vec3 operator*(Vec3 v) const;
    Vec3 EulerAngles() const;
    // The conjugate, which equals the inverse only while the quaternion has unit length.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and -q differ here although they turn a vector alike.
    bool operator==(const Quat&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Takes channels on a 0 to 255 scale without clamping: 51 becomes 0.2, and 510 would become 2.
    static constexpr Color Rgb(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// t is not clamped: Lerp(2, 6, 0.25) is 3, and t = 1.5 runs past b to 8.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Critically damped smoothing toward a target (the standard smooth-damp step).
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace engine

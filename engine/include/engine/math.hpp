// Small value types shared by the whole engine: positions, sizes and colours.
// World units: the screen is 960 units high, origin at its centre, y up.
#pragma once

namespace engine {

struct vec2 {
    float x = 0, y = 0;
    friend bool operator==(const vec2&, const vec2&) = default;
};

struct vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const vec3&, const vec3&) = default;
    vec3 operator+(const vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    vec3 operator-(const vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
};

// Colour channels in 0..1; alpha is allowed outside that range (fades overshoot), drawing clamps.
struct color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const color&, const color&) = default;
};

}  // namespace engine

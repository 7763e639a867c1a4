// The typed argument of a remote call: a 32-bit signed integer, a 32-bit float, a boolean, a text string
// or a vector of three floats. The index of each alternative in NetValue is its ArgType.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tg::net {

struct NetVec3 {
    float x = 0.f, y = 0.f, z = 0.f;
    friend bool operator==(const NetVec3&, const NetVec3&) = default;
};

struct NetQuat {
    float x = 0.f, y = 0.f, z = 0.f, w = 1.f;
    friend bool operator==(const NetQuat&, const NetQuat&) = default;
};

enum class ArgType : uint8_t { Int32 = 0, Float32 = 1, Bool = 2, String = 3, Vec3 = 4 };

using NetValue = std::variant<int32_t, float, bool, std::string, NetVec3>;

inline ArgType TypeOf(const NetValue& v) {
    return static_cast<ArgType>(v.index());
}

// "int", "float", "bool", "string", "vec3": for log lines.
const char* ArgTypeName(ArgType t);

}  // namespace tg::net

/// @file GlProgram.h A linked vertex + fragment shader program with cached uniform locations.
#pragma once

#include "engine/core/MathTypes.h"

#include <string>
#include <unordered_map>

namespace eng {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; on failure error holds the driver's log and the program stays unusable.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const;
    unsigned id() const { return id_; }

    void Set(const char* name, float v);
    void Set(const char* name, int v);
    void Set(const char* name, const Vec2& v);
    void Set(const char* name, const Vec3& v);
    void Set(const char* name, const Vec4& v);
    void Set(const char* name, const Mat4& m);

private:
    int Location(const char* name);

    unsigned id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

} // namespace eng

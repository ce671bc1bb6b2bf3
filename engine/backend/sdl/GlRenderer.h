/// @file GlRenderer.h Draws the loaded scenes with OpenGL 3.3 core: meshes, sprites, lines, particles, UI.
#pragma once

#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Camera;
class Canvas;
class Engine;
class Material;
class Mesh;
class Object;

/// What the last frame cost, for benchmarks and tests.
struct RenderStats {
    int drawCalls = 0;  ///< GL draw calls
    int meshes = 0;     ///< mesh renderers drawn, summed over cameras
    int uiElements = 0; ///< images and texts drawn
};

/// One soft directional light, flat shading from screen-space derivatives (low-poly faces read as
/// faces whatever normals a mesh carries), blended sprites and particles after the opaque pass, then
/// every shown canvas in order.
class GlRenderer {
public:
    GlRenderer(std::filesystem::path assetDirectory, std::filesystem::path fontDirectory);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Compiles the shaders; needs a current GL context.
    bool Init(std::string& error);
    /// Draws one frame into the current framebuffer of this size.
    void Draw(Engine& engine, IVec2 viewport);

    Vec3 lightDirection{0.45f, -1.0f, 0.2f};         ///< the way the light travels, world space
    float ambient = 0.45f;                           ///< light on faces turned away
    Vec4 backgroundColor{0.05f, 0.05f, 0.08f, 1.0f}; ///< when no camera clears

    const RenderStats& stats() const { return stats_; }
    TextureCache& textures() { return textures_; }
    TextCache& texts() { return texts_; }

private:
    struct GpuMesh {
        std::weak_ptr<Mesh> source;
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ibo = 0;
        int indexCount = 0;
        std::size_t vertexCount = 0;
        Vec3 center{0.0f};   ///< of the local bounds
        float radius = 0.0f; ///< of the sphere around the local bounds
    };
    struct MeshItem {
        Mat4 model;
        const std::shared_ptr<Mesh>* mesh;
        const Material* material;
        std::uint32_t layerBit;
        float depth; ///< distance to the camera, for sorting blended surfaces
        float reach; ///< distance to the far side of the bounding sphere, for sorting opaque ones
    };
    struct BlendVertex {
        Vec3 position;
        Vec2 uv;
        Vec4 color;
    };
    struct UiVertex {
        Vec2 position;
        Vec2 uv;
        Vec4 color;
    };
    struct Sprite3D {
        unsigned texture;
        int order;
        float depth;
        std::uint32_t layerBit;
        BlendVertex quad[4];
    };

    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    void CollectScene(Engine& engine);
    void DrawCamera(const Camera& camera, IVec2 viewport, bool first);
    void DrawBlendedQuads(std::vector<Sprite3D>& quads, const Mat4& viewProj, std::uint32_t mask);
    void AddLineQuads(const std::vector<Vec3>& points, bool loop, float width, const Vec4& color,
                      std::uint32_t layerBit, const Vec3& eye, std::vector<Sprite3D>& out);
    void AddParticles(const Object& o, const class ParticleEffect& p, const Vec3& eye, const Vec3& camRight,
                      const Vec3& camUp, std::vector<Sprite3D>& out);
    unsigned MaterialTexture(const Material& m);

    void DrawUi(Engine& engine, IVec2 viewport);
    void DrawUiNode(Object& o, const RectTransform::Frame& parent, std::optional<Rect> clip,
                    const Canvas& canvas, bool isRoot);
    void UiQuad(unsigned texture, const Rect& r, const Vec4& color, Vec2 uv0 = Vec2(0.0f),
                Vec2 uv1 = Vec2(1.0f));
    void SetUiClip(const std::optional<Rect>& clip);
    void FlushUi();

    TextureCache textures_;
    TextCache texts_;
    GlProgram meshProgram_;
    GlProgram blendProgram_;
    GlProgram uiProgram_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    unsigned blendVao_ = 0;
    unsigned blendVbo_ = 0;
    unsigned uiVao_ = 0;
    unsigned uiVbo_ = 0;
    bool ready_ = false;

    // Per frame.
    std::vector<MeshItem> meshItems_;
    std::vector<Sprite3D> worldSprites_;
    std::vector<std::pair<const Object*, const class LineRenderer*>> lines_;
    std::vector<std::pair<const Object*, const class ParticleEffect*>> particles_;
    std::vector<UiVertex> uiBatch_;
    unsigned uiTexture_ = 0;
    std::optional<Rect> uiClip_;
    IVec2 viewport_{0};
    RenderStats stats_;
};

} // namespace eng

/*
 * Draws one frame of the scene and its UI with OpenGL. Draw gathers the active objects once into
 * per-frame lists, then renders those lists for each camera in depth order: opaque meshes, blended
 * meshes, then sprites, lines and particles as sorted quads. The UI follows as a walk over the
 * canvas trees that queues textured quads and flushes them whenever the texture or the clip
 * changes. Init must succeed on a current GL context before Draw does more than clear. The lists
 * hold raw pointers into the world, so they are valid only for the frame that collected them.
 */
#include "engine/backend/sdl/GlRenderer.h"

#include "engine/backend/sdl/GlApi.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace eng {

namespace {

// Passes the world position on, because the fragment stage derives the face normal and the
// direction to the eye from it. The attribute locations must match the 8-float vertex layout that
// Upload sets.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    gl_Position = uViewProj * world;
}
)";

// Face normals from the derivatives of the world position: every triangle shades flat. The sign is
// chosen to face the eye, so winding and mirrored scales cannot turn a face black.
const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform float uAmbient;
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uTextured != 0) {
        base *= texture(uTexture, vUv);
    }
    if (uLit != 0) {
        vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, uEye - vWorld) < 0.0) {
            n = -n;
        }
        float diffuse = max(dot(n, -uLightDir), 0.0);
        base.rgb *= uAmbient + (1.0 - uAmbient) * 1.1 * diffuse;
    }
    fragColor = base;
}
)";

// Quad corners arrive already in world space, so there is no model matrix and quads from different
// objects can share one draw call. Locations 0 to 2 match MakeVertexArray.
const char* kBlendVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Shared by the blend and UI programs, so both vertex shaders must output the same vUv and vColor.
const char* kTexturedFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
    if (fragColor.w <= 0.002) {
        discard;
    }
}
)";

// Maps pixels with the origin at the bottom left to clip space: on a screen 800 wide, x = 200
// gives 200 / 800 * 2 - 1 = -0.5. y grows upwards, as in glScissor, so rects need no flipping.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Turns a layer into its mask bit: layer 3 gives 8. A layer outside 0 to 31 gives 0, which matches
// no culling mask; the check also avoids an undefined shift by 32 or more.
std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
}

// A cheap stable hash for particle scatter: the same effect looks the same every frame.
float Hash01(std::uint32_t x) {
    // The shifts fold high bits into low ones and the odd multipliers spread low bits upwards, so
    // neighbouring inputs give unrelated results.
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // Keeps 24 bits because a float holds every 24-bit integer exactly; the result runs from 0 up
    // to but not including 1.
    return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

/// A vertex array over one buffer of vertices laid out as position, texture coordinate, colour.
template <class Vertex> void MakeVertexArray(GLuint& vao, GLuint& vbo) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // 3 for BlendVertex and 2 for UiVertex, so one template serves both.
    constexpr GLint positionSize = static_cast<GLint>(sizeof(Vertex::position) / sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
}

} // namespace

GlRenderer::GlRenderer(std::filesystem::path assetDirectory, std::filesystem::path fontDirectory)
    : textures_(std::move(assetDirectory)), texts_(std::move(fontDirectory)) {}

// Needs the GL context still current if anything was created. The zero checks keep this body from
// making GL calls when Init never got as far as the vertex arrays; meshes_ is then empty too,
// since Upload runs only from DrawCamera.
GlRenderer::~GlRenderer() {
    for (auto& [key, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    if (blendVao_ != 0) {
        glDeleteVertexArrays(1, &blendVao_);
        glDeleteBuffers(1, &blendVbo_);
    }
    if (uiVao_ != 0) {
        glDeleteVertexArrays(1, &uiVao_);
        glDeleteBuffers(1, &uiVbo_);
    }
}

// Stops at the first program that fails, leaving its log in error. ready_ is set last, so a
// renderer that was never fully set up only clears in Draw.
bool GlRenderer::Init(std::string& error) {
    if (!meshProgram_.Build(kMeshVertex, kMeshFragment, error) ||
        !blendProgram_.Build(kBlendVertex, kTexturedFragment, error) ||
        !uiProgram_.Build(kUiVertex, kTexturedFragment, error)) {
        return false;
    }
    MakeVertexArray<BlendVertex>(blendVao_, blendVbo_);
    MakeVertexArray<UiVertex>(uiVao_, uiVbo_);
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

// Returns the GL buffers for a mesh, creating them on first use. A cached entry is reused when the
// same mesh is alive and both counts match; contents are not compared. Otherwise the old buffers
// are freed and rebuilt. The returned reference survives the adding of other meshes and ends when
// this entry is erased.
GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // A freed mesh's address can come back for a new one; the weak pointer tells them apart.
        if (it->second.source.lock() == mesh && it->second.vertexCount == mesh->vertices.size() &&
            static_cast<std::size_t>(it->second.indexCount) == mesh->indices.size()) {
            return it->second;
        }
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        meshes_.erase(it);
    }
    GpuMesh g;
    // Held weakly, so the cache does not keep a mesh alive.
    g.source = mesh;
    g.vertexCount = mesh->vertices.size();
    g.indexCount = static_cast<int>(mesh->indices.size());
    const Bounds bounds = mesh->LocalBounds();
    g.center = bounds.center();
    g.radius = glm::length(bounds.extents());
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * 8);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        const Vec3 p = mesh->vertices[i];
        // Missing normals and texture coordinates get defaults so that every vertex keeps 8
        // floats, which the stride below depends on.
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : Vec3(0.0f, 1.0f, 0.0f);
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.0f);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while g.vao is bound. DrawCamera
    // then binds only the vertex array before its indexed draw.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return meshes_.emplace(mesh.get(), g).first->second;
}

// Returns 0 for a material without a texture, which drawItem turns into uTextured = 0.
unsigned GlRenderer::MaterialTexture(const Material& m) {
    if (m.texture.empty()) {
        return 0;
    }
    // A bare name is one of the generated sprites; anything with an extension is a file.
    const bool isFile = m.texture.find('.') != std::string::npos;
    // "leaf" becomes "sprites/leaf.png", while "props/crate.jpg" is used as written.
    return textures_.GetFile(isFile ? m.texture : "sprites/" + m.texture + ".png").id;
}

// Runs once per frame, before any camera, and stores what does not depend on the eye; DrawCamera
// works out the distances later.
void GlRenderer::CollectScene(Engine& engine) {
    meshItems_.clear();
    lines_.clear();
    particles_.clear();
    worldSprites_.clear();
    for (Object* o : engine.world().objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) {
            continue;
        }
        const std::uint32_t bit = LayerBit(o->layer);
        // The world matrix is computed at most once per object, and only when a mesh or sprite
        // needs it.
        bool modelReady = false;
        Mat4 model(1.0f);
        for (const auto& c : o->components()) {
            if (c->destroyed()) {
                continue;
            }
            if (const auto* mr = dynamic_cast<const MeshRenderer*>(c.get())) {
                if (!mr->enabled || !mr->mesh || mr->mesh->indices.empty()) {
                    continue;
                }
                if (!modelReady) {
                    model = o->transform().LocalToWorld();
                    modelReady = true;
                }
                // Static, because MeshItem keeps a pointer to it after this function returns.
                static const Material kDefault;
                const Material* mat = mr->sharedMaterial ? mr->sharedMaterial.get() : &kDefault;
                meshItems_.push_back(MeshItem{model, &mr->mesh, mat, bit, 0.0f, 0.0f});
            } else if (const auto* sr = dynamic_cast<const SpriteRenderer*>(c.get())) {
                if (!sr->enabled || sr->color.w <= 0.0f) {
                    continue;
                }
                if (!modelReady) {
                    model = o->transform().LocalToWorld();
                    modelReady = true;
                }
                Sprite3D q;
                q.texture = textures_.Get(sr->sprite.get()).id;
                q.order = sr->sortingOrder;
                q.depth = 0.0f;
                q.layerBit = bit;
                const Vec2 h = sr->size * 0.5f;
                const Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
                // v runs from 1 at the bottom to 0 at the top, because image rows are stored top
                // first.
                const Vec2 uvs[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
                for (int i = 0; i < 4; ++i) {
                    q.quad[i] = BlendVertex{Vec3(model * Vec4(corners[i], 0.0f, 1.0f)), uvs[i], sr->color};
                }
                worldSprites_.push_back(q);
            } else if (const auto* lr = dynamic_cast<const LineRenderer*>(c.get())) {
                if (lr->enabled && lr->points.size() >= 2) {
                    lines_.emplace_back(o, lr);
                }
            } else if (const auto* pe = dynamic_cast<const ParticleEffect*>(c.get())) {
                if (pe->isPlaying()) {
                    particles_.emplace_back(o, pe);
                }
            }
        }
    }
}

void GlRenderer::Draw(Engine& engine, IVec2 viewport) {
    stats_ = RenderStats{};
    viewport_ = viewport;
    glViewport(0, 0, viewport.x, viewport.y);
    // glClear obeys the scissor box and the depth mask, so settings left over from earlier drawing
    // would limit the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    std::vector<Camera*> cameras;
    // The list stays empty until Init has succeeded, so the branch below still clears the frame
    // before the early return.
    if (ready_) {
        cameras = engine.world().FindObjectsOfType<Camera>();
    }
    // The first camera clears to its own colour; a second full clear costs a pass of its own.
    if (cameras.empty()) {
        glClearColor(backgroundColor.x, backgroundColor.y, backgroundColor.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!ready_) {
        return;
    }
    CollectScene(engine);

    // Lower depth draws first and ends up underneath; cameras of equal depth keep the order in
    // which they were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    bool first = true;
    for (const Camera* cam : cameras) {
        DrawCamera(*cam, viewport, first);
        first = false;
    }
    DrawUi(engine, viewport);
    texts_.EndFrame();
}

void GlRenderer::DrawCamera(const Camera& camera, IVec2 viewport, bool first) {
    const Vec4 cc = camera.clearColor;
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (first) {
        glClearColor(cc.x, cc.y, cc.z, cc.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Later cameras keep the colours already drawn and reset only depth, so their scene lies
        // over the earlier one.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const Mat4 view = camera.ViewMatrix();
    const Mat4 viewProj = camera.ProjectionMatrix(Camera::Aspect(viewport)) * view;
    const Vec3 eye = camera.transform().position();
    const std::uint32_t mask = camera.cullingMask;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise triangles count as front faces, the reverse of GL's default; this decides which
    // side glCullFace drops.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    meshProgram_.Use();
    meshProgram_.Set("uViewProj", viewProj);
    // The shader's dot product needs a unit vector. lightDirection must not be zero, as
    // normalising it would give NaN.
    meshProgram_.Set("uLightDir", glm::normalize(lightDirection));
    meshProgram_.Set("uEye", eye);
    // With 0.45, a lit face turned away from the light keeps 0.45 of its colour, and one square to
    // it gets 0.45 + 0.55 * 1.1 = 1.055.
    meshProgram_.Set("uAmbient", ambient);
    meshProgram_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);

    std::vector<MeshItem*> blended;
    // Shared by the opaque and blended passes, which differ only in item order and in the blend
    // and depth-write state set around it.
    auto drawItem = [&](const MeshItem& item) {
        const Material& m = *item.material;
        // Must come before the vertex array is bound below, because building a mesh ends with
        // vertex array 0 bound.
        GpuMesh& g = Upload(*item.mesh);
        if (m.doubleSided) {
            glDisable(GL_CULL_FACE);
        }
        meshProgram_.Set("uModel", item.model);
        meshProgram_.Set("uColor", m.color);
        meshProgram_.Set("uLit", m.lit ? 1 : 0);
        const unsigned tex = MaterialTexture(m);
        meshProgram_.Set("uTextured", tex != 0 ? 1 : 0);
        if (tex != 0) {
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.meshes;
        if (m.doubleSided) {
            glEnable(GL_CULL_FACE);
        }
    };
    std::vector<MeshItem*> opaque;
    opaque.reserve(meshItems_.size());
    for (MeshItem& item : meshItems_) {
        if ((item.layerBit & mask) == 0) {
            continue;
        }
        if (item.material->transparent || item.material->color.w < 1.0f) {
            // Column 3 of the matrix is the object's world position, so blended meshes sort by
            // their origin, not their bounds. The value is rewritten for each camera.
            item.depth = glm::distance(eye, Vec3(item.model[3]));
            blended.push_back(&item);
            continue;
        }
        const GpuMesh& g = Upload(*item.mesh);
        // The longest of the three basis columns is the largest axis scale, so the sphere still
        // encloses the mesh under uneven scaling.
        const float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                      glm::length(Vec3(item.model[2]))});
        // A piece 10 away with radius 1 and scale 2 reaches 12. A ground 8 away with radius 20 and
        // scale 1 reaches 28, so it comes later although its centre is nearer.
        item.reach = glm::distance(eye, Vec3(item.model * Vec4(g.center, 1.0f))) + g.radius * scale;
        opaque.push_back(&item);
    }
    // Near, small pieces first and the wide ground last, so the depth test spares the software
    // rasteriser most of the shading hidden under the board.
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const MeshItem* a, const MeshItem* b) { return a->reach < b->reach; });
    for (const MeshItem* item : opaque) {
        drawItem(*item);
    }
    if (!blended.empty()) {
        // Farthest first, because alpha blending needs whatever lies behind to be in the
        // framebuffer already.
        std::stable_sort(blended.begin(), blended.end(),
                         [](const MeshItem* a, const MeshItem* b) { return a->depth > b->depth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth testing stays on, so opaque meshes still hide these, but without depth writes they
        // cannot hide one another.
        glDepthMask(GL_FALSE);
        for (const MeshItem* item : blended) {
            drawItem(*item);
        }
        glDepthMask(GL_TRUE);
    }

    // Sprites, lines and particles: blended, never writing depth, drawn from both sides.
    std::vector<Sprite3D> quads;
    quads.reserve(worldSprites_.size() + 64);
    for (const Sprite3D& s : worldSprites_) {
        if ((s.layerBit & mask) == 0) {
            continue;
        }
        // Works on a copy, as the next camera reuses worldSprites_ with other distances.
        Sprite3D q = s;
        q.depth = glm::distance(eye, (q.quad[0].position + q.quad[2].position) * 0.5f);
        quads.push_back(q);
    }
    for (const auto& [o, lr] : lines_) {
        AddLineQuads(lr->WorldPoints(), lr->loop, lr->width, lr->color, LayerBit(o->layer), eye, quads);
    }
    // Particle quads are built along these two axes, so they face this camera however it is
    // turned.
    const Vec3 camRight = glm::normalize(Vec3(camera.transform().right()));
    const Vec3 camUp = glm::normalize(Vec3(camera.transform().up()));
    for (const auto& [o, pe] : particles_) {
        AddParticles(*o, *pe, eye, camRight, camUp, quads);
    }
    if (!quads.empty()) {
        DrawBlendedQuads(quads, viewProj, mask);
    }
    glBindVertexArray(0);
}

// Turns each segment into a flat ribbon that faces the eye, so the quads have to be rebuilt for
// each camera.
void GlRenderer::AddLineQuads(const std::vector<Vec3>& points, bool loop, float width, const Vec4& color,
                              std::uint32_t layerBit, const Vec3& eye, std::vector<Sprite3D>& out) {
    const unsigned white = textures_.White().id;
    const std::size_t n = points.size();
    // A loop adds a segment from the last point back to the first: 3 points give 3 segments, or 2
    // when open. An open line needs at least one point, since n is unsigned and 0 - 1 would wrap
    // round.
    const std::size_t segments = loop ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec3 a = points[i];
        const Vec3 b = points[(i + 1) % n];
        const Vec3 dir = b - a;
        const Vec3 mid = (a + b) * 0.5f;
        // At right angles to both the segment and the line of sight, so the ribbon shows its full
        // width.
        Vec3 side = glm::cross(dir, eye - mid);
        const float len = glm::length(side);
        // Close to zero when both points coincide or the segment points straight at the eye. No
        // sideways direction exists then, and the division below would blow up.
        if (len < 1e-6f) {
            continue;
        }
        // Brings side to half the width: width 0.2 and len 4 give a factor of 0.025 and a side 0.1
        // long.
        side *= (width * 0.5f) / len;
        Sprite3D q;
        q.texture = white;
        q.order = 0;
        q.depth = glm::distance(eye, mid);
        q.layerBit = layerBit;
        q.quad[0] = BlendVertex{a - side, Vec2(0.0f), color};
        q.quad[1] = BlendVertex{b - side, Vec2(0.0f), color};
        q.quad[2] = BlendVertex{b + side, Vec2(0.0f), color};
        q.quad[3] = BlendVertex{a + side, Vec2(0.0f), color};
        out.push_back(q);
    }
}

// Keeps no state per particle: each position follows from the elapsed time, the index and the
// seed, so several cameras can draw the effect without advancing it.
void GlRenderer::AddParticles(const Object& o, const ParticleEffect& p, const Vec3& eye, const Vec3& camRight,
                              const Vec3& camUp, std::vector<Sprite3D>& out) {
    // Also keeps a zero lifetime out of the fmod and the division below.
    if (p.lifetime <= 0.0f || p.count <= 0) {
        return;
    }
    float t = p.elapsed();
    if (p.loop) {
        // Elapsed 5.5 with lifetime 2 gives 1.5; all particles of a looping effect restart
        // together.
        t = std::fmod(t, p.lifetime);
    } else if (t >= p.lifetime) {
        return;
    }
    const float k = t / p.lifetime;
    const Vec3 origin = o.transform().position();
    // The address makes effects differ from each other while each keeps its own scatter. The shift
    // drops low bits that alignment tends to leave equal.
    const auto seed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&p) >> 4) * 2654435761u;
    const unsigned white = textures_.White().id;
    const Vec4 color = glm::mix(p.startColor, p.endColor, k);
    // Shrinks towards half the starting size: size 0.4 gives 0.2 at k = 0, 0.15 at k = 0.5 and
    // nearly 0.1 at the end.
    const float half = p.size * 0.5f * (1.0f - 0.5f * k);
    for (int i = 0; i < p.count; ++i) {
        const auto base = seed + static_cast<std::uint32_t>(i) * 0x9E3779B9u;
        const float az = Hash01(base) * 6.2831853f;
        const float up = 0.35f + 0.65f * Hash01(base ^ 0xA5A5A5A5u);
        const float speed = p.speed * (0.55f + 0.45f * Hash01(base ^ 0x5A5A5A5Au));
        // Completes a unit vector, so speed alone sets the length: up = 0.6 gives flat = 0.8. up
        // is at least 0.35, so the directions all lean upwards.
        const float flat = std::sqrt(std::max(0.0f, 1.0f - up * up));
        const Vec3 v = Vec3(std::cos(az) * flat, up, std::sin(az) * flat) * speed;
        // Motion under gravity in closed form: gravity 10 at t = 0.5 lowers the particle by 1.25.
        const Vec3 pos = origin + v * t + Vec3(0.0f, -0.5f * p.gravity * t * t, 0.0f);
        Sprite3D q;
        q.texture = white;
        // Draws particles after lines and after sprites of order 0, whatever their distance.
        q.order = 1;
        q.depth = glm::distance(eye, pos);
        q.layerBit = LayerBit(o.layer);
        const Vec3 r = camRight * half;
        const Vec3 u = camUp * half;
        q.quad[0] = BlendVertex{pos - r - u, Vec2(0.0f), color};
        q.quad[1] = BlendVertex{pos + r - u, Vec2(0.0f), color};
        q.quad[2] = BlendVertex{pos + r + u, Vec2(0.0f), color};
        q.quad[3] = BlendVertex{pos - r + u, Vec2(0.0f), color};
        out.push_back(q);
    }
}

// quads must not be empty, since the first texture is read from front(); DrawCamera checks this.
// The vector is sorted in place.
void GlRenderer::DrawBlendedQuads(std::vector<Sprite3D>& quads, const Mat4& viewProj, std::uint32_t mask) {
    (void)mask;
    // Order wins over distance: an order 0 quad 2 away is drawn before an order 1 quad 9 away.
    // Within one order the farthest comes first.
    std::stable_sort(quads.begin(), quads.end(), [](const Sprite3D& a, const Sprite3D& b) {
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    blendProgram_.Use();
    blendProgram_.Set("uViewProj", viewProj);
    blendProgram_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(blendVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blendVbo_);
    std::vector<BlendVertex> batch;
    batch.reserve(quads.size() * 6);
    // Draws the queued quads with one texture and empties the queue. Each upload replaces the
    // whole buffer, so each draw starts at vertex 0.
    auto flush = [&](unsigned texture) {
        if (batch.empty()) {
            return;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(BlendVertex)),
                     batch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        ++stats_.drawCalls;
        batch.clear();
    };
    unsigned current = quads.front().texture;
    // Only neighbours with the same texture share a draw call: textures A, A, B, A make three.
    // Grouping all of A would break the blending order.
    for (const Sprite3D& q : quads) {
        if (q.texture != current) {
            flush(current);
            current = q.texture;
        }
        batch.insert(batch.end(), {q.quad[0], q.quad[1], q.quad[2], q.quad[0], q.quad[2], q.quad[3]});
    }
    flush(current);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// --- UI ------------------------------------------------------------------------------------------

void GlRenderer::DrawUi(Engine& engine, IVec2 viewport) {
    if (!engine.HasService<UiSystem>()) {
        return;
    }
    // Without depth testing, draw order alone decides what covers what, and the UI lands on top of
    // every camera.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    uiProgram_.Use();
    uiProgram_.Set("uScreen", Vec2(viewport));
    uiProgram_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    // FlushUi binds neither program, vertex array nor buffer, so these must stay bound until the
    // last flush.
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The recorded clip has to agree with the GL scissor state, because SetUiClip skips its GL
    // calls when the clip has not changed.
    uiClip_.reset();
    uiTexture_ = 0;
    glDisable(GL_SCISSOR_TEST);
    for (Canvas* canvas : UiSystem::Get().Canvases()) {
        DrawUiNode(canvas->object(), RectTransform::RootFrame(canvas), std::nullopt, *canvas, true);
    }
    // The last batch is still queued here, and it must be drawn before its scissor box is switched
    // off.
    FlushUi();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

// Draws a node, then its children on top, depth first. clip is passed by value, so a scroll view
// narrows it for its own subtree without affecting siblings.
void GlRenderer::DrawUiNode(Object& o, const RectTransform::Frame& parent, std::optional<Rect> clip,
                            const Canvas& canvas, bool isRoot) {
    if (!o.activeSelf() || o.destroyed()) {
        return;
    }
    if (!isRoot && o.GetComponent<Canvas>() != nullptr) {
        return; // a nested canvas draws as a root of its own
    }
    const float scale = canvas.ScaleFactor();
    RectTransform::Frame frame = parent;
    // The root's frame comes ready from RootFrame; a child without a RectTransform keeps its
    // parent's frame.
    if (!isRoot) {
        if (const RectTransform* rt = o.GetComponent<RectTransform>()) {
            frame = rt->FrameIn(parent);
        }
    }
    const Rect screen = frame.rect.Scaled(scale);
    const float alpha = OpacityGroup::EffectiveAlpha(o);
    // A node that is transparent or has no area draws nothing itself, but its children are still
    // visited.
    if (alpha > 0.0f && screen.size.x > 0.0f && screen.size.y > 0.0f) {
        SetUiClip(clip);
        const Outline* outline = o.GetComponent<Outline>();
        const Button* button = o.GetComponent<Button>();
        const Vec4 tint = button != nullptr ? button->Tint() : Vec4(1.0f);
        for (const Image* img : o.GetComponents<Image>()) {
            Vec4 color = img->color * tint;
            color.w *= alpha;
            if (color.w <= 0.0f) {
                continue;
            }
            const unsigned tex = textures_.Get(img->sprite.get()).id;
            if (outline != nullptr) {
                Vec4 oc = outline->effectColor;
                oc.w *= alpha;
                const Vec2 d = outline->effectDistance * scale;
                // Four copies shifted diagonally go in first, so the image covers their middle and
                // the rims show as an outline.
                for (const Vec2 s : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)}) {
                    UiQuad(tex, Rect{screen.min + s, screen.size}, oc);
                }
            }
            UiQuad(tex, screen, color);
            ++stats_.uiElements;
        }
        for (const Text* text : o.GetComponents<Text>()) {
            Vec4 color = text->color;
            color.w *= alpha;
            // The final size in pixels, so the text texture can be drawn unscaled: font size 18,
            // frame scale 1 and canvas scale 1.5 give 27.
            const int px = static_cast<int>(std::lround(text->fontSize * frame.scale.y * scale));
            if (color.w <= 0.0f || text->text.empty() || px <= 0) {
                continue;
            }
            // The alignment value counts row by row with three columns each: 5 gives col 2 and row
            // 1, right and middle. The enum must keep this order, and TextLineAlign the order of
            // the columns.
            const int a = static_cast<int>(text->alignment);
            const int col = a % 3; // left, centre, right
            const int row = a / 3; // top, middle, bottom
            const IVec2 box(static_cast<int>(screen.size.x), static_cast<int>(screen.size.y));
            const GlTexture& t = texts_.Get(text->text, px, text->bold, box, static_cast<TextLineAlign>(col));
            // FlushUi replaces texture 0 with White(), which would draw a plain box in place of
            // the text.
            if (t.id == 0) {
                continue;
            }
            const Vec2 size(t.size);
            float x = col == 0   ? screen.min.x
                      : col == 1 ? screen.center().x - size.x * 0.5f
                                 : screen.max().x - size.x;
            // y grows upwards and the rect starts at its bottom edge, so top-aligned text 20 high
            // under an edge at 600 starts at 580.
            float y = row == 0   ? screen.max().y - size.y
                      : row == 1 ? screen.center().y - size.y * 0.5f
                                 : screen.min.y;
            // Whole pixels keep glyphs sharp.
            const Rect r{Vec2(std::round(x), std::round(y)), size};
            if (outline != nullptr) {
                Vec4 oc = outline->effectColor;
                oc.w *= alpha;
                const Vec2 d = outline->effectDistance * scale;
                for (const Vec2 s : {Vec2(d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, d.y), Vec2(-d.x, -d.y)}) {
                    UiQuad(t.id, Rect{r.min + s, r.size}, oc);
                }
            }
            UiQuad(t.id, r, color);
            ++stats_.uiElements;
        }
    }
    // Comes after the node's own images and texts, so the new clip applies to its children only.
    // ClipRect reaches glScissor without the canvas scale, so it is taken as screen pixels.
    if (const ScrollView* sv = o.GetComponent<ScrollView>()) {
        const Rect view = sv->ClipRect();
        clip = clip ? Rect::Intersect(*clip, view) : view;
        if (clip->size.x <= 0.0f || clip->size.y <= 0.0f) {
            return;
        }
    }
    for (Object* child : o.children()) {
        DrawUiNode(*child, frame, clip, canvas, false);
    }
}

void GlRenderer::UiQuad(unsigned texture, const Rect& r, const Vec4& color, Vec2 uv0, Vec2 uv1) {
    // The queued quads belong to the old texture, so they are drawn before uiTexture_ changes.
    if (texture != uiTexture_) {
        FlushUi();
        uiTexture_ = texture;
    }
    const Vec2 a = r.min;
    const Vec2 b = r.max();
    // Image rows run top first, so the rect's top edge takes v = uv0.y.
    const UiVertex v0{a, Vec2(uv0.x, uv1.y), color};
    const UiVertex v1{Vec2(b.x, a.y), Vec2(uv1.x, uv1.y), color};
    const UiVertex v2{b, Vec2(uv1.x, uv0.y), color};
    const UiVertex v3{Vec2(a.x, b.y), Vec2(uv0.x, uv0.y), color};
    uiBatch_.insert(uiBatch_.end(), {v0, v1, v2, v0, v2, v3});
}

void GlRenderer::SetUiClip(const std::optional<Rect>& clip) {
    // Nodes with an equal clip stay in one batch; a needless change would cost a draw call.
    const bool same = clip.has_value() == uiClip_.has_value() &&
                      (!clip || (clip->min == uiClip_->min && clip->size == uiClip_->size));
    if (same) {
        return;
    }
    // Quads already queued were meant for the old scissor box, so they must be drawn before it
    // moves.
    FlushUi();
    uiClip_ = clip;
    if (clip) {
        glEnable(GL_SCISSOR_TEST);
        // Rounds outwards so that no partly covered pixel is lost: x from 10.4 to 20.2 becomes 10
        // to 21, 11 wide. Sizes are held at 0 or more because glScissor rejects negative ones.
        const int x0 = static_cast<int>(std::floor(clip->min.x));
        const int y0 = static_cast<int>(std::floor(clip->min.y));
        const int x1 = static_cast<int>(std::ceil(clip->max().x));
        const int y1 = static_cast<int>(std::ceil(clip->max().y));
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlRenderer::FlushUi() {
    if (uiBatch_.empty()) {
        return;
    }
    // The shader always multiplies by a texture, so quads without one sample White() to show their
    // own colour.
    glBindTexture(GL_TEXTURE_2D, uiTexture_ != 0 ? uiTexture_ : textures_.White().id);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiBatch_.size() * sizeof(UiVertex)),
                 uiBatch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiBatch_.size()));
    ++stats_.drawCalls;
    uiBatch_.clear();
}

} // namespace eng

#include "content/GameAssets.h"

#include "Scripts/GameMechanism/CubeOutline.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "content/Look.h"
#include "content/TileSet.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <glm/geometric.hpp>

#include <string>

namespace content {

namespace {

using eng::Vec3;
using MeshPtr = std::shared_ptr<eng::Mesh>;

/// Appends an axis-aligned box to a mesh.
void AddBox(eng::Mesh& mesh, Vec3 size, Vec3 center) {
    static const MeshPtr cube = eng::Mesh::Cube();
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (std::size_t i = 0; i < cube->vertices.size(); ++i) {
        mesh.vertices.push_back(cube->vertices[i] * size + center);
        mesh.normals.push_back(cube->normals[i]);
        mesh.uvs.push_back(cube->uvs[i]);
    }
    for (std::uint32_t index : cube->indices) {
        mesh.indices.push_back(base + index);
    }
}

/// A copy of a mesh scaled, then turned, then moved; baked in so the piece needs no child object.
MeshPtr Baked(const eng::Mesh& source, const std::string& name, Vec3 scale, eng::Quat rotation, Vec3 offset) {
    auto mesh = std::make_shared<eng::Mesh>(source);
    mesh->name = name;
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
        mesh->vertices[i] = rotation * (mesh->vertices[i] * scale) + offset;
        mesh->normals[i] = eng::SafeNormalize(rotation * (mesh->normals[i] / scale));
    }
    return mesh;
}

/// The same surface with one normal per triangle: the low-poly, flat-shaded look.
MeshPtr Faceted(const eng::Mesh& source) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = source.name;
    for (std::size_t i = 0; i + 2 < source.indices.size(); i += 3) {
        const Vec3 a = source.vertices[source.indices[i]];
        const Vec3 b = source.vertices[source.indices[i + 1]];
        const Vec3 c = source.vertices[source.indices[i + 2]];
        const Vec3 n = eng::SafeNormalize(glm::cross(b - a, c - a));
        for (std::size_t k = 0; k < 3; ++k) {
            mesh->vertices.push_back(source.vertices[source.indices[i + k]]);
            mesh->normals.push_back(n);
            mesh->uvs.push_back(source.uvs.empty() ? eng::Vec2(0.0f) : source.uvs[source.indices[i + k]]);
            mesh->indices.push_back(static_cast<std::uint32_t>(mesh->indices.size()));
        }
    }
    return mesh;
}

MeshPtr Box(const std::string& name, Vec3 size, Vec3 center) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = name;
    AddBox(*mesh, size, center);
    return mesh;
}

eng::MeshRenderer& AddRenderer(eng::Object& o, MeshPtr mesh, const GameAssets::MaterialPtr& material) {
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterial = material;
    return r;
}

eng::Object& Child(eng::World& world, eng::Object& parent, const char* name, Vec3 position,
                   Vec3 scale = Vec3(1.0f), eng::Quat rotation = eng::IdentityQuat()) {
    eng::Object& o = world.CreateObject(name, &parent);
    o.transform().localPosition = position;
    o.transform().localScale = scale;
    o.transform().localRotation = rotation;
    return o;
}

// Sizes of the board pieces, in cells. Cells have their top at height 0; tiles sit on it.
constexpr float kCellThickness = 0.2f;
constexpr float kCellSlab = 0.94f; // a little smaller than the cell, so the gaps read as a grid
constexpr float kTileSlab = 0.96f;
constexpr float kTileThickness = 0.1f;
constexpr float kLaneWidth = 0.08f;
constexpr float kLaneThickness = 0.01f;

/// The lane lines of a tile: one from the centre to each open side.
MeshPtr LaneMesh(const TileKind& kind) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = std::string("lanes_") + kind.name;
    const float y = kTileThickness + kLaneThickness / 2.0f;
    const float half = kTileSlab / 2.0f;
    AddBox(*mesh, Vec3(kLaneWidth, kLaneThickness, kLaneWidth), Vec3(0.0f, y, 0.0f));
    const Vec3 along[4] = {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(-1, 0, 0)};
    for (int d = 0; d < 4; ++d) {
        if (!kind.sides[static_cast<std::size_t>(d)]) {
            continue;
        }
        const bool vertical = d % 2 == 0;
        const Vec3 size =
            vertical ? Vec3(kLaneWidth, kLaneThickness, half) : Vec3(half, kLaneThickness, kLaneWidth);
        AddBox(*mesh, size, along[d] * (half / 2.0f) + Vec3(0.0f, y, 0.0f));
    }
    return mesh;
}

} // namespace

eng::SpritePtr GameAssets::SpriteAsset(const std::string& name) {
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->name = name;
    sprite->size = eng::IVec2(256, 256);
    sprite->path = "sprites/" + name + ".png";
    return sprite;
}

GameAssets::GameAssets(eng::World& world) {
    MakeMaterials();
    MakeCell(world);
    MakeTiles(world);
    MakePieces(world);
    MakeCar(world);
    MakeScenery(world);
}

void GameAssets::MakeMaterials() {
    materials.cell = eng::Material::Make("Cell", look::kCell);
    materials.road = eng::Material::Make("Road", look::kAsphalt);
    materials.roadVisited = eng::Material::Make("RoadVisited", look::kAsphaltVisited);
    materials.lane = eng::Material::Make("Lane", look::kLane);
    materials.chequer = eng::Material::Make("Chequer", look::kChequerDark);
    materials.flag = eng::Material::Make("Flag", look::kFlag);
    materials.flagPole = eng::Material::Make("FlagPole", look::kFlagPole);
    materials.coin = eng::Material::Make("Coin", look::kCoin);
    materials.boulder = eng::Material::Make("Boulder", look::kBoulder);
    materials.ground = eng::Material::Make("Ground", look::kGround);
    materials.water = eng::Material::Make("Water", look::kWater);
    materials.water->lit = false; // matches the camera's clear colour, so the surface has no edge
    materials.carBody = eng::Material::Make("CarBody", look::kCarBody);
    materials.carCabin = eng::Material::Make("CarCabin", look::kCarCabin);
    materials.wheel = eng::Material::Make("Wheel", look::kWheel);
    materials.trunk = eng::Material::Make("Trunk", look::kTrunk);
    materials.leaves = eng::Material::Make("Leaves", look::kLeaves);
    materials.pebble = eng::Material::Make("Pebble", look::kPebble);
}

void GameAssets::MakeCell(eng::World& world) {
    eng::Object& root = world.CreateTemplate("GridCell");
    root.tag = "GridCell";
    root.layer = look::kBoardLayer;
    auto& box = root.AddComponent<eng::BoxCollider>();
    box.size = Vec3(1.0f, kCellThickness, 1.0f);
    box.center = Vec3(0.0f, -kCellThickness / 2.0f, 0.0f);
    AddRenderer(root,
                Box("cell_slab", Vec3(kCellSlab, kCellThickness, kCellSlab),
                    Vec3(0.0f, -kCellThickness / 2.0f, 0.0f)),
                materials.cell);

    // The marker: an outline of the cell and a glowing square on its top, shown together. The
    // outline's points are local, a unit square half a unit up, so its object sits just below the
    // cell's top.
    eng::Object& highlight = Child(world, root, "Highlight", Vec3(0.0f, -0.49f, 0.0f));
    auto& line = highlight.AddComponent<eng::LineRenderer>();
    line.useWorldSpace = false;
    line.width = 0.03f;
    line.color = look::kCellLine;
    highlight.AddComponent<CubeOutline>();
    eng::Object& top =
        Child(world, highlight, "Top", Vec3(0.0f, 0.505f, 0.0f), Vec3(1.0f), eng::Euler(90.0f, 0.0f, 0.0f));
    auto& marker = top.AddComponent<eng::SpriteRenderer>();
    marker.sprite = SpriteAsset("highlight");
    marker.size = eng::Vec2(0.8f, 0.8f);
    marker.color = eng::Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    highlight.SetActive(false);
    cell = &root;
}

void GameAssets::MakeTiles(eng::World& world) {
    const MeshPtr slab =
        Box("tile_slab", Vec3(kTileSlab, kTileThickness, kTileSlab), Vec3(0.0f, kTileThickness / 2.0f, 0.0f));
    auto makeTile = [&](const TileKind& kind) -> eng::Object& {
        eng::Object& root = world.CreateTemplate(kind.name);
        root.tag = "Road";
        auto& renderer = AddRenderer(root, slab, materials.road);
        auto& piece = root.AddComponent<RoadPiece>();
        piece.hasRoad = kind.sides;
        piece.pieceIndex = kind.pieceIndex;
        piece.rend = &renderer;
        piece.visitedMat = materials.roadVisited;
        piece.roadIcon = SpriteAsset("tile_" + std::to_string(kind.pieceIndex));
        AddRenderer(Child(world, root, "Lanes", Vec3(0.0f)), LaneMesh(kind), materials.lane);
        return root;
    };

    for (const TileKind& kind : kTrayTiles) {
        tiles[static_cast<std::size_t>(kind.pieceIndex)] = &makeTile(kind);
    }

    eng::Object& start = makeTile(kStartTile);
    // A chequered start flag painted in the corner between the two closed sides, clear of the car.
    auto chequer = std::make_shared<eng::Mesh>();
    chequer->name = "start_chequer";
    constexpr float kSquare = 0.075f;
    for (int row = 0; row < 4; ++row) {
        for (int col = row % 2; col < 4; col += 2) {
            AddBox(*chequer, Vec3(kSquare, kLaneThickness * 2.0f, kSquare),
                   Vec3(-0.4f + kSquare * (static_cast<float>(col) + 0.5f), kTileThickness + kLaneThickness,
                        -0.4f + kSquare * (static_cast<float>(row) + 0.5f)));
        }
    }
    AddRenderer(Child(world, start, "Chequer", Vec3(0.0f)), chequer, materials.chequer);
    startTile = &start;

    eng::Object& end = makeTile(kEndTile);
    eng::Object& flag = Child(world, end, "Flag", Vec3(0.3f, kTileThickness, 0.3f));
    AddRenderer(flag, Box("flag_pole", Vec3(0.03f, 0.6f, 0.03f), Vec3(0.0f, 0.3f, 0.0f)), materials.flagPole);
    AddRenderer(Child(world, flag, "Cloth", Vec3(0.0f)),
                Box("flag_cloth", Vec3(0.02f, 0.18f, 0.26f), Vec3(0.0f, 0.5f, -0.13f)), materials.flag);
    endTile = &end;
}

void GameAssets::MakePieces(eng::World& world) {
    // Pieces are created without rotation, so their shapes are baked into the meshes.
    eng::Object& c = world.CreateTemplate("Coin");
    AddRenderer(c,
                Baked(*eng::Mesh::Cylinder(16), "coin_disc", Vec3(0.4f, 0.06f, 0.4f),
                      eng::Euler(-60.0f, 45.0f, 0.0f), Vec3(0.0f, -0.28f, 0.0f)),
                materials.coin); // on its cell (coins hover at half a unit), leant back to face the camera
    coin = &c;

    eng::Object& block = world.CreateTemplate("BlockTile");
    AddRenderer(block,
                Faceted(*Baked(*eng::Mesh::Sphere(7, 5), "boulder", Vec3(0.9f, 0.7f, 0.85f),
                               eng::Euler(0.0f, 20.0f, 0.0f), Vec3(0.0f, 0.2f, 0.0f))),
                materials.boulder);
    blockTile = &block;
}

void GameAssets::MakeCar(eng::World& world) {
    eng::Object& root = world.CreateTemplate("Car");
    root.tag = "Car";
    auto& box = root.AddComponent<eng::BoxCollider>();
    box.size = Vec3(0.36f, 0.3f, 0.56f);
    box.center = Vec3(0.0f, 0.2f, 0.0f);
    const MeshPtr cube = eng::Mesh::Cube();
    AddRenderer(Child(world, root, "Body", Vec3(0.0f, 0.16f, 0.0f), Vec3(0.34f, 0.14f, 0.54f)), cube,
                materials.carBody);
    AddRenderer(Child(world, root, "Cabin", Vec3(0.0f, 0.28f, -0.04f), Vec3(0.28f, 0.12f, 0.26f)), cube,
                materials.carCabin);
    const MeshPtr wheel = eng::Mesh::Cylinder(12);
    const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelBackLeft", "WheelBackRight"};
    for (int i = 0; i < 4; ++i) {
        const float x = i % 2 == 0 ? -0.18f : 0.18f;
        const float z = i < 2 ? 0.17f : -0.17f;
        AddRenderer(Child(world, root, names[i], Vec3(x, 0.08f, z), Vec3(0.14f, 0.06f, 0.14f),
                          eng::Euler(0.0f, 0.0f, 90.0f)),
                    wheel, materials.wheel);
    }
    car = &root;
}

void GameAssets::MakeScenery(eng::World& world) {
    // Kept low, so a tree on the island's rim never hides a cell behind it.
    eng::Object& t = world.CreateTemplate("Tree");
    AddRenderer(t, Box("tree_trunk", Vec3(0.1f, 0.3f, 0.1f), Vec3(0.0f, 0.15f, 0.0f)), materials.trunk);
    AddRenderer(Child(world, t, "Crown", Vec3(0.0f)),
                Faceted(*Baked(*eng::Mesh::Sphere(6, 4), "tree_crown", Vec3(0.5f, 0.55f, 0.5f),
                               eng::Euler(0.0f, 15.0f, 0.0f), Vec3(0.0f, 0.52f, 0.0f))),
                materials.leaves);
    tree = &t;

    eng::Object& p = world.CreateTemplate("Pebble");
    AddRenderer(p,
                Faceted(*Baked(*eng::Mesh::Sphere(5, 4), "pebble", Vec3(0.3f, 0.18f, 0.26f),
                               eng::Euler(0.0f, 35.0f, 0.0f), Vec3(0.0f, 0.05f, 0.0f))),
                materials.pebble);
    pebble = &p;
}

} // namespace content

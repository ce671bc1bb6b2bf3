/*
 * Turns tables of colours and sizes into car templates and world skins, and lays out the cards
 * that offer them. Get makes the templates on first use and keeps them in an engine service.
 * BuildGameSceneItems hands them to a CarSelector and an EnvironmentManager made for the scene,
 * together with renderers it looks up there, so the scene's objects must exist before it runs.
 * BuildItemCards needs no templates, only names and counts from Ownership. What joins the two
 * sides is the item number, which indexes the templates, titles and icons alike, so the tables
 * must keep one order.
 */
#include "content/ItemsContent.h"

#include "Scripts/GameMechanism/GridManager.h"
#include "Scripts/GameMechanism/RoadPiece.h"
#include "Scripts/ShopManager/Ownership.h"
#include "Scripts/SoundManager/WaterSplash.h"
#include "Scripts/UI/CarSelector.h"
#include "Scripts/UI/Customizable.h"
#include "Scripts/UI/CustomizableManager.h"
#include "Scripts/UI/EnvironmentManager.h"
#include "content/CarContent.h"
#include "content/GameAssets.h"
#include "content/Look.h"
#include "content/SampleGameScene.h"
#include "content/SceneryContent.h"
#include "content/TileSet.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace content {

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;
using MaterialPtr = std::shared_ptr<eng::Material>;

// --- cars -----------------------------------------------------------------------------------------

/// How one car differs from the others: its colours and the proportions of its parts.
struct CarLook {
    // Also the prefix of the two materials made for the car: TinyTurbo gives TinyTurboBody and
    // TinyTurboCabin.
    const char* name;
    Vec4 body;
    Vec4 cabin;
    Vec3 bodySize;    ///< width, height, length
    Vec3 cabinSize;   ///< width, height, length
    // Negative values move the cabin towards the back wheels, because MakeCar puts the front pair
    // at positive z.
    float cabinShift; ///< along the car, from the body's middle
    float wheel;      ///< wheel diameter
};

// Car 0 is the scene's own default car; these are cars 1 to 6, coloured like their icons.
const std::array<CarLook, 6> kCarLooks = {{
    {"TinyTurbo",
     {0.20f, 0.50f, 0.90f, 1},
     {0.85f, 0.95f, 0.98f, 1},
     {0.28f, 0.10f, 0.42f},
     {0.22f, 0.10f, 0.18f},
     -0.05f,
     0.12f},
    {"TurboTaxi",
     {0.98f, 0.80f, 0.10f, 1},
     {0.15f, 0.15f, 0.15f, 1},
     {0.34f, 0.14f, 0.58f},
     {0.28f, 0.12f, 0.30f},
     0.0f,
     0.14f},
    {"RustyRoller",
     {0.30f, 0.55f, 0.25f, 1},
     {0.55f, 0.40f, 0.25f, 1},
     {0.38f, 0.20f, 0.52f},
     {0.34f, 0.16f, 0.30f},
     -0.08f,
     0.16f},
    {"RescueRacer",
     {0.95f, 0.55f, 0.15f, 1},
     {0.96f, 0.96f, 0.96f, 1},
     {0.36f, 0.22f, 0.60f},
     {0.34f, 0.14f, 0.36f},
     -0.10f,
     0.14f},
    {"OldGlory",
     {0.55f, 0.25f, 0.65f, 1},
     {0.90f, 0.90f, 0.85f, 1},
     {0.32f, 0.12f, 0.66f},
     {0.26f, 0.12f, 0.24f},
     -0.12f,
     0.15f},
    {"MegaWheels",
     {0.10f, 0.50f, 0.45f, 1},
     {0.20f, 0.20f, 0.25f, 1},
     {0.36f, 0.14f, 0.50f},
     {0.28f, 0.12f, 0.24f},
     -0.04f,
     0.24f},
}};

// Places a part in its parent's own space. MakeCar leaves the root's scale alone, so sizes from
// the look table can serve directly as the scale here.
eng::Object& Child(eng::World& world, eng::Object& parent, const char* name, Vec3 position, Vec3 scale,
                   eng::Quat rotation = eng::IdentityQuat()) {
    eng::Object& o = world.CreateObject(name, &parent);
    o.transform().localPosition = position;
    o.transform().localScale = scale;
    o.transform().localRotation = rotation;
    return o;
}

// The material is set as a shared one: objects given the same pointer show the same material, as
// all wheels of the cars built here do.
void Render(eng::Object& o, std::shared_ptr<eng::Mesh> mesh, MaterialPtr material) {
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.sharedMaterial = std::move(material);
}

/// A car template in the default car's form: body, cabin and four wheels on a root tagged "Car"
/// with its collider, ready to drive.
eng::Object& MakeCar(eng::World& world, const CarLook& car, const MaterialPtr& wheelMaterial) {
    eng::Object& root = world.CreateTemplate(car.name);
    const float lift = car.wheel / 2.0f; // the body rests on the wheels' axles
    const Vec3 body = car.bodySize;
    auto& box = root.AddComponent<eng::BoxCollider>();
    // The box covers body, cabin and the gap under the body. TinyTurbo has a lift of 0.06, so its
    // box is 0.30 wide, 0.06 + 0.10 + 0.10 = 0.26 high and 0.44 long.
    box.size = Vec3(body.x + 0.02f, body.y + car.cabinSize.y + lift, body.z + 0.02f);
    // Raising the centre by half the height stands the box on the root's origin, so the car's
    // position is a point on the ground beneath it.
    box.center = Vec3(0.0f, box.size.y / 2.0f, 0.0f);

    const auto cube = eng::Mesh::Cube();
    // Parts are placed by their middle. For TinyTurbo the body's is at 0.06 + 0.05 = 0.11.
    const float bodyY = lift + body.y / 2.0f;
    Render(Child(world, root, "Body", Vec3(0.0f, bodyY, 0.0f), body), cube,
           eng::Material::Make(std::string(car.name) + "Body", car.body));
    // The cabin stands on the body's roof: for TinyTurbo its middle is at 0.06 + 0.10 + 0.05 =
    // 0.21 and its top at 0.26, level with the top of the collider.
    Render(Child(world, root, "Cabin", Vec3(0.0f, lift + body.y + car.cabinSize.y / 2.0f, car.cabinShift),
                 car.cabinSize),
           cube, eng::Material::Make(std::string(car.name) + "Cabin", car.cabin));

    const auto wheel = eng::Mesh::Cylinder(12);
    const char* names[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelBackLeft", "WheelBackRight"};
    // Even indices go left and odd ones right, the first two in front, which must agree with the
    // order of the names. TinyTurbo's wheels land at x = ±0.15 and z = ±(0.21 - 0.06) = ±0.15, so
    // their rims end flush with the body's front and back.
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (body.x / 2.0f + 0.01f);
        const float z = (i < 2 ? 1.0f : -1.0f) * (body.z / 2.0f - car.wheel / 2.0f);
        // The scale applies before the rotation: 0.06 is the thickness along the cylinder's axis,
        // and the quarter turn about z lays that axis across the car. A height of one radius makes
        // the wheel touch y = 0.
        Render(Child(world, root, names[i], Vec3(x, lift, z), Vec3(car.wheel, 0.06f, car.wheel),
                     eng::Euler(0.0f, 0.0f, 90.0f)),
               wheel, wheelMaterial);
    }
    CarContent::MakeDrivable(root);
    return root;
}

// --- worlds ---------------------------------------------------------------------------------------

struct WorldLook {
    // Prefix for what is made for this world, such as DesertRoad and DesertSplash.
    const char* name;
    Vec4 ground;
    Vec4 cell;
    Vec4 water;
    Vec4 road;
    Vec4 roadVisited;
    Vec4 splashStart;
    // Alpha is 0 in each row, so the particles fade out instead of disappearing at full colour.
    Vec4 splashEnd;
    Vec4 leaves; ///< the trees' crowns
    Vec4 pebble;
};

// The row index is the world's number. Row 1, Desert, goes with the second title, the second hint
// colour and the icon world_1, so a row can't be moved without moving those too.
const std::array<WorldLook, 4> kWorldLooks = {{
    {"GreenIsland",
     {0.36f, 0.66f, 0.29f, 1},
     {0.62f, 0.85f, 0.48f, 1},
     {0.20f, 0.50f, 0.85f, 1},
     {0.27f, 0.28f, 0.31f, 1},
     {0.15f, 0.16f, 0.18f, 1},
     {0.80f, 0.92f, 1.00f, 1},
     {0.35f, 0.60f, 0.95f, 0},
     {0.18f, 0.48f, 0.22f, 1},
     {0.60f, 0.58f, 0.54f, 1}},
    {"Desert",
     {0.86f, 0.74f, 0.50f, 1},
     {0.96f, 0.90f, 0.72f, 1},
     {0.15f, 0.65f, 0.62f, 1},
     {0.42f, 0.36f, 0.30f, 1},
     {0.28f, 0.23f, 0.19f, 1},
     {0.70f, 0.95f, 0.92f, 1},
     {0.15f, 0.65f, 0.62f, 0},
     {0.58f, 0.54f, 0.27f, 1},  // sun-dried olive
     {0.72f, 0.45f, 0.30f, 1}}, // red sandstone
    {"FrozenIsland",
     {0.94f, 0.96f, 0.98f, 1},
     {0.70f, 0.86f, 0.96f, 1},
     {0.10f, 0.22f, 0.45f, 1},
     {0.36f, 0.40f, 0.48f, 1},
     {0.22f, 0.25f, 0.32f, 1},
     {0.85f, 0.92f, 1.00f, 1},
     {0.12f, 0.25f, 0.50f, 0},
     {0.74f, 0.86f, 0.92f, 1},  // frosted
     {0.36f, 0.40f, 0.48f, 1}}, // slate
    {"Volcano",
     {0.30f, 0.30f, 0.32f, 1},
     {0.38f, 0.30f, 0.27f, 1},
     {0.95f, 0.42f, 0.08f, 1},
     {0.18f, 0.17f, 0.17f, 1},
     {0.10f, 0.09f, 0.09f, 1},
     {1.00f, 0.75f, 0.20f, 1},
     {0.90f, 0.30f, 0.05f, 0},
     {0.42f, 0.16f, 0.10f, 1},  // scorched
     {0.12f, 0.11f, 0.13f, 1}}, // obsidian
}};

// Must equal the length of the roadPieces list filled in BuildGameSceneItems, and follows its
// order: 0 to 10 are the tray tiles, 11 the start tile and 12 the end tile.
constexpr int kTileKinds = 13; // eleven tray tiles, the start tile and the end tile

// Worlds differ only in the splash's name and its two colours; the amount and motion of the
// particles are common to them.
eng::Object& MakeSplash(eng::World& world, const WorldLook& look) {
    eng::Object& o = world.CreateTemplate(std::string(look.name) + "Splash");
    auto& effect = o.AddComponent<eng::ParticleEffect>();
    effect.count = 40;
    effect.startColor = look.splashStart;
    effect.endColor = look.splashEnd;
    effect.lifetime = 0.8f;
    effect.speed = 2.5f;
    effect.size = 0.12f;
    effect.gravity = 6.0f;
    return o;
}

// Builds the skin for one row of kWorldLooks, with number as that row's index. For number 0 the
// row supplies just the name and the splash colours, while the surfaces come from the materials in
// assets.
EnvironmentConfigPtr MakeWorld(eng::World& world, const WorldLook& look, int number,
                               const GameAssets& assets) {
    auto config = std::make_shared<EnvironmentConfig>();
    // The default world gives back the game's own materials, so choosing it again undoes a skin.
    const MaterialPtr road =
        number == 0 ? assets.materials.road : eng::Material::Make(std::string(look.name) + "Road", look.road);
    const MaterialPtr visited =
        number == 0 ? assets.materials.roadVisited
                    : eng::Material::Make(std::string(look.name) + "RoadVisited", look.roadVisited);
    // Every slot of a world gets the same road and visited material, and the icons are the same in
    // each world. The three lists must grow together, since one tile index is meant to fit them
    // all.
    for (int i = 0; i < kTileKinds; ++i) {
        config->roadIcons.push_back(GameAssets::SpriteAsset("tile_" + std::to_string(i)));
        config->roadMaterials.push_back(road);
        config->visitedMaterials.push_back(visited);
    }
    config->environmentMaterials = number == 0
                                       ? assets.materials.ground
                                       : eng::Material::Make(std::string(look.name) + "Ground", look.ground);
    // Pointers are shared here, not copied: the default skin holds the very materials that the
    // game's templates were made with.
    if (number == 0) {
        config->cellMaterials = assets.materials.cell;
        config->waterMaterials = assets.materials.water;
        config->treeMaterials = assets.materials.leaves;
        config->pebbleMaterials = assets.materials.pebble;
    } else {
        config->treeMaterials = eng::Material::Make(std::string(look.name) + "Leaves", look.leaves);
        config->pebbleMaterials = eng::Material::Make(std::string(look.name) + "Pebble", look.pebble);
        config->cellMaterials = eng::Material::Make(std::string(look.name) + "Cell", look.cell);
        config->waterMaterials = eng::Material::Make(std::string(look.name) + "Water", look.water);
        config->waterMaterials->lit = false; // the same colour as the camera's clear colour
    }
    config->splashPrefabs = &MakeSplash(world, look);
    return config;
}

/// Made once per engine: the scene is built again for every level, the templates are not.
struct ItemTemplates {
    // Null until Get first runs, which is how it tells that nothing has been made yet.
    std::unique_ptr<ItemsContent::Items> items;
};

} // namespace

// Indexed by car number, so it has one entry more than kCarLooks, where car 0 has no row: title 3,
// RUSTY ROLLER, belongs to kCarLooks[2].
const std::array<const char*, 7> ItemsContent::kCarTitles = {
    "CLASSIC", "TINY TURBO", "TURBO TAXI", "RUSTY ROLLER", "RESCUE RACER", "OLD GLORY", "MEGA WHEELS"};
// Indexed by world number, in the order of kWorldLooks.
const std::array<const char*, 4> ItemsContent::kWorldTitles = {"GREEN ISLAND", "DESERT", "FROZEN ISLAND",
                                                               "VOLCANO"};

// Indexed by world number; BuildGameSceneItems copies each entry by its position into a field
// named after the world, so reordering them would give worlds each other's hints.
const std::array<Vec4, 4> ItemsContent::kHintColors = {{
    {1.00f, 0.86f, 0.20f, 1.0f}, // yellow
    {0.20f, 0.90f, 0.95f, 1.0f}, // cyan
    {1.00f, 0.55f, 0.10f, 1.0f}, // orange
    {0.60f, 0.95f, 0.15f, 1.0f}, // lime
}};

// Both arguments matter only on the call that fills the set. Later calls return the same templates
// and leave the arguments unread.
const ItemsContent::Items& ItemsContent::Get(eng::World& world, const GameAssets& assets) {
    std::unique_ptr<Items>& items = eng::Engine::Current().Service<ItemTemplates>().items;
    if (!items) {
        items = std::make_unique<Items>();
        items->cars[0] = assets.car;
        // Shifted by one because slot 0 holds the scene's default car: TinyTurbo, row 0, becomes
        // cars[1], and MegaWheels, row 5, becomes cars[6].
        for (std::size_t i = 0; i < kCarLooks.size(); ++i) {
            items->cars[i + 1] = &MakeCar(world, kCarLooks[i], assets.materials.wheel);
        }
        for (std::size_t i = 0; i < kWorldLooks.size(); ++i) {
            items->worlds[i] = MakeWorld(world, kWorldLooks[i], static_cast<int>(i), assets);
        }
    }
    return *items;
}

// Makes a fresh selector and environment object on each call, while the templates they receive are
// the engine-wide set. A named scene object that isn't found is skipped, and its field keeps its
// default.
ItemsContent::GameParts ItemsContent::BuildGameSceneItems(eng::World& world, const GameAssets& assets,
                                                          const GameSceneParts& scene) {
    const Items& items = Get(world, assets);
    GameParts parts;

    auto& selector = world.CreateObject("CarSelector").AddComponent<CarSelector>();
    // Copied in order, so a position in the selector's list is the car number shown on the cards.
    selector.carPrefabs.assign(items.cars.begin(), items.cars.end());
    selector.gridManager = scene.board;
    parts.carSelector = &selector;

    auto& environment = world.CreateObject("EnvironmentManager").AddComponent<EnvironmentManager>();
    environment.environments.assign(items.worlds.begin(), items.worlds.end());
    for (const eng::Ref<eng::Object>& tile : assets.tiles) {
        // A missing tile still takes a slot. Without the null entry, the tiles after it would move
        // down one and pick up the material and icon of their neighbour.
        environment.roadPieces.push_back(tile ? tile->GetComponent<RoadPiece>() : nullptr);
    }
    // Start before end, to land on indices 11 and 12 as the material lists expect.
    for (const eng::Ref<eng::Object>& tile : {assets.startTile, assets.endTile}) {
        environment.roadPieces.push_back(tile ? tile->GetComponent<RoadPiece>() : nullptr);
    }
    if (eng::Object* island = world.Find("Island")) {
        environment.environmentRenderer = island->GetComponent<eng::MeshRenderer>();
    }
    SceneryContent::AddTo(environment, world);
    if (assets.cell) {
        // This renderer sits on the cell template, not on an object of the scene, just as the road
        // pieces above belong to tile templates. A skin written to it therefore outlasts the
        // scene.
        environment.cellRenderer = assets.cell->GetComponent<eng::MeshRenderer>();
    }
    if (eng::Object* water = world.Find("Water")) {
        environment.waterRenderer = water->GetComponent<eng::MeshRenderer>();
    }
    if (eng::Object* camera = world.Find("BoardCamera")) {
        // The camera is needed beside the water renderer because its clear colour has to agree
        // with the unlit water.
        environment.waterCamera = camera->GetComponent<eng::Camera>();
    }
    environment.waterSplash = world.FindObjectOfType<WaterSplash>();
    environment.greenIslandHintColor = kHintColors[0];
    environment.desertHintColor = kHintColors[1];
    environment.frozenIslandHintColor = kHintColors[2];
    environment.volcanoHintColor = kHintColors[3];
    parts.environment = &environment;
    return parts;
}

// --- item cards -----------------------------------------------------------------------------------

namespace {

const Vec2 kCardSize{210.0f, 280.0f};
// The card's 280 plus the padding of 10 above and below it that CardRow sets.
constexpr float kRowHeight = 300.0f;
constexpr float kCardSpacing = 24.0f;
const Vec4 kOwnedBackground{0.80f, 0.95f, 0.75f, 1.0f};
const Vec4 kCardText{0.25f, 0.18f, 0.10f, 1.0f};

// One anchor serves as both anchors and the pivot, so the offset runs between matching points of
// parent and child: anchor (0.5, 1) with (0, -15) puts the top edge 15 below the parent's top.
// Anchor, offset and size are all Vec2, so swapped arguments still compile.
eng::Object& Node(eng::World& world, eng::Object& parent, const std::string& name, Vec2 anchor, Vec2 at,
                  Vec2 size) {
    eng::Object& o = world.CreateObject(name, &parent);
    auto& rt = o.AddComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return o;
}

// The default white tint leaves the sprite's own colours as they are. The image is returned so
// that callers can stop it from taking presses.
eng::Image& Picture(eng::Object& o, const std::string& sprite, Vec4 tint = Vec4(1.0f)) {
    auto& image = o.AddComponent<eng::Image>();
    image.sprite = GameAssets::SpriteAsset(sprite);
    image.color = tint;
    return image;
}

eng::Text& Caption(eng::World& world, eng::Object& parent, const std::string& text, Vec2 at, float size,
                   Vec4 colour = kCardText) {
    eng::Object& o = Node(world, parent, "Label", Vec2(0.5f), at, Vec2(200.0f, 50.0f));
    auto& label = o.AddComponent<eng::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = colour;
    label.bold = true;
    return label;
}

/// A card button: its face, a caption and one action on the card.
template <class Fn>
eng::Object& CardButton(eng::World& world, eng::Object& card, const char* name, const char* face,
                        const char* text, Customizable& target, Fn action) {
    // A card's two buttons get this same rect, from 14 to 78 above the card's bottom, so they
    // overlap whenever both are active.
    eng::Object& o = Node(world, card, name, Vec2(0.5f, 0.0f), Vec2(0.0f, 14.0f), Vec2(180.0f, 64.0f));
    Picture(o, face);
    // Holds a Ref and looks it up at the press, so a press after the card has gone does nothing.
    o.AddComponent<eng::Button>().onClick.AddSceneListener([c = eng::Ref<Customizable>(&target), action] {
        if (Customizable* item = c.get()) {
            action(*item);
        }
    });
    Caption(world, o, text, Vec2(0.0f), 30.0f, look::kHudText);
    return o;
}

// Creates the card's layers from back to front and hands each to the Customizable, which needs
// them to show the item's state. The number indexes the title tables without a range check, so it
// must be 0 to 6 for a car and 0 to 3 for a world.
Customizable& MakeCard(eng::World& world, eng::Object& row, const std::string& itemName, int number,
                       bool isCar) {
    eng::Object& card = world.CreateObject(itemName + "Card", &row);
    card.AddComponent<eng::RectTransform>().sizeDelta = kCardSize;
    auto& item = card.AddComponent<Customizable>();
    item.itemName = itemName;
    item.itemNumber = number;
    item.isCar = isCar;

    // The glow lies behind the face so that it rims the card.
    eng::Object& glow = Node(world, card, "Glow", Vec2(0.5f), Vec2(0.0f), kCardSize + Vec2(30.0f));
    // The glow reaches 15 past each side of the card, into the gap of 24 between cards, so it must
    // not catch presses there.
    Picture(glow, "glow").raycastTarget = false;
    item.backgroundEffect = &glow;

    eng::Object& face = Node(world, card, "Background", Vec2(0.5f), Vec2(0.0f), kCardSize);
    item.background = &Picture(face, "button_white");
    item.backgroundColor = kOwnedBackground;

    eng::Object& icon = Node(world, card, "Icon", Vec2(0.5f, 1.0f), Vec2(0.0f, -15.0f), Vec2(140.0f, 140.0f));
    // The sprite name comes from the kind and number: car 3 shows car_3, world 2 shows world_2.
    item.icon = &Picture(icon, (isCar ? "car_" : "world_") + std::to_string(number));
    item.icon->raycastTarget = false;
    // The caption's middle lies 140 + 30 = 170 below the card's top, between the icon, which ends
    // at 155, and the buttons, which start at 202.
    Caption(world, card,
            isCar ? ItemsContent::kCarTitles[static_cast<std::size_t>(number)]
                  : ItemsContent::kWorldTitles[static_cast<std::size_t>(number)],
            Vec2(0.0f, -30.0f), 21.0f);

    // Centred on the icon: 50 + 35 and 15 + 70 both give 85 below the card's top. It is made after
    // the icon so that it lies over it.
    eng::Object& lock = Node(world, card, "Lock", Vec2(0.5f, 1.0f), Vec2(0.0f, -50.0f), Vec2(70.0f, 70.0f));
    Picture(lock, "lock").raycastTarget = false;
    item.lockIcon = &lock;

    // Pinned by its own top right corner, 6 inside the card's.
    eng::Object& tick = Node(world, card, "Checkmark", Vec2(1.0f), Vec2(-6.0f, -6.0f), Vec2(64.0f, 64.0f));
    Picture(tick, "checkmark").raycastTarget = false;
    item.checkmark = &tick;

    item.selectButton = &CardButton(world, card, "SelectButton", "button_green", "SELECT", item,
                                    [](Customizable& c) { c.SelectItem(); });
    item.shopButton = &CardButton(world, card, "ShopButton", "button_orange", "SHOP", item,
                                  [](Customizable& c) { c.OpenShop(); });
    return item;
}

/// A row of cards laid out by a one-row grid.
eng::Object& CardRow(eng::World& world, eng::Object& parent, const char* name, int cards) {
    eng::Object& row = world.CreateObject(name, &parent);
    auto& rt = row.AddComponent<eng::RectTransform>();
    // Held by the middle of its left edge, so a scrolling row opens with card 0 in view. The world
    // row replaces this with a centred anchor.
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f, 0.5f);
    // One spacing per card plus one more covers the gaps and both ends. Seven cards need 7 * 234 +
    // 24 = 1662, four need 960.
    rt.sizeDelta = Vec2(static_cast<float>(cards) * (kCardSize.x + kCardSpacing) + kCardSpacing, kRowHeight);
    auto& grid = row.AddComponent<eng::GridLayout>();
    grid.cellSize = kCardSize;
    grid.spacing = Vec2(kCardSpacing, 0.0f);
    grid.padding = eng::RectOffset{kCardSpacing, kCardSpacing, 10.0f, 10.0f};
    grid.constraint = eng::GridConstraint::FixedRowCount;
    grid.constraintCount = 1;
    return row;
}

/// A band across the panel's whole width, one row high, at its top (edge 1) or bottom (edge 0).
eng::Object& Band(eng::World& world, eng::Object& panel, const char* name, float edge) {
    eng::Object& band = world.CreateObject(name, &panel);
    auto& rt = band.AddComponent<eng::RectTransform>();
    rt.anchorMin = Vec2(0.0f, edge);
    rt.anchorMax = Vec2(1.0f, edge);
    // With the pivot on the same edge as the anchors, the band grows into the panel: down from the
    // top for 1, up from the bottom for 0.
    rt.pivot = Vec2(0.5f, edge);
    // A width of 0 means no difference from the anchored span, so the band is exactly as wide as
    // the panel.
    rt.sizeDelta = Vec2(0.0f, kRowHeight);
    return band;
}

} // namespace

// The parent should be at least 600 high, two rows of 300, or the bands overlap; the home screen
// gives 620, which leaves 20 between them.
CustomizableManager& ItemsContent::BuildItemCards(eng::World& world, eng::Object& parent) {
    // The panel fills the element it is given: the cars along its top, the worlds along its bottom.
    eng::Object& panel = world.CreateObject("ItemCards", &parent);
    auto& panelRect = panel.AddComponent<eng::RectTransform>();
    panelRect.anchorMin = Vec2(0.0f);
    panelRect.anchorMax = Vec2(1.0f);
    panelRect.sizeDelta = Vec2(0.0f);
    auto& manager = panel.AddComponent<CustomizableManager>();

    // Seven cars are wider than the screen: their row scrolls sideways.
    eng::Object& cars = Band(world, panel, "Cars", 1.0f);
    auto& scroll = cars.AddComponent<eng::ScrollView>();
    // The row is exactly as high as its band, so there is nothing to scroll to vertically.
    scroll.vertical = false;
    eng::Object& carRow = CardRow(world, cars, "CarRow", Ownership::kCarCount);
    scroll.content = carRow.GetComponent<eng::RectTransform>();
    // Cards are added in number order, so an index in carItems is the car's number. The count must
    // not exceed the entries of kCarTitles, which MakeCard reads for each card.
    for (int n = 0; n < Ownership::kCarCount; ++n) {
        manager.carItems.push_back(&MakeCard(world, carRow, Ownership::CarName(n), n, true));
    }

    eng::Object& worlds = Band(world, panel, "Worlds", 0.0f);
    eng::Object& worldRow = CardRow(world, worlds, "WorldRow", Ownership::kWorldCount);
    auto& worldRect = *worldRow.GetComponent<eng::RectTransform>(); // four fit: centred, no scrolling
    // In the home screen's 1000 the row of 960 leaves 20 free on each side.
    worldRect.anchorMin = worldRect.anchorMax = worldRect.pivot = Vec2(0.5f);
    for (int n = 0; n < Ownership::kWorldCount; ++n) {
        // The final false marks the item as a world, which selects the world titles and icons; the
        // numbers start again from 0.
        manager.worldItems.push_back(&MakeCard(world, worldRow, Ownership::WorldName(n), n, false));
    }
    return manager;
}

} // namespace content

/*
 * Paints the game's sprites from shapes and gradients in unit coordinates, where 1 is the image's
 * shorter side. MakeAll calls one method per sprite and pairs each result with a name; each method
 * creates its own Canvas and fills it from back to front, so the order of the Fill calls decides
 * what covers what. Tile, Car, World and Button pick their variant from tables by index, and an
 * index outside the table throws. The helpers at the top supply the shadows, glyphs, token discs
 * and lettering that several sprites share.
 */
#include "SpriteBook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Open sides per piece, in direction order up, right, down, left.
constexpr std::array<std::array<bool, 4>, 13> kOpenSides = {{
    {true, false, true, false}, // 0 straight up-down
    {false, true, false, true}, // 1 straight left-right
    {true, true, false, false}, // 2 bend up-right
    {false, true, true, false}, // 3 bend right-down
    {false, false, true, true}, // 4 bend down-left
    {true, false, false, true}, // 5 bend left-up
    {true, true, false, true},  // 6 T without down
    {true, true, true, false},  // 7 T without left
    {false, true, true, true},  // 8 T without up
    {true, false, true, true},  // 9 T without right
    {true, true, true, true},   // 10 cross
    {true, true, false, false}, // 11 start
    {false, false, true, true}, // 12 end
}};

// Unit vectors of the four sides in a tile laid out square; y grows downward in the image.
constexpr std::array<V2, 4> kSideDir = {{{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}}};

const Color kShadow = Color::Hex(0x000000, 0.28f);
const Color kWhite = Color::Hex(0xffffff);

constexpr V2 kMid{0.5f, 0.5f};

// The board camera's default angles: pitched down 60 degrees, turned 45 about the vertical.
constexpr float kBoardPitch = 60.0f * kPi / 180.0f;
constexpr float kBoardTurn = 45.0f * kPi / 180.0f;

// How a tile laid out square (unit coordinates, board up at the top) looks through the board camera:
// board +x runs up-right, board +y up-left, and the view's pitch flattens the diamond a little.
struct TileView {
    V2 origin, axisX, axisY;
    // Must stay the same map as Shape::Mapped applies with these three vectors, so that a point
    // placed with On lands where the mapped tile shows it.
    V2 On(V2 p) const { return origin + axisX * p.x + axisY * p.y; }
};

// The layout's left-to-right axis comes out as about (0.523, -0.453) and its downward axis as
// (0.523, 0.453). The layout's top left corner thus becomes the diamond's left corner, and the top
// right one its top.
TileView BoardView() {
    // On screen (y down), a board step (x, y) moves by (x cos t - y sin t, -(x sin t + y cos t) sin p).
    const V2 boardX{std::cos(kBoardTurn), -std::sin(kBoardTurn) * std::sin(kBoardPitch)};
    const V2 boardY{-std::sin(kBoardTurn), -std::cos(kBoardTurn) * std::sin(kBoardPitch)};
    // Sized so the diamond's side corners come just inside the icon's edges.
    constexpr float scale = 0.74f;
    // Square layout x is board +x; its y grows downward, toward board -y.
    const V2 axisX = boardX * scale;
    const V2 axisY = boardY * -scale;
    // Solved so that the tile's middle maps onto itself and the diamond stays centred in the
    // image.
    return {kMid - axisX * kMid.x - axisY * kMid.y, axisX, axisY};
}

// Reaches from -1.5 to 2.5 on both axes, so its edges, and any softening of them, lie outside the
// image.
Shape Full() {
    return Shape::RoundRect(kMid, {2.0f, 2.0f}, 0.0f);
}

// A soft shadow under a shape, offset downward.
void DropShadow(Canvas& c, const Shape& s, float offset = 0.02f, float feather = 6.0f) {
    // Has to be called before the shape itself is filled, or the shadow would darken it.
    c.Fill(s.Moved({0.0f, offset}), kShadow, feather);
}

// White glyph with a soft shadow, so it reads on any button face.
void Glyph(Canvas& c, const Shape& s) {
    DropShadow(c, s, 0.025f, 5.0f);
    c.Fill(s, kWhite);
}

// A round token: darker rim, face and a faint shine at the top.
void TokenDisc(Canvas& c, Color rim, Color face) {
    // The rim is what remains visible between the radii 0.44 and 0.39. Callers draw their symbol
    // on top afterwards.
    Shape disc = Shape::Circle(kMid, 0.44f);
    DropShadow(c, disc);
    c.Fill(disc, rim);
    c.Fill(Shape::Circle(kMid, 0.39f), VerticalGradient(face.Mix(kWhite, 0.18f), face, 0.15f, 0.85f));
    // The clipping rectangle ends at y = 0.45, so the thin ring survives as an arc over the upper
    // half alone.
    c.Fill(Shape::Ring(kMid, 0.34f, 0.018f).Within(Shape::RoundRect({0.5f, 0.25f}, {0.4f, 0.2f}, 0.0f)),
           kWhite.WithAlpha(0.35f));
}

// Angle 0 points right; since y grows downward, increasing angles run clockwise on screen.
V2 Polar(V2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

Shape Star(V2 centre, float outer, float inner, int points) {
    std::vector<V2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up and steps by half a point's angle, 36 degrees for five points. Even
        // vertices use the outer radius and odd ones the inner, so a tip is at the top.
        float a = -kPi / 2.0f + kPi * static_cast<float>(i) / static_cast<float>(points);
        v.push_back(Polar(centre, i % 2 ? inner : outer, a));
    }
    return Shape::Polygon(v);
}

// The path needs at least two points and the last two must differ, because their distance is the
// divisor that gives the head its direction.
Shape Arrow(const std::vector<V2>& path, float width, float head) {
    V2 tip = path.back();
    V2 from = path[path.size() - 2];
    V2 d = tip - from;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    V2 u = d * (1.0f / len);
    V2 n{-u.y, u.x};
    V2 base = tip - u * head;
    std::vector<V2> shaft = path;
    // The shaft stops short of the tip, a fifth of the head's length inside the head, so that its
    // round cap can't show beside the point. For a head of 0.09 the shaft ends 0.072 before the
    // last path point, while the head reaches 0.027 beyond it.
    shaft.back() = base + u * (head * 0.2f);
    Shape headShape =
        Shape::Polygon({tip + u * (head * 0.3f), base + n * head * 0.75f, base - n * head * 0.75f});
    return Shape::Polyline(shaft, width).Plus(headShape.Grown(0.008f));
}

// A capital letter as strokes in the box from `at` (top left) of `size`, for the few words that
// sprites carry (the generator has no font); only the letters those words use are drawn.
Shape Letter(char letter, V2 at, V2 size, float stroke) {
    // The stroke's middle runs along these coordinates, so they are inset by half its width to
    // keep the outer edges inside the box.
    const float x0 = at.x + stroke / 2.0f;
    const float x1 = at.x + size.x - stroke / 2.0f;
    const float y0 = at.y + stroke / 2.0f;
    const float y1 = at.y + size.y - stroke / 2.0f;
    switch (letter) {
    case 'O': {
        const V2 centre{at.x + size.x / 2.0f, at.y + size.y / 2.0f};
        const V2 half{size.x / 2.0f, size.y / 2.0f};
        const float round = std::min(half.x, half.y);
        // The inner cut-out shrinks by one stroke on each side and its corner radius by the same
        // amount, which keeps the band equally thick round the bends.
        return Shape::RoundRect(centre, half, round)
            .Minus(Shape::RoundRect(centre, {half.x - stroke, half.y - stroke}, round - stroke));
    }
    case 'N':
        return Shape::Polyline({{x0, y1}, {x0, y0}, {x1, y1}, {x1, y0}}, stroke);
    case 'F': {
        const float mid = at.y + size.y * 0.48f;
        return Shape::Polyline({{x1, y0}, {x0, y0}, {x0, y1}}, stroke)
            .Plus(Shape::Line({x0, mid}, {x0 + (x1 - x0) * 0.8f, mid}, stroke));
    }
    default:
        // A new letter needs its strokes here and its width in LetterWidth, which would otherwise
        // treat it like an F.
        throw std::invalid_argument(std::string("no strokes for the letter ") + letter);
    }
}

// Letter widths as shares of the height.
float LetterWidth(char letter) {
    return letter == 'O' ? 0.82f : letter == 'N' ? 0.72f : 0.58f;
}

// A word of capitals centred on `centre`, `height` tall.
Shape Word(const std::string& text, V2 centre, float height, float stroke) {
    const float gap = 0.2f * height;
    // Begins one gap below zero because the loop adds a gap after each letter, including the last.
    // "ON" at height 0.36 comes to 0.295 + 0.259 + 0.072 = 0.626.
    float width = -gap;
    for (char letter : text) {
        width += LetterWidth(letter) * height + gap;
    }
    float x = centre.x - width / 2.0f;
    std::vector<Shape> letters;
    for (char letter : text) {
        const float w = LetterWidth(letter) * height;
        letters.push_back(Letter(letter, {x, centre.y - height / 2.0f}, {w, height}, stroke));
        x += w + gap;
    }
    // at() makes an empty text throw here instead of reading past the end.
    Shape word = letters.at(0);
    for (std::size_t i = 1; i < letters.size(); ++i) {
        word = word.Plus(letters[i]);
    }
    return word;
}

// Side view of a car facing right, in unit coordinates: a larger x is nearer the nose, a smaller y
// is higher. The defaults form a complete car, so a table entry names just what differs, and Car
// derives lights, windows, doors and bumpers from these few numbers.
struct CarStyle {
    Color body;
    float front = 0.86f;      ///< x of the nose
    float back = 0.14f;       ///< x of the tail
    float top = 0.47f;        ///< top of the lower body
    float bottom = 0.68f;     ///< underside
    float cabinBack = 0.26f;  ///< cabin base, rear end
    float cabinFront = 0.66f; ///< cabin base, front end
    float roofBack = 0.32f;
    float roofFront = 0.56f;
    float roof = 0.29f; ///< y of the roof
    // Tyre radius. Car sets the axle this far above a fixed ground line, so wheels of any size
    // stand on it.
    float wheel = 0.095f;
    float wheelBack = 0.29f;
    float wheelFront = 0.71f;
    // The four switches add parts that Car paints at a fitting depth in its stack of layers.
    bool taxiSign = false;
    bool spoiler = false;
    bool spareWheel = false;
    bool bed = false; ///< open load bed behind the cabin
};

// The position in the array is the number in the sprite's name, and MakeAll loops over the same
// count of 7. Entries must keep the field order of CarStyle.
const std::array<CarStyle, 7> kCars = {{
    // 0: red hatchback
    {.body = Color::Hex(0xe53935),
     .front = 0.84f,
     .back = 0.16f,
     .cabinBack = 0.2f,
     .roofBack = 0.22f,
     .roofFront = 0.52f},
    // 1: blue sedan, long and low
    {.body = Color::Hex(0x1e88e5),
     .front = 0.9f,
     .back = 0.1f,
     .top = 0.49f,
     .cabinBack = 0.28f,
     .cabinFront = 0.68f,
     .roofBack = 0.36f,
     .roofFront = 0.56f,
     .roof = 0.32f},
    // 2: yellow taxi
    {.body = Color::Hex(0xfdd835),
     .front = 0.88f,
     .back = 0.12f,
     .top = 0.48f,
     .cabinBack = 0.27f,
     .cabinFront = 0.67f,
     .roofBack = 0.34f,
     .roofFront = 0.57f,
     .roof = 0.31f,
     .taxiSign = true},
    // 3: green pickup
    {.body = Color::Hex(0x43a047),
     .front = 0.88f,
     .back = 0.1f,
     .top = 0.46f,
     .cabinBack = 0.44f,
     .cabinFront = 0.7f,
     .roofBack = 0.45f,
     .roofFront = 0.6f,
     .roof = 0.27f,
     .wheelBack = 0.27f,
     .wheelFront = 0.73f,
     .bed = true},
    // 4: orange sports car, low with a spoiler
    {.body = Color::Hex(0xfb8c00),
     .front = 0.92f,
     .back = 0.08f,
     .top = 0.52f,
     .bottom = 0.69f,
     .cabinBack = 0.24f,
     .cabinFront = 0.7f,
     .roofBack = 0.38f,
     .roofFront = 0.54f,
     .roof = 0.38f,
     .wheel = 0.09f,
     .wheelBack = 0.26f,
     .wheelFront = 0.74f,
     .spoiler = true},
    // 5: purple van, tall box
    {.body = Color::Hex(0x8e24aa),
     .front = 0.87f,
     .back = 0.13f,
     .top = 0.45f,
     .cabinBack = 0.13f,
     .cabinFront = 0.78f,
     .roofBack = 0.15f,
     .roofFront = 0.68f,
     .roof = 0.2f,
     .wheel = 0.09f},
    // 6: teal off-roader, tall with big wheels and a spare
    {.body = Color::Hex(0x00897b),
     .front = 0.85f,
     .back = 0.15f,
     .top = 0.42f,
     .bottom = 0.62f,
     .cabinBack = 0.2f,
     .cabinFront = 0.64f,
     .roofBack = 0.2f,
     .roofFront = 0.6f,
     .roof = 0.22f,
     .wheel = 0.12f,
     .wheelBack = 0.3f,
     .wheelFront = 0.7f,
     .spareWheel = true},
}};

// The members are roles, not fixed materials: World paints the volcano's lava with `water` and the
// dunes, the peak and the cone's shaded side with `cells`.
struct WorldPalette {
    Color sky;
    Color ground;
    Color cells;
    Color water;
    Color hint;
};

// Entries are positional, in the order sky, ground, cells, water, hint, and their index must match
// the scenery chosen by the switch in World.
const std::array<WorldPalette, 4> kWorlds = {{
    {Color::Hex(0xbfe6ff), Color::Hex(0x5cb338), Color::Hex(0xa5dc86), Color::Hex(0x2f86d9),
     Color::Hex(0xffd740)},
    {Color::Hex(0xffe9b8), Color::Hex(0xe2bb6e), Color::Hex(0xf3ddab), Color::Hex(0x1fb5a6),
     Color::Hex(0x40e0f0)},
    {Color::Hex(0xdff2ff), Color::Hex(0xf7fbff), Color::Hex(0xaee0f5), Color::Hex(0x1f4e79),
     Color::Hex(0xff9800)},
    {Color::Hex(0x4b3d55), Color::Hex(0x5b6067), Color::Hex(0x3a3d42), Color::Hex(0xff7a1a),
     Color::Hex(0xb2ff59)},
}};

} // namespace

std::vector<Sprite> SpriteBook::MakeAll() {
    std::vector<Sprite> all;
    // The bounds 13, 7 and 4 in these loops repeat the sizes of kOpenSides, kCars and kWorlds. Too
    // large a bound throws in the sprite's method; too small a one silently leaves sprites out.
    for (int i = 0; i < 13; ++i) {
        all.push_back({"tile_" + std::to_string(i), Tile(i)});
    }
    all.push_back({"coin", Coin()});
    all.push_back({"token_shuffle", ShuffleToken()});
    all.push_back({"token_slowdown", SlowDownToken()});
    all.push_back({"icon_fastforward", FastForwardIcon()});
    all.push_back({"icon_pause", PauseIcon()});
    all.push_back({"icon_settings", SettingsIcon()});
    all.push_back({"icon_shop", ShopIcon()});
    for (int i = 0; i < 7; ++i) {
        all.push_back({"car_" + std::to_string(i), Car(i)});
    }
    for (int i = 0; i < 4; ++i) {
        all.push_back({"world_" + std::to_string(i), World(i)});
    }
    all.push_back({"lock", Lock()});
    all.push_back({"checkmark", Checkmark()});
    all.push_back({"hand_pointer", HandPointer()});
    // The numbers are positions in Button's `looks` table, so these names depend on its order.
    all.push_back({"button_white", Button(0)});
    all.push_back({"button_green", Button(1)});
    all.push_back({"button_orange", Button(2)});
    all.push_back({"toggle_on", Toggle(true)});
    all.push_back({"toggle_off", Toggle(false)});
    all.push_back({"panel", Panel()});
    all.push_back({"nameplate", Nameplate()});
    all.push_back({"glow", Glow()});
    all.push_back({"white", White()});
    all.push_back({"highlight", Highlight()});
    return all;
}

// Paints slab, kerb, road, lane dashes and finally the markers of the start and end pieces. Which
// arms the road gets comes from kOpenSides, so a new piece needs a row there and a higher count in
// MakeAll.
Canvas SpriteBook::Tile(int pieceIndex) {
    Canvas c(256, 256);
    const auto& open = kOpenSides.at(static_cast<size_t>(pieceIndex));
    // The tile is laid out square, board up at the top, then carried into the board camera's view.
    const TileView view = BoardView();
    auto seen = [&](const Shape& s) { return s.Mapped(view.origin, view.axisX, view.axisY); };

    Shape slab = seen(Shape::RoundRect(kMid, {0.46f, 0.46f}, 0.12f));
    DropShadow(c, slab);
    c.Fill(slab, Color::Hex(0x5e9e4e));
    // Slightly smaller than the slab, so a darker green border 0.03 wide, measured before the
    // mapping, remains round the grass.
    c.Fill(seen(Shape::RoundRect(kMid, {0.43f, 0.43f}, 0.1f)),
           VerticalGradient(Color::Hex(0xb3e296), Color::Hex(0x9fd582), 0.1f, 0.9f));

    constexpr float half = 0.17f; // half the road's width
    // The rounded middle square joins the arms. On a bend its free corner stays visible and rounds
    // the outside of the curve.
    Shape road = Shape::RoundRect(kMid, {half, half}, 0.06f);
    for (int side = 0; side < 4; ++side) {
        if (!open[static_cast<size_t>(side)]) {
            continue;
        }
        V2 d = kSideDir[static_cast<size_t>(side)];
        // Arm from the centre out past the slab's edge; the slab's outline clips it below.
        V2 centre = kMid + d * 0.25f;
        // The arm's long half extent follows its direction. The right arm has its centre at (0.75,
        // 0.5) and covers x from 0.5 to 1 and y from 0.33 to 0.67.
        V2 extent = d.x != 0.0f ? V2{0.25f, half} : V2{half, 0.25f};
        road = road.Plus(Shape::RoundRect(centre, extent, 0.0f));
    }
    road = seen(road).Within(slab);
    // The kerb is the road widened by 0.02 and painted first, so the road leaves just its rim
    // uncovered. Growing pushes it past the slab's edge at the open sides, hence the second
    // clipping.
    c.Fill(road.Grown(0.02f).Within(slab), Color::Hex(0x8d939b));
    c.Fill(road, Color::Hex(0x474c54));

    // Dashed lane line from each open side to the centre.
    const Color lane = Color::Hex(0xf4f1e6);
    for (int side = 0; side < 4; ++side) {
        if (!open[static_cast<size_t>(side)]) {
            continue;
        }
        V2 d = kSideDir[static_cast<size_t>(side)];
        // Gives dashes starting at 0.43, 0.31, 0.19 and 0.07 from the centre. The max keeps the
        // last one from running into the middle, where the dot below takes over.
        for (float t = 0.43f; t > 0.06f; t -= 0.12f) {
            c.Fill(seen(Shape::Line(kMid + d * t, kMid + d * std::max(t - 0.065f, 0.05f), 0.026f)), lane);
        }
    }
    c.Fill(seen(Shape::Circle(kMid, 0.024f)), lane);

    if (pieceIndex == 11) {
        // Start: a chequered square over the junction.
        constexpr int n = 4;
        constexpr float cell = 0.065f;
        // Four cells of 0.065 make a square 0.26 wide, so it starts at 0.37 and ends at 0.63.
        float origin = 0.5f - cell * n / 2.0f;
        // A dark plate 0.012 larger on each side frames the chequers, so the light cells at the
        // edge stand out from the road.
        c.Fill(seen(Shape::RoundRect(kMid, {cell * n / 2.0f + 0.012f, cell * n / 2.0f + 0.012f}, 0.02f)),
               Color::Hex(0x202020));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                V2 at{origin + cell * (static_cast<float>(x) + 0.5f),
                      origin + cell * (static_cast<float>(y) + 0.5f)};
                c.Fill(seen(Shape::RoundRect(at, {cell / 2.0f, cell / 2.0f}, 0.0f)),
                       (x + y) % 2 ? Color::Hex(0x202020) : Color::Hex(0xfafafa));
            }
        }
    }
    if (pieceIndex == 12) {
        // End: a flag standing upright in the free quarter, between the closed up and right sides.
        V2 foot = view.On({0.69f, 0.31f});
        V2 top = foot - V2{0.0f, 0.25f};
        Shape pole = Shape::Line(foot, top, 0.024f);
        Shape flag = Shape::Polygon({top + V2{0.012f, 0.0f}, top + V2{0.2f, 0.055f}, top + V2{0.012f, 0.11f}})
                         .Grown(0.008f);
        // Pole and flag cast one joint shadow, so neither throws one onto the other.
        DropShadow(c, pole.Plus(flag), 0.015f, 4.0f);
        c.Fill(Shape::Circle(foot, 0.03f), Color::Hex(0x3e3e3e));
        c.Fill(pole, Color::Hex(0x5d5d5d));
        c.Fill(flag, Color::Hex(0xe53935));
    }
    return c;
}

Canvas SpriteBook::Coin() {
    Canvas c(256, 256);
    Shape disc = Shape::Circle(kMid, 0.44f);
    DropShadow(c, disc);
    c.Fill(disc, Color::Hex(0xc8901a));
    // The face leaves 0.04 of the dark disc visible as the coin's rim; the ring and the star are
    // then laid on top as relief.
    c.Fill(Shape::Circle(kMid, 0.4f),
           VerticalGradient(Color::Hex(0xffd54f), Color::Hex(0xf2b52a), 0.1f, 0.9f));
    c.Fill(Shape::Ring(kMid, 0.31f, 0.026f), Color::Hex(0xd9a21f));
    c.Fill(Star(kMid, 0.2f, 0.085f, 5).Grown(0.01f), Color::Hex(0xfff0a8));
    // The triangle keeps points with x + y below 0.62, which cuts the ring down to a gleam at the
    // upper left.
    c.Fill(Shape::Ring(kMid, 0.355f, 0.022f)
               .Within(Shape::Polygon({{0.0f, 0.0f}, {0.62f, 0.0f}, {0.0f, 0.62f}})),
           kWhite.WithAlpha(0.45f));
    return c;
}

Canvas SpriteBook::ShuffleToken() {
    Canvas c(256, 256);
    const Color face = Color::Hex(0x7e57c2);
    TokenDisc(c, Color::Hex(0x4f2f8f), face);
    // The arrows mirror each other about y = 0.495, so their slanted parts cross in the middle of
    // the token.
    Shape over = Arrow({{0.25f, 0.36f}, {0.4f, 0.36f}, {0.58f, 0.63f}, {0.77f, 0.63f}}, 0.06f, 0.09f);
    Shape under = Arrow({{0.25f, 0.63f}, {0.4f, 0.63f}, {0.58f, 0.36f}, {0.77f, 0.36f}}, 0.06f, 0.09f);
    Glyph(c, under);
    // A gap in the face colour where one arrow crosses the other.
    c.Fill(Shape::Polyline({{0.4f, 0.36f}, {0.58f, 0.63f}}, 0.12f), face);
    Glyph(c, over);
    return c;
}

Canvas SpriteBook::SlowDownToken() {
    Canvas c(256, 256);
    TokenDisc(c, Color::Hex(0x1b5e9e), Color::Hex(0x2e86de));
    // Hourglass.
    Shape glass =
        Shape::Polygon(
            {{0.37f, 0.31f}, {0.63f, 0.31f}, {0.525f, 0.5f}, {0.63f, 0.69f}, {0.37f, 0.69f}, {0.475f, 0.5f}})
            .Grown(0.012f);
    Shape frame = Shape::RoundRect({0.5f, 0.285f}, {0.17f, 0.028f}, 0.02f)
                      .Plus(Shape::RoundRect({0.5f, 0.715f}, {0.17f, 0.028f}, 0.02f));
    DropShadow(c, glass.Plus(frame), 0.025f, 5.0f);
    c.Fill(glass, Color::Hex(0xe3f2fd));
    const Color sand = Color::Hex(0xffc94a);
    // The sand is a triangle in the upper bulb, a thin stream through the neck and a heap in the
    // lower bulb. The pieces share the points where they meet, so the stream looks unbroken.
    c.Fill(Shape::Polygon({{0.42f, 0.37f}, {0.58f, 0.37f}, {0.5f, 0.48f}}), sand);
    c.Fill(Shape::Line({0.5f, 0.48f}, {0.5f, 0.62f}, 0.012f), sand);
    c.Fill(Shape::Polygon({{0.405f, 0.665f}, {0.5f, 0.585f}, {0.595f, 0.665f}}), sand);
    // Painted last so that the two bars cover the glass's upper and lower edges.
    c.Fill(frame, kWhite);
    return c;
}

Canvas SpriteBook::FastForwardIcon() {
    Canvas c(256, 256);
    Shape a = Shape::Polygon({{0.2f, 0.28f}, {0.5f, 0.5f}, {0.2f, 0.72f}}).Grown(0.03f);
    Shape b = Shape::Polygon({{0.5f, 0.28f}, {0.8f, 0.5f}, {0.5f, 0.72f}}).Grown(0.03f);
    // Joining the triangles first gives them one shadow; as separate glyphs the second would cast
    // its shadow on the first.
    Glyph(c, a.Plus(b));
    return c;
}

Canvas SpriteBook::PauseIcon() {
    Canvas c(256, 256);
    // The bars span x from 0.295 to 0.445 and from 0.555 to 0.705, symmetrical about the middle.
    Glyph(c, Shape::RoundRect({0.37f, 0.5f}, {0.075f, 0.23f}, 0.04f)
                 .Plus(Shape::RoundRect({0.63f, 0.5f}, {0.075f, 0.23f}, 0.04f)));
    return c;
}

Canvas SpriteBook::SettingsIcon() {
    Canvas c(256, 256);
    constexpr int teeth = 8;
    std::vector<V2> rim;
    // Each tooth adds five points in order of angle: root, two tip corners, root, and a point
    // halfway to the next tooth. That last one keeps the valley out on the 0.3 circle, where a
    // straight edge between roots would cut inward.
    for (int i = 0; i < teeth; ++i) {
        float a = 2.0f * kPi * static_cast<float>(i) / teeth;
        float step = 2.0f * kPi / teeth;
        rim.push_back(Polar(kMid, 0.3f, a - 0.2f));
        rim.push_back(Polar(kMid, 0.4f, a - 0.12f));
        rim.push_back(Polar(kMid, 0.4f, a + 0.12f));
        rim.push_back(Polar(kMid, 0.3f, a + 0.2f));
        rim.push_back(Polar(kMid, 0.3f, a + step / 2.0f));
    }
    // The hole is cut after growing, so its radius stays 0.13.
    Glyph(c, Shape::Polygon(rim).Grown(0.02f).Minus(Shape::Circle(kMid, 0.13f)));
    return c;
}

Canvas SpriteBook::ShopIcon() {
    Canvas c(256, 256);
    Shape basket =
        Shape::Polygon({{0.27f, 0.33f}, {0.8f, 0.33f}, {0.73f, 0.57f}, {0.34f, 0.57f}}).Grown(0.02f);
    for (float x : {0.42f, 0.535f, 0.65f}) {
        // The slots are cut before the handle is added, so they can't cut into it.
        basket = basket.Minus(Shape::Line({x, 0.39f}, {x - 0.01f, 0.51f}, 0.028f));
    }
    Shape handle = Shape::Polyline({{0.13f, 0.23f}, {0.23f, 0.23f}, {0.33f, 0.65f}, {0.76f, 0.65f}}, 0.05f);
    Shape wheels = Shape::Circle({0.39f, 0.76f}, 0.055f).Plus(Shape::Circle({0.7f, 0.76f}, 0.055f));
    Glyph(c, basket.Plus(handle).Plus(wheels));
    return c;
}

// Builds the car from its style's measurements in layers: ground shadow, parts that stick out
// behind, cabin, body, glass, trim and wheels. Each step relies on later ones to hide its joints,
// so moving a Fill can expose them.
Canvas SpriteBook::Car(int index) {
    Canvas c(256, 256);
    const CarStyle& s = kCars.at(static_cast<size_t>(index));
    const Color dark = s.body.Mix(Color::Hex(0x000000), 0.3f);
    const Color light = s.body.Mix(kWhite, 0.25f);
    const Color glassColor = Color::Hex(0xbfe3f5);
    const float ground = 0.8f;
    // A default wheel of 0.095 has its axle at 0.705, the off-roader's 0.12 at 0.68; both touch
    // the ground at 0.8.
    const float wheelY = ground - s.wheel;

    c.Fill(Shape::RoundRect({0.5f, ground}, {(s.front - s.back) / 2.0f + 0.02f, 0.025f}, 0.025f),
           Color::Hex(0x000000, 0.25f), 8.0f);

    Shape body = Shape::RoundRect({(s.front + s.back) / 2.0f, (s.top + s.bottom) / 2.0f},
                                  {(s.front - s.back) / 2.0f, (s.bottom - s.top) / 2.0f}, 0.06f);
    // The cabin's base lies 0.02 below the top of the body, which is painted over it, so no gap
    // appears between them.
    Shape cabin = Shape::Polygon({{s.cabinBack, s.top + 0.02f},
                                  {s.roofBack, s.roof},
                                  {s.roofFront, s.roof},
                                  {s.cabinFront, s.top + 0.02f}})
                      .Grown(0.025f);
    // Drawn before the body, which then covers the foot of the strut.
    if (s.spoiler) {
        c.Fill(Shape::Line({s.back + 0.05f, s.top}, {s.back + 0.02f, s.top - 0.07f}, 0.03f), dark);
        c.Fill(Shape::RoundRect({s.back + 0.04f, s.top - 0.075f}, {0.06f, 0.016f}, 0.012f), dark);
    }
    if (s.spareWheel) {
        // Reaches from 0.045 behind the tail to 0.025 inside it. The body hides the inner part, so
        // the wheel seems to hang on the back.
        c.Fill(Shape::RoundRect({s.back - 0.01f, (s.top + s.bottom) / 2.0f}, {0.035f, 0.085f}, 0.03f),
               Color::Hex(0x2b2b2b));
    }
    c.Fill(cabin, s.body);
    c.Fill(body, VerticalGradient(light, s.body, s.top, s.top + 0.1f));
    // Windows: the cabin shrunk, split by a pillar.
    Shape glass = cabin.Grown(-0.035f).Within(Shape::RoundRect({0.5f, 0.0f}, {1.0f, s.top - 0.005f}, 0.0f));
    // Slightly ahead of the roof's middle, at 0.39 for the red hatchback. The door line below uses
    // the same x, so it continues the pillar.
    float pillar = (s.roofBack + s.roofFront) / 2.0f + 0.02f;
    c.Fill(glass.Minus(Shape::Line({pillar, 0.0f}, {pillar, 1.0f}, 0.03f)), glassColor);
    if (s.bed) {
        // Spans the stretch between tail and cabin, x from 0.11 to 0.41 on the pickup, and marks
        // the open bed as a dark strip.
        c.Fill(Shape::RoundRect({(s.back + s.cabinBack) / 2.0f - 0.01f, s.top - 0.01f},
                                {(s.cabinBack - s.back) / 2.0f - 0.02f, 0.018f}, 0.01f),
               dark);
    }
    if (s.taxiSign) {
        float x = (s.roofBack + s.roofFront) / 2.0f;
        // The sign's lower edge is 0.02 above the roof line while the grown cabin reaches 0.025
        // above it, so the sign sits on the roof without a gap.
        c.Fill(Shape::RoundRect({x, s.roof - 0.05f}, {0.07f, 0.03f}, 0.015f), Color::Hex(0x212121));
        c.Fill(Shape::RoundRect({x, s.roof - 0.05f}, {0.055f, 0.017f}, 0.01f), Color::Hex(0xfff59d));
    }
    // Door line, lights and bumpers.
    c.Fill(Shape::Line({pillar, s.top + 0.02f}, {pillar, s.bottom - 0.05f}, 0.012f), dark);
    c.Fill(Shape::RoundRect({s.front - 0.025f, s.top + 0.05f}, {0.022f, 0.02f}, 0.012f),
           Color::Hex(0xfff3b0));
    c.Fill(Shape::RoundRect({s.back + 0.02f, s.top + 0.05f}, {0.016f, 0.022f}, 0.01f), Color::Hex(0xd32f2f));
    c.Fill(Shape::RoundRect({(s.front + s.back) / 2.0f, s.bottom - 0.012f},
                            {(s.front - s.back) / 2.0f - 0.01f, 0.014f}, 0.012f),
           dark);
    // Wheels go on last, over body and bumper: a dark arch 0.02 wider than the tyre, the tyre, the
    // hub and its cap, each smaller than the one before.
    for (float x : {s.wheelBack, s.wheelFront}) {
        c.Fill(Shape::Circle({x, wheelY}, s.wheel + 0.02f), dark);
        c.Fill(Shape::Circle({x, wheelY}, s.wheel), Color::Hex(0x262626));
        c.Fill(Shape::Circle({x, wheelY}, s.wheel * 0.5f), Color::Hex(0xcfd4d9));
        c.Fill(Shape::Circle({x, wheelY}, s.wheel * 0.18f), Color::Hex(0x8a9199));
    }
    return c;
}

// Paints a round badge holding a small landscape. Sky, sea, sparkle and rim are common to the
// worlds; the switch adds the scenery in between.
Canvas SpriteBook::World(int index) {
    Canvas c(256, 256);
    const WorldPalette& w = kWorlds.at(static_cast<size_t>(index));
    Shape badge = Shape::Circle(kMid, 0.45f);
    // For layers that are wider than the badge. Scenery that fits inside the circle is filled
    // without it.
    auto clip = [&](const Shape& s) { return s.Within(badge); };
    DropShadow(c, badge);
    c.Fill(badge, VerticalGradient(w.sky.Mix(kWhite, 0.3f), w.sky, 0.05f, 0.6f));
    // Water fills the lower part, the island sits on it.
    c.Fill(clip(Shape::RoundRect({0.5f, 0.85f}, {0.6f, 0.25f}, 0.0f)), w.water);
    c.Fill(clip(Shape::RoundRect({0.5f, 0.63f}, {0.6f, 0.006f}, 0.0f)), w.water.Mix(kWhite, 0.35f));
    // A flat capsule from y = 0.57 to 0.75, overlapping the water's upper edge at 0.6. The green
    // and the frozen world use it; the others draw their own land.
    Shape island = Shape::RoundRect({0.5f, 0.66f}, {0.3f, 0.09f}, 0.09f);

    switch (index) {
    case 0: { // green island: grass, cells, two round trees
        c.Fill(island, w.ground);
        for (int i = 0; i < 3; ++i) {
            float x = 0.38f + 0.12f * static_cast<float>(i);
            c.Fill(Shape::RoundRect({x, 0.64f}, {0.05f, 0.035f}, 0.015f), w.cells);
        }
        // Each entry is a crown's centre and radius. The trunk starts inside the crown and is
        // painted first, so the crown covers its top; the lighter spot sits up and to the left.
        for (auto [x, y, r] :
             {std::array<float, 3>{0.36f, 0.42f, 0.11f}, std::array<float, 3>{0.6f, 0.38f, 0.13f}}) {
            c.Fill(Shape::Line({x, y + r * 0.4f}, {x, 0.6f}, 0.035f), Color::Hex(0x8d5a2b));
            c.Fill(Shape::Circle({x, y}, r), Color::Hex(0x3f9a2c));
            c.Fill(Shape::Circle({x - r * 0.3f, y - r * 0.3f}, r * 0.45f), Color::Hex(0x5cb338));
        }
        break;
    }
    case 1: { // desert: dunes, an oasis pool and a cactus
        // The dunes are large circles with centres low in the badge, so just their tops, near y =
        // 0.57, show as gentle hills.
        c.Fill(clip(Shape::Circle({0.3f, 0.95f}, 0.38f)), w.cells);
        c.Fill(clip(Shape::Circle({0.75f, 1.0f}, 0.42f)), w.ground);
        c.Fill(Shape::RoundRect({0.4f, 0.74f}, {0.12f, 0.035f}, 0.035f), w.water);
        const Color cactus = Color::Hex(0x3e8e41);
        c.Fill(Shape::Line({0.64f, 0.66f}, {0.64f, 0.36f}, 0.07f), cactus);
        // Both arms start on the trunk's middle line at x = 0.64, so they merge with it in one
        // colour.
        c.Fill(Shape::Polyline({{0.64f, 0.54f}, {0.55f, 0.54f}, {0.55f, 0.44f}}, 0.05f), cactus);
        c.Fill(Shape::Polyline({{0.64f, 0.49f}, {0.73f, 0.49f}, {0.73f, 0.41f}}, 0.05f), cactus);
        c.Fill(Shape::Circle({0.28f, 0.28f}, 0.07f), Color::Hex(0xffb300));
        break;
    }
    case 2: { // frozen island: snowy peak over an ice shelf
        // The snow cap below shares this peak's apex and has a jagged lower edge. The island
        // follows and hides the mountain's foot.
        c.Fill(Shape::Polygon({{0.26f, 0.64f}, {0.5f, 0.26f}, {0.74f, 0.64f}}).Grown(0.01f), w.cells);
        c.Fill(
            Shape::Polygon(
                {{0.41f, 0.4f}, {0.5f, 0.26f}, {0.59f, 0.4f}, {0.54f, 0.37f}, {0.5f, 0.41f}, {0.46f, 0.37f}})
                .Grown(0.01f),
            w.ground);
        c.Fill(island, w.ground);
        c.Fill(Shape::RoundRect({0.5f, 0.7f}, {0.24f, 0.02f}, 0.02f), w.cells);
        for (auto [x, y] :
             {std::array<float, 2>{0.3f, 0.3f}, {0.7f, 0.24f}, {0.76f, 0.42f}, {0.22f, 0.46f}}) {
            c.Fill(Shape::Circle({x, y}, 0.018f), kWhite);
        }
        break;
    }
    // Handles index 3; larger ones have already thrown at the palette lookup.
    default: { // volcano: basalt cone, lava at the crater and in the sea
        c.Fill(Shape::Polygon({{0.18f, 0.68f}, {0.42f, 0.3f}, {0.58f, 0.3f}, {0.82f, 0.68f}}).Grown(0.01f),
               w.ground);
        c.Fill(Shape::Polygon({{0.3f, 0.68f}, {0.45f, 0.42f}, {0.5f, 0.68f}}), w.cells);
        // The glowing crater covers the flat top of the cone and the upper ends of the two lava
        // streams, so they seem to flow out of it.
        c.Fill(Shape::RoundRect({0.5f, 0.3f}, {0.085f, 0.02f}, 0.02f), w.water);
        c.Fill(Shape::Polyline({{0.47f, 0.31f}, {0.44f, 0.4f}, {0.47f, 0.48f}, {0.43f, 0.58f}}, 0.03f),
               w.water);
        c.Fill(Shape::Polyline({{0.54f, 0.31f}, {0.58f, 0.42f}, {0.56f, 0.5f}}, 0.025f), w.water);
        c.Fill(Shape::Circle({0.47f, 0.2f}, 0.05f), Color::Hex(0x8a8a8a, 0.8f));
        c.Fill(Shape::Circle({0.55f, 0.14f}, 0.065f), Color::Hex(0x9a9a9a, 0.7f));
        break;
    }
    }
    // Hint-coloured sparkle and the badge's rim.
    c.Fill(Star({0.78f, 0.3f}, 0.05f, 0.018f, 4), w.hint);
    // Covers radii 0.43 to 0.47 and so hides the edge at 0.45 where the clipped layers end. It has
    // to stay after the scenery.
    c.Fill(Shape::Ring(kMid, 0.45f, 0.04f), kWhite);
    c.Fill(Shape::Ring(kMid, 0.472f, 0.01f), Color::Hex(0x000000, 0.25f));
    return c;
}

Canvas SpriteBook::Lock() {
    Canvas c(256, 256);
    const Color steel = Color::Hex(0x9aa3ad);
    // The rectangle ends at the ring's centre height and leaves the upper half. The legs continue
    // it downward at x = 0.5 -+ 0.145, and the body, painted later, covers their lower ends.
    Shape shackle = Shape::Ring({0.5f, 0.38f}, 0.145f, 0.07f)
                        .Within(Shape::RoundRect({0.5f, 0.2f}, {0.3f, 0.18f}, 0.0f))
                        .Plus(Shape::RoundRect({0.355f, 0.44f}, {0.035f, 0.07f}, 0.0f))
                        .Plus(Shape::RoundRect({0.645f, 0.44f}, {0.035f, 0.07f}, 0.0f));
    Shape body = Shape::RoundRect({0.5f, 0.64f}, {0.25f, 0.2f}, 0.06f);
    DropShadow(c, shackle.Plus(body));
    c.Fill(shackle, VerticalGradient(steel.Mix(kWhite, 0.3f), steel, 0.22f, 0.5f));
    c.Fill(body, Color::Hex(0xc98a16));
    // As wide as the body but ending at y = 0.80 against 0.84, so a darker strip at the bottom
    // gives the lock some thickness.
    c.Fill(Shape::RoundRect({0.5f, 0.62f}, {0.25f, 0.18f}, 0.06f),
           VerticalGradient(Color::Hex(0xffd060), Color::Hex(0xf2b233), 0.44f, 0.8f));
    const Color hole = Color::Hex(0x5a3e0a);
    c.Fill(Shape::Circle({0.5f, 0.59f}, 0.045f), hole);
    c.Fill(Shape::Polygon({{0.48f, 0.6f}, {0.52f, 0.6f}, {0.535f, 0.71f}, {0.465f, 0.71f}}).Grown(0.008f),
           hole);
    return c;
}

Canvas SpriteBook::Checkmark() {
    Canvas c(256, 256);
    TokenDisc(c, Color::Hex(0x2e7d32), Color::Hex(0x43a047));
    // One polyline rather than two lines, so the tick and its corner form a single stroke with one
    // shadow.
    Glyph(c, Shape::Polyline({{0.3f, 0.52f}, {0.44f, 0.66f}, {0.71f, 0.36f}}, 0.09f));
    return c;
}

Canvas SpriteBook::HandPointer() {
    Canvas c(256, 256);
    // Index finger up; its tip is the pointing spot, near (0.45, 0.12).
    Shape finger = Shape::Line({0.45f, 0.19f}, {0.45f, 0.55f}, 0.13f);
    Shape palm = Shape::RoundRect({0.55f, 0.66f}, {0.17f, 0.16f}, 0.08f);
    Shape knuckles = Shape::Line({0.57f, 0.5f}, {0.57f, 0.6f}, 0.11f)
                         .Plus(Shape::Line({0.67f, 0.53f}, {0.67f, 0.62f}, 0.1f));
    Shape thumb = Shape::Line({0.37f, 0.66f}, {0.3f, 0.55f}, 0.11f);
    Shape cuff = Shape::RoundRect({0.56f, 0.87f}, {0.15f, 0.055f}, 0.025f);
    Shape hand = finger.Plus(palm).Plus(knuckles).Plus(thumb);
    const Color ink = Color::Hex(0x2f3437);
    DropShadow(c, hand.Plus(cuff).Grown(0.025f), 0.025f, 6.0f);
    // The outline is the whole hand and cuff grown by 0.025; the white and blue fills then leave a
    // dark line of that width around them.
    c.Fill(hand.Plus(cuff).Grown(0.025f), ink);
    c.Fill(hand, kWhite);
    c.Fill(cuff, Color::Hex(0x42a5f5));
    // Creases between the folded fingers.
    c.Fill(Shape::Line({0.515f, 0.47f}, {0.515f, 0.6f}, 0.014f), ink);
    c.Fill(Shape::Line({0.622f, 0.5f}, {0.622f, 0.62f}, 0.014f), ink);
    return c;
}

Canvas SpriteBook::Button(int style) {
    Canvas c(256, 256);
    struct Look {
        Color lip, top, bottom;
    };
    // Ordered by `style`: white, green, orange.
    const std::array<Look, 3> looks = {{
        {Color::Hex(0xc9ccd1), Color::Hex(0xffffff),
         Color::Hex(0xffffff)}, // face stays pure white for tinting
        {Color::Hex(0x2e7d32), Color::Hex(0x72c776), Color::Hex(0x4caf50)},
        {Color::Hex(0xc75b00), Color::Hex(0xffb74d), Color::Hex(0xfb8c00)},
    }};
    const Look& look = looks.at(static_cast<size_t>(style));
    Shape face = Shape::RoundRect({0.5f, 0.47f}, {0.46f, 0.42f}, 0.14f);
    DropShadow(c, face.Moved({0.0f, 0.04f}), 0.02f, 6.0f);
    // The same shape 0.04 lower in a darker colour; what the face leaves uncovered looks like the
    // button's thickness.
    c.Fill(face.Moved({0.0f, 0.04f}), look.lip);
    c.Fill(face, VerticalGradient(look.top, look.bottom, 0.1f, 0.85f));
    // With style 0 the alpha is 0, so this shine adds nothing to the white button.
    c.Fill(Shape::RoundRect({0.5f, 0.16f}, {0.36f, 0.035f}, 0.035f),
           kWhite.WithAlpha(style == 0 ? 0.0f : 0.3f));
    return c;
}

Canvas SpriteBook::Toggle(bool on) {
    // Drawn for a 240 x 110 switch and squeezed into the 2:1 image, so that the stretch back to
    // the switch's shape keeps the knob round.
    Canvas c(512, 256);
    constexpr float kWidth = 240.0f / 110.0f;
    // Squeezes x by 2 / 2.18 = 0.917 and leaves y alone. The knob's half width drops from 79.4 to
    // 72.7 pixels, and at 240 x 110 both its half axes come to about 34. Anything round or
    // lettered has to pass through here to keep its proportions.
    const auto seen = [](const Shape& s) {
        return s.Mapped({0.0f, 0.0f}, {2.0f / kWidth, 0.0f}, {0.0f, 1.0f});
    };
    constexpr float kCentreX = kWidth / 2.0f;
    constexpr float kHalfLength = 1.0f;
    constexpr float kHalfHeight = 0.38f;
    constexpr float kY = 0.46f;
    const Color lip = on ? Color::Hex(0x2e7d32) : Color::Hex(0x8a9097);
    const Color top = on ? Color::Hex(0x72c776) : Color::Hex(0xe3e6e9);
    const Color bottom = on ? Color::Hex(0x4caf50) : Color::Hex(0xc4c9ce);
    const Shape track = seen(Shape::RoundRect({kCentreX, kY}, {kHalfLength, kHalfHeight}, kHalfHeight));
    DropShadow(c, track.Moved({0.0f, 0.05f}), 0.02f, 6.0f);
    c.Fill(track.Moved({0.0f, 0.05f}), lip);
    c.Fill(track, VerticalGradient(top, bottom, kY - kHalfHeight, kY + kHalfHeight));

    // The knob sits at the right end when on, at the left when off; the word fills the other end.
    constexpr float kKnob = 0.31f;
    // Puts the knob's centre on the centre of the track's round end, 0.62 from the middle, so the
    // margin round it is an even 0.07.
    const float travel = kHalfLength - kHalfHeight;
    const V2 knob{kCentreX + (on ? travel : -travel), kY};
    const Shape disc = seen(Shape::Circle(knob, kKnob));
    DropShadow(c, disc, 0.025f, 5.0f);
    c.Fill(disc, Color::Hex(0xdadde0));
    // Smaller by 0.03 and raised by 0.015, which leaves a grey edge 0.045 thick below and 0.015
    // above, like shading.
    c.Fill(seen(Shape::Circle({knob.x, knob.y - 0.015f}, kKnob - 0.03f)), kWhite);

    // Takes the midpoint between the track's free end and the knob's nearer edge, then moves 0.04
    // toward the knob, because the rounded end leaves less room there. For "ON" that is (0.091 +
    // 1.401) / 2 + 0.04 = 0.786.
    const float wordX = on ? (kCentreX - kHalfLength + knob.x - kKnob) / 2.0f + 0.04f
                           : (knob.x + kKnob + kCentreX + kHalfLength) / 2.0f - 0.04f;
    const Shape word = seen(Word(on ? "ON" : "OFF", {wordX, kY}, 0.36f, 0.085f));
    // White letters with a shadow stand out on the green track; the pale track gets plain grey
    // ones instead.
    if (on) {
        Glyph(c, word);
    } else {
        c.Fill(word, Color::Hex(0x5f656c));
    }
    return c;
}

Canvas SpriteBook::Panel() {
    Canvas c(512, 512);
    Shape outer = Shape::RoundRect(kMid, {0.47f, 0.47f}, 0.08f);
    // Feather counts pixels, so 12 on this 512-pixel image softens the same share of it as 6 on a
    // 256-pixel one.
    DropShadow(c, outer, 0.015f, 12.0f);
    c.Fill(outer, Color::Hex(0x3b5b92));
    c.Fill(Shape::RoundRect(kMid, {0.445f, 0.445f}, 0.06f), Color::Hex(0xfff8ec));
    return c;
}

Canvas SpriteBook::Nameplate() {
    Canvas c(512, 256); // unit = 256 px: x spans 0..2
    const Color tail = Color::Hex(0xb71c1c);
    const Color fold = Color::Hex(0x7f0000);
    // The two tails mirror each other about x = 1, and their fifth points cut the notches in the
    // ends. Changing one side means changing the other to match.
    Shape left =
        Shape::Polygon({{0.04f, 0.36f}, {0.42f, 0.36f}, {0.42f, 0.8f}, {0.04f, 0.8f}, {0.17f, 0.58f}});
    Shape right =
        Shape::Polygon({{1.96f, 0.36f}, {1.58f, 0.36f}, {1.58f, 0.8f}, {1.96f, 0.8f}, {1.83f, 0.58f}});
    Shape band = Shape::RoundRect({1.0f, 0.47f}, {0.72f, 0.25f}, 0.04f);
    DropShadow(c, left.Plus(right).Plus(band), 0.03f, 8.0f);
    c.Fill(left.Grown(0.006f), tail);
    c.Fill(right.Grown(0.006f), tail);
    // Dark triangles below the band's ends link it to the lower tails and suggest ribbon folded
    // behind. Band and tails must keep these meeting points if they are moved.
    c.Fill(Shape::Polygon({{0.28f, 0.72f}, {0.42f, 0.72f}, {0.42f, 0.82f}}), fold);
    c.Fill(Shape::Polygon({{1.72f, 0.72f}, {1.58f, 0.72f}, {1.58f, 0.82f}}), fold);
    c.Fill(band, VerticalGradient(Color::Hex(0xef5350), Color::Hex(0xd32f2f), 0.22f, 0.72f));
    // Subtracting a slightly smaller rectangle leaves a thin frame 0.015 wide inside the band.
    c.Fill(Shape::RoundRect({1.0f, 0.47f}, {0.68f, 0.21f}, 0.03f)
               .Minus(Shape::RoundRect({1.0f, 0.47f}, {0.665f, 0.195f}, 0.025f)),
           Color::Hex(0xffcdd2, 0.7f));
    return c;
}

Canvas SpriteBook::Glow() {
    Canvas c(256, 256);
    c.Fill(Shape::Circle(kMid, 0.5f), [](V2 p) {
        float dx = p.x - 0.5f;
        float dy = p.y - 0.5f;
        // Falls from 1 at the centre to 0 at the circle's edge. The curve below flattens at both
        // ends, giving alpha 0.5 at half the radius, so neither a peak nor a rim is visible.
        float t = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 0.5f);
        return kWhite.WithAlpha(t * t * (3.0f - 2.0f * t));
    });
    return c;
}

Canvas SpriteBook::White() {
    Canvas c(4, 4);
    c.Fill(Full(), kWhite);
    return c;
}

Canvas SpriteBook::Highlight() {
    Canvas c(256, 256);
    // The feather is about 20 pixels, while the shape's edge lies 0.1, or 25.6 pixels, from the
    // border, so the softening isn't cut off by the image.
    c.Fill(Shape::RoundRect(kMid, {0.4f, 0.4f}, 0.1f), kWhite, 0.08f * 256.0f);
    return c;
}

} // namespace assetgen

// Icons in one sticker style: gradient-filled shapes with a dark outline of their own colour, a soft
// shadow and a gloss over the upper half. Each icon is designed on a 100 x 100 grid and rendered
// at 192 px (96 design px).
#include <cmath>
#include <string>

#include "Style.h"
#include "Text.h"

namespace art {
namespace {

// Pixel size of the icon canvases. K starts out from the same number, so the 100-unit grid fills
// the canvas exactly.
constexpr int kIcon = 192;
// Grid unit in pixels: 1.92 for icons; the larger shop pictures set it for the time they draw.
float K = kIcon / 100.0f;
// Switches the grid scale for as long as the object lives and then puts the old one back, also
// when a draw function leaves early. It must be a named local: a temporary would restore K before
// anything was drawn. Everything that goes through P and U meanwhile uses the new scale.
struct GridScale {
    // The old K is stored in the initialiser list, before the body overwrites it. GridScale(256)
    // makes one grid unit 2.56 px.
    explicit GridScale(int px) : saved(K) { K = static_cast<float>(px) / 100.0f; }
    ~GridScale() { K = saved; }
    float saved;
};

// Converts a grid position to pixels. It scales without shifting, so it also works for
// differences, as in at[1] + P(0, -9) in Symbols.
V2 P(float x, float y) { return {x * K, y * K}; }
// Converts a grid length to pixels, for example 3.4 to about 6.5 px at icon size. The shape
// functions work in pixels, so each radius or width needs it, while angles and point counts don't.
float U(float v) { return v * K; }

// The four colours of a swatch run from light through base and dark to deep. The deep one serves
// as the outline colour in Opts, so it has to stand out against the other three.
const Swatch kGold = SwatchOf(0xFFF4A6, 0xFFCB3A, 0xF0930E, 0x99500A);
const Swatch kGreenI = SwatchOf(0xB8F58A, 0x3FCB5C, 0x1F9346, 0x0E5A2A);
const Swatch kBlueI = SwatchOf(0xA8E4FF, 0x3AA6FF, 0x1F62DB, 0x123A8F);
const Swatch kPurpleI = SwatchOf(0xE6BDFF, 0xAE66F5, 0x7438CF, 0x461C8A);
const Swatch kPinkI = SwatchOf(0xFFB8DC, 0xFF5FA8, 0xD8307E, 0x86154E);
const Swatch kRedI = SwatchOf(0xFFB0A3, 0xFF5656, 0xD42C40, 0x861326);
const Swatch kOrangeI = SwatchOf(0xFFE08F, 0xFFA132, 0xE96A12, 0x8F3A08);
const Swatch kSteel = SwatchOf(0xF5F8FC, 0xBCC6D8, 0x8390AB, 0x434C66);
const Swatch kCyan = SwatchOf(0xC8F7FF, 0x55D0FF, 0x2C86EA, 0x17438F);
const Swatch kSkin = SwatchOf(0xFFEBDB, 0xFFCDA6, 0xF0A070, 0x8C4A26);
const Swatch kTeal = SwatchOf(0xB5F7EC, 0x35CDB8, 0x1A9088, 0x0B5552);
const Swatch kWood = SwatchOf(0xE8B07A, 0xB8733A, 0x8A4C22, 0x4F2810);

// The stroke is worked out from K at the time of the call, so this has to run inside the draw
// function, after a GridScale has been set up.
StickerOpts Opts(const Swatch& sw) {
    StickerOpts o;
    o.stroke = U(3.4f);
    o.outline = sw.deep;
    return o;
}

// y0 and y1 are the top and bottom of the gradient in grid units, not pixels, because they are
// scaled here. The shape itself must already be in pixels. Parts with the same range share one
// continuous shading.
Part Fill(Sdf s, const Swatch& sw, float y0, float y1) { return {std::move(s), SwatchPaint(sw, U(y0), U(y1))}; }

// Closed arrow head for a clockwise circular arrow ending at angle a on radius r around c.
Sdf ArrowHead(V2 c, float r, float a, float len, float halfW) {
    // e is the point where the arc ends, and the head's base is centred on it.
    const V2 e = Polar(c, r, a);
    const float rad = a * 3.14159265f / 180.0f;
    // t points along the circle in the direction of growing angles, which is clockwise because y
    // runs downwards; n points away from the centre. At 318 degrees t is about (0.67, 0.74), to
    // the lower right, as a clockwise arrow at the upper right needs.
    const V2 t{-std::sin(rad), std::cos(rad)}, n{std::cos(rad), std::sin(rad)};
    // The tip lies len ahead of the arc's end and the base spreads halfW to either side. The
    // offset rounds the corners and makes the head 1.2 units larger all round.
    return Offset(Triangle(e + t * len, e + n * halfW, e - n * halfW), U(1.2f));
}

void Refresh(Canvas& c) {
    const V2 m = P(50, 50);
    const float r = U(27), t = U(7);
    // Each arc covers 118 degrees and the second is the first turned by 180. That leaves 62
    // degrees between the end of one and the start of the next; a head 15 long at radius 27 takes
    // up about 29 of them, so the arrows stay apart.
    const Sdf a1 = Union(Arc(m, r, t, 200, 318), ArrowHead(m, r, 318, U(15), U(14)));
    const Sdf a2 = Union(Arc(m, r, t, 20, 138), ArrowHead(m, r, 138, U(15), U(14)));
    Sticker(c, {Fill(a1, kGreenI, 16, 84), Fill(a2, kGreenI, 16, 84)}, Opts(kGreenI));
}

void RainbowIcon(Canvas& c) {
    const V2 m = P(50, 70);
    const Rgba bands[5] = {Hex(0xFF5A5A), Hex(0xFFA23A), Hex(0xFFE04A), Hex(0x5BD85A), Hex(0x44A8FF)};
    std::vector<Part> parts;
    const Sdf upper = [m](V2 p) { return p.y - m.y; };  // keep the half above the centre
    for (int i = 0; i < 5; ++i) {
        // r is the outer edge of the band, and bands step inwards by 5.4. Each ring is 2.8 to
        // either side of its middle line, 5.6 in total, so neighbours overlap by 0.2 and no seam
        // shows between them.
        const float r = U(40 - 5.4f * static_cast<float>(i));
        parts.push_back({Intersect(Ring(m, r - U(2.7f), U(2.8f)), upper),
                         Vertical(U(20), U(70), Lighten(bands[i], 0.25f), Darken(bands[i], 0.05f))});
    }
    const Rgba cloudTop = kWhite, cloudBottom = Hex(0xD8E6FA);
    // The clouds are added after the bands, so they lie over the flat ends that the cut at y 70
    // leaves on both sides.
    for (float cx : {20.0f, 80.0f}) {
        const Sdf cloud = Union({Circle(P(cx - 9, 72), U(8)), Circle(P(cx, 66), U(10)), Circle(P(cx + 9, 72), U(8)),
                                 BoxRect(U(cx - 16), U(70), U(cx + 16), U(81), U(5.5f))});
        parts.push_back({cloud, Vertical(U(56), U(81), cloudTop, cloudBottom)});
    }
    // Opts is used here for its stroke width; the outline colour is replaced, since the bands have
    // no common swatch.
    StickerOpts o = Opts(kPurpleI);
    o.outline = Hex(0x4A3A8A);
    Sticker(c, parts, o);
}

std::vector<Part> GemParts(V2 o, float s, const Swatch& sw) {
    // Gem outline on a 100 grid, scaled by s around o (the centre).
    auto Q = [&](float x, float y) { return V2{o.x + (x - 50) * s * K, o.y + (y - 50) * s * K}; };
    const V2 tl = Q(32, 24), tr = Q(68, 24), r = Q(88, 42), b = Q(50, 86), l = Q(12, 42);
    const V2 gl = Q(36, 42), gr = Q(64, 42);  // girdle points under the table
    std::vector<Part> p;
    // The whole outline is filled first in the base colour. The facets painted over it share
    // edges, and this backing shows through their smoothed borders instead of the background.
    p.push_back({Polygon({tl, tr, r, b, l}), Solid(sw.base)});
    p.push_back({Polygon({tl, tr, gr, gl}), Solid(sw.light)});                 // table
    p.push_back({Polygon({l, tl, gl}), Solid(Mix(sw.light, sw.base, 0.4f))});  // left crown
    p.push_back({Polygon({tr, r, gr}), Solid(Mix(sw.base, sw.dark, 0.3f))});   // right crown
    p.push_back({Polygon({l, gl, b}), Solid(Mix(sw.light, sw.base, 0.65f))});  // left pavilion
    p.push_back({Polygon({gl, gr, b}), Solid(sw.base)});                       // middle pavilion
    p.push_back({Polygon({gr, r, b}), Solid(sw.dark)});                        // right pavilion
    return p;
}

// o and stroke are in pixels, s is a plain factor. The stroke is not multiplied by s, so a caller
// that draws small gems has to pass a thinner one, as Pack does; the sparkle does shrink with the
// gem.
void GemSticker(Canvas& c, V2 o, float s, const Swatch& sw, float stroke) {
    auto parts = GemParts(o, s, sw);
    StickerOpts so = Opts(sw);
    so.stroke = stroke;
    Sticker(c, parts, so);
    CandySparkle(c, {o.x - U(8) * s, o.y - U(18) * s}, U(3.2f) * s);
}

void Diamond(Canvas& c) { GemSticker(c, P(50, 52), 0.95f, kCyan, U(3.4f)); }

void Gear(Canvas& c) {
    const V2 m = P(50, 50);
    std::vector<Sdf> teeth{Circle(m, U(29))};
    // One tooth is placed at the top and turned about the centre in eight steps of 45 degrees. It
    // reaches below the body's edge at y 21, so the union leaves no gap under the teeth.
    for (int i = 0; i < 8; ++i) teeth.push_back(Rotate(Box(P(50, 17), {U(7.5f), U(9)}, U(3)), m, 45.0f * static_cast<float>(i)));
    // The hole is cut after the union, so it goes through the finished shape. The lines below then
    // draw its rim and a faint groove on top of the sticker.
    const Sdf gear = Subtract(Union(teeth), Circle(m, U(11)));
    Sticker(c, {Fill(gear, kSteel, 10, 90)}, Opts(kSteel));
    c.Fill(Shell(Circle(m, U(11)), U(0.8f)), WithAlpha(kSteel.deep, 0.6f));
    c.Fill(Ring(m, U(20), U(1.6f)), WithAlpha(kSteel.dark, 0.35f));
}

void Trophy(Canvas& c) {
    // The ellipse alone would run from y -4 to 56. The second shape is negative below y 14, so the
    // intersection cuts the bowl flat there and gives it an open rim.
    const Sdf bowl = Intersect(Union(Ellipse(P(50, 26), {U(27), U(30)}), BoxRect(U(23), U(14), U(77), U(26))),
                               [](V2 p) { return U(14) - p.y; });
    // Angles start at the right and grow clockwise. 90 to 270 is therefore the left half, and 270
    // to 90 passes through 0 to give the right half. The handles come first in the list so that
    // the bowl covers their inner ends.
    const Sdf handles = Union(Arc(P(24, 32), U(10), U(3.6f), 90, 270), Arc(P(76, 32), U(10), U(3.6f), 270, 90));
    const Sdf stem = Union(BoxRect(U(44), U(52), U(56), U(66), U(2)), Polygon({P(40, 66), P(60, 66), P(64, 72), P(36, 72)}));
    const Sdf base = Union(BoxRect(U(28), U(72), U(72), U(80), U(3)), BoxRect(U(22), U(79), U(78), U(89), U(3.5f)));
    Sticker(c, {Fill(handles, kGold, 20, 44), Fill(bowl, kGold, 14, 56), Fill(stem, kGold, 52, 72), Fill(base, kWood, 72, 89)},
            Opts(kGold));
    c.Fill(Offset(Star(P(50, 33), U(11), U(4.6f), 5, -90), U(0.8f)), Vertical(U(22), U(44), kWhite, Hex(0xFFF0B0)));
    c.Fill(BoxRect(U(38), U(82), U(62), U(86), U(1.5f)), WithAlpha(kGold.light, 0.9f));
}

void Video(Canvas& c) {
    const Sdf body = BoxRect(U(12), U(28), U(66), U(74), U(11));
    const Sdf lens = Offset(Polygon({P(64, 44), P(86, 31), P(86, 71), P(64, 58)}), U(2.5f));
    // The lens is listed before the body, which hides its left edge: the lens starts at x 64 and
    // the body ends at x 66.
    Sticker(c, {Fill(lens, kPinkI, 28, 74), Fill(body, kPinkI, 28, 74)}, Opts(kPinkI));
    c.Fill(Offset(Triangle(P(32, 40), P(32, 62), P(50, 51)), U(2)), Vertical(U(38), U(64), kWhite, Hex(0xFFE0F0)));
}

Sdf SpeakerShape() {
    // Used by Sound for both states, so the speaker stays in place when the setting is switched.
    // The box and the cone overlap between x 30 and 32, which joins them into one shape.
    return Offset(Union(BoxRect(U(14), U(38), U(32), U(62), U(2)), Polygon({P(30, 38), P(50, 22), P(50, 78), P(30, 62)})), U(2));
}

void Sound(Canvas& c, bool off) {
    std::vector<Part> parts{Fill(SpeakerShape(), kBlueI, 20, 80)};
    // The waves are arcs to the right of the speaker, around the cone's mouth at x 50. They are
    // left out when the sound is off, because the red cross takes the same space.
    if (!off) {
        parts.push_back(Fill(Arc(P(50, 50), U(15), U(3.6f), -45, 45), kBlueI, 30, 70));
        parts.push_back(Fill(Arc(P(50, 50), U(28), U(3.6f), -48, 48), kBlueI, 20, 80));
    }
    Sticker(c, parts, Opts(kBlueI));
    // The cross is a second sticker painted after the first, so it gets its own red outline
    // instead of sharing the blue one.
    if (off) {
        const Sdf x = Union(Capsule(P(62, 38), P(84, 60), U(4.2f)), Capsule(P(62, 60), P(84, 38), U(4.2f)));
        Sticker(c, {Fill(x, kRedI, 36, 62)}, Opts(kRedI));
    }
}

void Music(Canvas& c, bool off) {
    const Sdf heads = Union(Rotate(Ellipse(P(31, 72), {U(12), U(9)}), P(31, 72), -20),
                            Rotate(Ellipse(P(71, 64), {U(12), U(9)}), P(71, 64), -20));
    const Sdf stems = Union(BoxRect(U(38), U(26), U(44), U(72)), BoxRect(U(78), U(18), U(84), U(64)));
    const Sdf beam = Polygon({P(38, 22), P(84, 12), P(84, 26), P(38, 36)});
    // Heads, stems and beam are merged into one part, so a single gradient runs over the whole
    // note and no joint shows where they overlap.
    Sticker(c, {Fill(Union({heads, stems, beam}), kPurpleI, 12, 82)}, Opts(kPurpleI));
    if (off) {
        Sticker(c, {Fill(Capsule(P(18, 18), P(84, 84), U(4.2f)), kRedI, 18, 84)}, Opts(kRedI));
    }
}

void Vibration(Canvas& c) {
    const Sdf phone = BoxRect(U(33), U(16), U(67), U(84), U(8));
    const Sdf screen = BoxRect(U(38), U(24), U(62), U(70), U(3));
    // Draws four strokes down from y 32 to 64 that swing 6 units sideways and back; dir picks the
    // side. zig(22, -1) moves between x 22 and 16, zig(78, 1) between 78 and 84, so both bend away
    // from the phone. Neighbouring strokes share an end point, which gives round joints.
    auto zig = [](float x, float dir) {
        return Union({Capsule(P(x, 32), P(x + 6 * dir, 40), U(3)), Capsule(P(x + 6 * dir, 40), P(x, 48), U(3)),
                      Capsule(P(x, 48), P(x + 6 * dir, 56), U(3)), Capsule(P(x + 6 * dir, 56), P(x, 64), U(3))});
    };
    Sticker(c, {Fill(Union(zig(22, -1), zig(78, 1)), kGreenI, 30, 66), Fill(phone, kSteel, 16, 84)}, Opts(kSteel));
    c.Fill(screen, Vertical(U(24), U(70), Hex(0x9BE0FF), Hex(0x3A8BF0)));
    c.Fill(Circle(P(50, 77), U(2.8f)), kSteel.dark);
}

void Language(Canvas& c) {
    const V2 m = P(50, 50);
    const Sdf globe = Circle(m, U(34));
    Sticker(c, {Fill(globe, kTeal, 16, 84)}, Opts(kTeal));
    const Rgba line = WithAlpha(kWhite, 0.85f);
    const float t = U(1.8f);
    // Each line of the globe is intersected with the disc. Without that the straight lines and the
    // large circles would run on over the outline.
    c.Fill(Intersect(Shell(Ellipse(m, {U(14), U(33)}), t), globe), line);
    c.Fill(Intersect(BoxRect(U(50) - t, U(16), U(50) + t, U(84)), globe), line);
    c.Fill(Intersect(BoxRect(U(16), U(50) - t, U(84), U(50) + t), globe), line);
    // The curved parallels are parts of big circles centred on the top and bottom edges of the
    // grid. With radius 42 they cross the middle at y 58 here and at y 42 in the next line.
    c.Fill(Intersect(Shell(Circle(P(50, 100), U(42)), t), globe), line);
    c.Fill(Intersect(Shell(Circle(P(50, 0), U(42)), t), globe), line);
}

void Hand(Canvas& c) {
    // The finger's tip lies at x 40 and y 14 - 8.5 = 5.5. AddIconSprites sets the pivot of
    // icon_hand to (0.40, 0.06) from this position, so the two must be changed together.
    const Sdf index = Capsule(P(40, 14), P(40, 54), U(8.5f));
    Sdf palm = BoxRect(U(32), U(44), U(74), U(86), U(15));
    // The three circles form the knuckles of the folded fingers. The small blend radius of 2
    // softens the joints but leaves the bumps visible.
    palm = SmoothUnion(palm, Circle(P(53, 47), U(8.2f)), U(2));
    palm = SmoothUnion(palm, Circle(P(64, 49), U(8.0f)), U(2));
    palm = SmoothUnion(palm, Circle(P(73, 54), U(7.2f)), U(2));
    const Sdf thumb = Capsule(P(34, 66), P(22, 54), U(7.5f));
    const Sdf hand = SmoothUnion(SmoothUnion(palm, index, U(3)), thumb, U(3));
    const Sdf cuff = Rotate(BoxRect(U(35), U(82), U(75), U(96), U(4)), P(55, 89), -6);
    Sticker(c, {Fill(cuff, kBlueI, 82, 96), Fill(hand, kSkin, 10, 86)}, Opts(kSkin));
    const Rgba crease = WithAlpha(kSkin.deep, 0.45f);
    c.Fill(Capsule(P(58, 52), P(58, 60), U(1.1f)), crease);
    c.Fill(Capsule(P(68, 55), P(68, 62), U(1.1f)), crease);
    c.Fill(Ellipse(P(40, 18), {U(4), U(3)}), WithAlpha(kWhite, 0.7f));  // nail shine
}

void StarIcon(Canvas& c) {
    // The angle of -90 turns one point straight up. A five-pointed star reaches less far down than
    // up, so its centre is at 54: with radius 40 it spans y 14 to about 86, which is centred on
    // the canvas.
    const Sdf star = Offset(Star(P(50, 54), U(40), U(17), 5, -90), U(3.5f));
    Sticker(c, {Fill(star, kGold, 12, 92)}, Opts(kGold));
    CandySparkle(c, P(38, 36), U(3.5f));
}

void Crown(Canvas& c) {
    const Sdf body = Offset(Polygon({P(18, 74), P(15, 36), P(33, 54), P(50, 26), P(67, 54), P(85, 36), P(82, 74)}), U(2));
    const Sdf balls = Union({Circle(P(15, 33), U(6)), Circle(P(50, 22), U(6.5f)), Circle(P(85, 33), U(6))});
    const Sdf band = BoxRect(U(16), U(66), U(84), U(82), U(4));
    // The list runs from back to front: the band comes last and covers the lower edge of the
    // crown's body.
    Sticker(c, {Fill(balls, kGold, 16, 40), Fill(body, kGold, 24, 78), Fill(band, kGold, 64, 84)}, Opts(kGold));
    const Swatch* gems[3] = {&kRedI, &kCyan, &kGreenI};
    const float gx[3] = {32, 50, 68};
    for (int i = 0; i < 3; ++i) {
        const Sdf g = Circle(P(gx[i], 74), U(i == 1 ? 5.5f : 4.5f));
        // The stone is first painted 1.2 units larger in its deep colour, which leaves a dark
        // setting around the bright fill that follows.
        c.Fill(Offset(g, U(1.2f)), gems[i]->deep);
        // The gradient's centre is moved 1.5 units up and to the left of the stone, so the light
        // seems to come from there.
        c.Fill(g, Radial(P(gx[i] - 1.5f, 72.5f), U(6), {{0, gems[i]->light}, {1, gems[i]->dark}}));
    }
}

void Lock(Canvas& c) {
    // The legs start at x 33 and 67, where the half circle of radius 17 around x 50 ends, and have
    // the same thickness, so the joints don't show. They run down to y 52, past the body's top at
    // 46, and the body covers their ends.
    const Sdf shackle = Union({Arc(P(50, 40), U(17), U(5.5f), 180, 360), Capsule(P(33, 40), P(33, 52), U(5.5f)),
                               Capsule(P(67, 40), P(67, 52), U(5.5f))});
    const Sdf body = BoxRect(U(20), U(46), U(80), U(88), U(11));
    Sticker(c, {Fill(shackle, kSteel, 18, 56), Fill(body, kGold, 46, 88)}, Opts(kGold));
    const Sdf hole = Union(Circle(P(50, 62), U(6)), Polygon({P(46, 64), P(54, 64), P(56, 78), P(44, 78)}));
    c.Fill(Offset(hole, U(1)), WithAlpha(kGold.deep, 0.9f));
}

void Check(Canvas& c) {
    const Sdf tick = Union(Capsule(P(18, 52), P(40, 74), U(9)), Capsule(P(40, 74), P(82, 28), U(9)));
    Sticker(c, {Fill(tick, kGreenI, 20, 84)}, Opts(kGreenI));
}

void Cart(Canvas& c) {
    const Sdf basket = Offset(Polygon({P(26, 30), P(88, 30), P(80, 62), P(33, 62)}), U(2.5f));
    const Sdf frame = Union(
        {Capsule(P(8, 20), P(20, 20), U(3.6f)), Capsule(P(20, 20), P(31, 72), U(3.6f)), Capsule(P(31, 72), P(80, 72), U(3.6f))});
    const Sdf wheels = Union(Circle(P(38, 83), U(7)), Circle(P(74, 83), U(7)));
    // The basket is listed after the frame and hides the part of the slanted bar behind it; the
    // wheels come last and sit over the lower rail.
    Sticker(c, {Fill(frame, kSteel, 16, 76), Fill(basket, kOrangeI, 28, 64), Fill(wheels, kSteel, 76, 90)}, Opts(kOrangeI));
    const Rgba line = WithAlpha(kOrangeI.deep, 0.45f);
    for (float x : {44.0f, 58.0f, 72.0f}) c.Fill(Capsule(P(x, 35), P(x - 1.5f, 57), U(1.4f)), line);
    c.Fill(Capsule(P(31, 46), P(83, 46), U(1.4f)), line);
    for (float x : {38.0f, 74.0f}) c.Fill(Circle(P(x, 83), U(2.5f)), kSteel.dark);
}

void Gift(Canvas& c) {
    const Sdf box = BoxRect(U(18), U(46), U(82), U(88), U(6));
    const Sdf lid = BoxRect(U(12), U(32), U(88), U(49), U(6));
    const Sdf bow = Union(
        {Rotate(Ellipse(P(37, 24), {U(13), U(8)}), P(37, 24), 25), Rotate(Ellipse(P(63, 24), {U(13), U(8)}), P(63, 24), -25)});
    Sticker(c, {Fill(bow, kGold, 14, 34), Fill(box, kRedI, 46, 88), Fill(lid, kRedI, 30, 50)}, Opts(kRedI));
    // The ribbon is painted after the sticker so that it runs across both lid and box without an
    // outline of its own.
    c.Fill(Union(BoxRect(U(43), U(32), U(57), U(88)), BoxRect(U(44), U(30), U(56), U(34))),
           Vertical(U(30), U(88), kGold.light, kGold.base));
    c.Fill(Circle(P(50, 30), U(6.5f)), Vertical(U(24), U(36), kGold.light, kGold.dark));
    // The lid's shadow on the box. The strip is wider than the box, so it is cut to the box's
    // shape; it comes after the ribbon and therefore darkens that as well.
    c.Fill(Intersect(BoxRect(U(12), U(48), U(88), U(53)), box), WithAlpha(kRedI.deep, 0.35f));
    // Loops of the bow: dark holes.
    c.Fill(Rotate(Ellipse(P(38, 24), {U(6), U(3)}), P(38, 24), 25), WithAlpha(kGold.deep, 0.55f));
    c.Fill(Rotate(Ellipse(P(62, 24), {U(6), U(3)}), P(62, 24), -25), WithAlpha(kGold.deep, 0.55f));
}

void NoAds(Canvas& c) {
    const Sdf plate = BoxRect(U(20), U(31), U(80), U(69), U(9));
    Sticker(c, {Fill(plate, kOrangeI, 31, 69)}, Opts(kOrangeI));
    // "AD" with a dark rim so that it stays readable under the slash.
    const int pt = static_cast<int>(U(31)), rim = std::max(2, static_cast<int>(U(2.2f)));
    const Canvas t = TextMask(BoldFont(), pt, "AD", 0, rim);
    const Canvas tr = TextMask(BoldFont(), pt, "AD", rim, rim);
    // The offset is measured on the plain mask and used for both. That works because the two masks
    // get the same last argument, so the widened letters lie exactly around the plain ones.
    const int dx = static_cast<int>(std::lround(U(50) - static_cast<float>(t.W()) * 0.5f));
    const int dy = static_cast<int>(std::lround(U(50) - static_cast<float>(t.H()) * 0.5f));
    c.FillMask(tr, dx, dy, Solid(kOrangeI.deep));
    c.FillMask(t, dx, dy, Vertical(U(36), U(64), kWhite, Hex(0xFFF1D6)));
    const V2 m = P(50, 50);
    // The bar is 35 units long to each side of the centre, so its ends stop inside the ring, which
    // covers radius 32.4 to 41.6. The intersection below trims the sign to the ring's outer edge,
    // 37 + 4.6.
    const Sdf no = Union(Ring(m, U(37), U(4.6f)), Rotate(BoxRect(U(15), U(46.2f), U(85), U(53.8f), U(2)), m, 45));
    Sticker(c, {Fill(Intersect(no, Circle(m, U(41.6f))), kRedI, 10, 90)}, Opts(kRedI));
}

// Symbols on cells: four small cells, each with its symbol (circle, triangle, diamond, star).
void Symbols(Canvas& c) {
    const Swatch sws[4] = {kBlueI, kGreenI, kPurpleI, kGold};
    const V2 at[4] = {P(30, 30), P(70, 30), P(30, 70), P(70, 70)};
    std::vector<Part> parts;
    for (int i = 0; i < 4; ++i) {
        const Sdf cell = BoxRect(at[i].x - U(17), at[i].y - U(17), at[i].x + U(17), at[i].y + U(17), U(6));
        // at is in pixels but Fill expects grid units, so the position is divided by K first;
        // otherwise it would be scaled twice. For the upper cells 57.6 / 1.92 gives 30, and the
        // gradient runs from 13 to 47.
        parts.push_back(Fill(cell, sws[i], at[i].y / K - 17, at[i].y / K + 17));
    }
    Sticker(c, parts, Opts(kSteel));
    const Rgba w = WithAlpha(kWhite, 0.97f);
    c.Fill(Circle(at[0], U(8)), w);
    // The corners are given relative to the cell's centre, so each symbol moves along when its
    // entry in at changes.
    c.Fill(Offset(Triangle(at[1] + P(0, -9), at[1] + P(9.5f, 7), at[1] + P(-9.5f, 7)), U(1)), w);
    c.Fill(Offset(Polygon({at[2] + P(0, -10.5f), at[2] + P(8, 0), at[2] + P(0, 10.5f), at[2] + P(-8, 0)}), U(0.8f)), w);
    c.Fill(Star(at[3], U(11), U(5), 5, -90), w);
}

// Reduced motion: a cell with its motion lines struck through.
void Motion(Canvas& c) {
    const Sdf cell = BoxRect(U(48), U(30), U(86), U(68), U(9));
    std::vector<Sdf> lines;
    // The middle line starts at x 12 instead of 20. The comparison with 49 is exact because the
    // value comes unchanged from the list above; when the list is edited, this number has to
    // follow.
    for (float y : {37.0f, 49.0f, 61.0f}) lines.push_back(Capsule(P(y == 49 ? 12 : 20, y), P(38, y), U(3.6f)));
    const Sdf slash = Capsule(P(14, 80), P(42, 22), U(4.2f));
    Sticker(c, {Fill(Union(lines), kSteel, 30, 66), Fill(cell, kBlueI, 30, 68), Fill(slash, kRedI, 22, 80)}, Opts(kBlueI));
}

void Play(Canvas& c) {
    const Sdf tri = Offset(Triangle(P(30, 20), P(30, 80), P(80, 50)), U(6));
    Sticker(c, {Fill(tri, kGreenI, 14, 86)}, Opts(kGreenI));
}

void Help(Canvas& c) {
    const Sdf disc = Circle(P(50, 50), U(36));
    Sticker(c, {Fill(disc, kBlueI, 14, 86)}, Opts(kBlueI));
    // White on the plain disc needs no rim, so one mask is enough. Its position is rounded to the
    // nearest pixel, whereas the font size is cut down to a whole number.
    Canvas t = TextMask(BoldFont(), static_cast<int>(U(48)), "?", 0, 0);
    const int dx = static_cast<int>(std::lround(U(50) - static_cast<float>(t.W()) * 0.5f));
    const int dy = static_cast<int>(std::lround(U(50) - static_cast<float>(t.H()) * 0.5f));
    c.FillMask(t, dx, dy, Solid(kWhite));
}

void Trash(Canvas& c) {
    const Sdf bin = Offset(Polygon({P(24, 32), P(76, 32), P(70, 86), P(30, 86)}), U(2));
    const Sdf lid = Union(BoxRect(U(16), U(22), U(84), U(31), U(3)), BoxRect(U(40), U(14), U(60), U(24), U(3)));
    Sticker(c, {Fill(bin, kSteel, 32, 88), Fill(lid, kSteel, 14, 31)}, Opts(kSteel));
    // The lower end of each groove moves a little towards the middle to follow the tapering bin:
    // 38 goes to 38.48, 50 stays at 50 and 62 goes to 61.52.
    for (float x : {38.0f, 50.0f, 62.0f}) c.Fill(Capsule(P(x, 42), P(x * 0.96f + 2, 76), U(2.2f)), WithAlpha(kSteel.deep, 0.45f));
}

void Plus(Canvas& c) {
    const Sdf plus = Union(BoxRect(U(40), U(16), U(60), U(84), U(6)), BoxRect(U(16), U(40), U(84), U(60), U(6)));
    Sticker(c, {Fill(plus, kGreenI, 16, 84)}, Opts(kGreenI));
}

void Home(Canvas& c) {
    const Sdf roof = Offset(Triangle(P(50, 14), P(88, 48), P(12, 48)), U(3));
    const Sdf house = BoxRect(U(22), U(42), U(78), U(86), U(5));
    // The roof is listed second and covers the house's top edge, which starts at y 42, above the
    // eaves at 48.
    Sticker(c, {Fill(house, kOrangeI, 42, 86), Fill(roof, kRedI, 12, 50)}, Opts(kRedI));
    c.Fill(BoxRect(U(42), U(60), U(58), U(86), U(4)), Vertical(U(60), U(86), kWood.base, kWood.dark));
}

// The day's board: a calendar page with its rings and a marked day.
void Calendar(Canvas& c) {
    const Sdf page = BoxRect(U(14), U(22), U(86), U(88), U(9));
    // The strip has square corners and is larger than needed. Cutting it with the page gives it
    // the page's rounded upper corners and a straight lower edge at y 42.
    const Sdf band = Intersect(page, BoxRect(U(0), U(0), U(100), U(42)));
    Sticker(c, {Fill(page, kSteel, 22, 88), Fill(band, kRedI, 22, 42)}, Opts(kSteel));
    for (float x : {34.0f, 66.0f}) c.Fill(Capsule(P(x, 14), P(x, 30), U(4.2f)), Vertical(U(12), U(30), kSteel.base, kSteel.dark));
    const Rgba dot = WithAlpha(kSteel.deep, 0.55f);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k) {
            const V2 at = P(28 + 14.5f * static_cast<float>(k), 52 + 12 * static_cast<float>(r));
            // Leaves out the dot at column 2 of row 1, which would lie at (28 + 29, 52 + 12) =
            // (57, 64). The star below is placed at that very point, so a change to the grid
            // spacing has to be carried over to it.
            if (r == 1 && k == 2) continue;
            c.Fill(Circle(at, U(3.4f)), dot);
        }
    c.Fill(Star(P(57, 64), U(8.5f), U(3.8f), 5, -90), Solid(kGold.base));
}

// Sharing: three linked dots.
void Share(Canvas& c) {
    const V2 a = P(72, 24), b = P(28, 50), d = P(72, 76);
    const Sdf links = Union(Capsule(a, b, U(5)), Capsule(b, d, U(5)));
    Sticker(c, {Fill(links, kBlueI, 20, 80), Fill(Union({Circle(a, U(14)), Circle(b, U(14)), Circle(d, U(14))}), kBlueI, 10, 90)},
            Opts(kBlueI));
}

// Watching a game: an eye.
void Eye(Canvas& c) {
    // Two circles of radius 52, centred 36 units below and above the middle, overlap in an almond
    // shape from y 34 to 66 and about x 12.5 to 87.5. Larger radii would open the eye further.
    const Sdf lids = Intersect(Circle(P(50, 86), U(52)), Circle(P(50, 14), U(52)));
    Sticker(c, {Fill(lids, kSteel, 26, 74)}, Opts(kTeal));
    // The iris, from y 33 to 67, is slightly taller than the opening and touches both lids. It is
    // painted straight onto the canvas, so it gets no outline.
    c.Fill(Circle(P(50, 50), U(17)), Radial(P(45, 45), U(20), {{0, kTeal.light}, {0.6f, kTeal.base}, {1, kTeal.dark}}));
    c.Fill(Circle(P(50, 50), U(8)), Solid(kTeal.deep));
    c.Fill(Circle(P(45, 45), U(3.5f)), Solid(kWhite));
}

// Pause: two bars.
void Pause(Canvas& c) {
    const Sdf bars = Union(BoxRect(U(26), U(18), U(43), U(82), U(6)), BoxRect(U(57), U(18), U(74), U(82), U(6)));
    Sticker(c, {Fill(bars, kBlueI, 18, 82)}, Opts(kBlueI));
}

// Switch control: one big round push button on its base.
void SwitchIcon(Canvas& c) {
    const Sdf base = Circle(P(50, 54), U(36));
    // The cap's centre is 6 units higher than the base's. That shows 18 units of the base below
    // the cap but 6 above it, which makes the button look raised.
    const Sdf cap = Circle(P(50, 48), U(24));
    Sticker(c, {Fill(base, kSteel, 18, 90), Fill(cap, kRedI, 24, 72)}, Opts(kSteel));
}

// Scan time: a clock face with its hands.
void ClockIcon(Canvas& c) {
    const Sdf face = Circle(P(50, 50), U(36));
    Sticker(c, {Fill(face, kBlueI, 14, 86)}, Opts(kBlueI));
    c.Fill(Circle(P(50, 50), U(27)), kWhite);
    // The long hand points straight up and the short one about 30 degrees below the horizontal on
    // the right, so the clock reads four.
    c.Fill(Union(Capsule(P(50, 50), P(50, 30), U(4)), Capsule(P(50, 50), P(64, 58), U(4))), Hex(0x1B2450));
    c.Fill(Circle(P(50, 50), U(5)), Hex(0x1B2450));
}

// More time: an hourglass.
void HourglassIcon(Canvas& c) {
    // The two triangles meet in a single point at the centre. The offset of 4 widens that point
    // into a neck as well as rounding the corners, so without it the halves would barely touch.
    const Sdf glass = Offset(Union(Triangle(P(28, 22), P(72, 22), P(50, 50)), Triangle(P(28, 78), P(72, 78), P(50, 50))), U(4));
    const Sdf caps = Union(BoxRect(U(20), U(12), U(80), U(22), U(4)), BoxRect(U(20), U(78), U(80), U(88), U(4)));
    Sticker(c, {Fill(glass, kOrangeI, 18, 82), Fill(caps, kWood, 12, 88)}, Opts(kWood));
}

// Text size: a small and a large letter A.
void TextSizeIcon(Canvas& c) {
    const Sdf disc = BoxRect(U(12), U(14), U(88), U(86), U(16));
    Sticker(c, {Fill(disc, kPurpleI, 14, 86)}, Opts(kPurpleI));
    Canvas big = TextMask(BoldFont(), static_cast<int>(U(52)), "A", 0, 0);
    Canvas small = TextMask(BoldFont(), static_cast<int>(U(30)), "A", 0, 0);
    // A mask is placed by its upper left corner, so its height is subtracted to stand its lower
    // edge on y 66, or y 72 for the large letter. The left edges are fixed at 22 and 44; a wider
    // font would grow to the right.
    c.FillMask(small, static_cast<int>(std::lround(U(22))), static_cast<int>(std::lround(U(66) - static_cast<float>(small.H()))),
               Solid(kWhite));
    c.FillMask(big, static_cast<int>(std::lround(U(44))), static_cast<int>(std::lround(U(72) - static_cast<float>(big.H()))),
               Solid(kWhite));
}

// Faster: two arrow heads.
void Faster(Canvas& c) {
    const Sdf a = Offset(Triangle(P(14, 22), P(14, 78), P(50, 50)), U(5));
    const Sdf b = Offset(Triangle(P(48, 22), P(48, 78), P(84, 50)), U(5));
    // The second arrow head is listed last and overlaps the tip of the first: it begins near x 43
    // while the first reaches beyond 50.
    Sticker(c, {Fill(a, kOrangeI, 16, 84), Fill(b, kOrangeI, 16, 84)}, Opts(kOrangeI));
}

// ---- diamond packs --------------------------------------------------------------------------
void Pack(Canvas& c, int size) {
    // Sizes 1 and 2 are loose gems, and any other value draws the chest. The positions depend on
    // K, so the caller sets the scale for the larger canvas first. Gems drawn later lie in front
    // of earlier ones.
    if (size == 1) {
        GemSticker(c, P(34, 58), 0.55f, kCyan, U(2.6f));
        GemSticker(c, P(68, 60), 0.5f, kCyan, U(2.6f));
        GemSticker(c, P(50, 42), 0.62f, kCyan, U(2.8f));
    } else if (size == 2) {
        const V2 pos[6] = {P(24, 70), P(50, 72), P(76, 70), P(36, 52), P(64, 52), P(50, 33)};
        // Rows of three, two and one gem build a pile from the bottom up. Index 5 is the single
        // gem at the top, the purple one.
        for (int i = 0; i < 6; ++i) GemSticker(c, pos[i], 0.46f, i == 5 ? kPurpleI : kCyan, U(2.4f));
    } else {
        // An open chest full of gems.
        const Sdf lidBack = Polygon({P(14, 46), P(22, 18), P(78, 18), P(86, 46)});
        // The chest is built from back to front: lid, dark inside, gems, then the front with its
        // metal bands. The order matters, since each step covers part of the one before.
        Sticker(c, {Fill(Offset(lidBack, U(2)), kWood, 18, 46)}, Opts(kWood));
        c.Fill(Polygon({P(20, 46), P(26, 24), P(74, 24), P(80, 46)}), Vertical(U(24), U(46), Hex(0x5A2E12), Hex(0x3A1C0A)));
        const V2 pos[5] = {P(30, 44), P(70, 44), P(50, 40), P(40, 34), P(60, 33)};
        for (int i = 0; i < 5; ++i) GemSticker(c, pos[i], 0.36f, i % 2 ? kPurpleI : kCyan, U(2.0f));
        // The front starts at y 48, while the gems placed at y 44 reach down to about 57. Painting
        // it after them hides their points, so they seem to lie inside the chest.
        const Sdf body = BoxRect(U(12), U(48), U(88), U(88), U(6));
        Sticker(c, {Fill(body, kWood, 48, 88)}, Opts(kWood));
        c.Fill(BoxRect(U(12), U(56), U(88), U(63)), Vertical(U(56), U(63), kGold.light, kGold.dark));
        c.Fill(BoxRect(U(42), U(52), U(58), U(72), U(3)), Vertical(U(52), U(72), kGold.light, kGold.dark));
        c.Fill(Circle(P(50, 62), U(2.6f)), kWood.deep);
        CandySparkle(c, P(76, 30), U(3));
    }
}

}  // namespace

// Appends the icons in table order and then the three shop pictures. As with the other sprites,
// drawing is left to the stored functions.
void AddIconSprites(std::vector<SpriteDef>& out) {
    struct Item {
        const char* name;
        const char* note;
        // A std::function holds both the plain draw functions and the lambdas that fix the off
        // flag of Sound and Music, so the table can mix them.
        std::function<void(Canvas&)> draw;
    };
    const Item items[] = {
        {"icon_refresh", "refresh the offer", Refresh},
        {"icon_rainbow", "rainbow prop", RainbowIcon},
        {"icon_diamond", "diamond currency (reward key \"diamond\")", Diamond},
        {"icon_settings", "settings gear", Gear},
        {"icon_rank", "rank (trophy)", Trophy},
        {"icon_video", "rewarded video", Video},
        {"icon_sound", "sound effects", [](Canvas& c) { Sound(c, false); }},
        {"icon_sound_off", "sound effects switched off", [](Canvas& c) { Sound(c, true); }},
        {"icon_music", "music", [](Canvas& c) { Music(c, false); }},
        {"icon_music_off", "music switched off", [](Canvas& c) { Music(c, true); }},
        {"icon_vibration", "vibration", Vibration},
        {"icon_language", "language", Language},
        {"icon_hand", "tutorial hand; the pivot is the fingertip", Hand},
        {"icon_star", "star", StarIcon},
        {"icon_crown", "crown, new-record badge", Crown},
        {"icon_lock", "lock", Lock},
        {"icon_check", "check mark", Check},
        {"icon_shop", "shop (cart)", Cart},
        {"icon_gift", "gift", Gift},
        {"icon_removeAD", "no adverts (reward key \"removeAD\")", NoAds},
        {"icon_play", "continue / play", Play},
        {"icon_help", "tutorial / help", Help},
        {"icon_trash", "delete data", Trash},
        {"icon_plus", "add (buy more)", Plus},
        {"icon_home", "home", Home},
        {"icon_symbols", "symbols on cells (settings switch)", Symbols},
        {"icon_motion", "reduced motion (settings switch)", Motion},
        {"icon_calendar", "the day's board (daily game)", Calendar},
        {"icon_share", "share a result", Share},
        {"icon_watch", "watch a recorded game", Eye},
        {"icon_pause", "pause", Pause},
        {"icon_fast", "play faster (twice the speed)", Faster},
        {"icon_switch", "switch control (accessibility)", SwitchIcon},
        {"icon_clock", "switch control's scan time (accessibility)", ClockIcon},
        {"icon_hourglass", "more time for countdowns (accessibility)", HourglassIcon},
        {"icon_textsize", "text size (accessibility)", TextSizeIcon},
    };
    for (const auto& it : items) {
        // Icons share their size, a centred pivot and the group "icons". An icon that needs
        // something else is adjusted below, before it is added to the list.
        SpriteDef d{it.name, kIcon, kIcon, false, 0.5f, 0.5f, {}, "icons", it.note, it.draw};
        // The name is turned into a std::string so that the text is compared; two char pointers
        // would be compared by address.
        if (std::string(it.name) == "icon_hand") {
            d.pivotX = 0.40f;
            d.pivotY = 0.06f;
        }
        out.push_back(d);
    }
    out.push_back({"diamond_pack_1", 256, 256, false, 0.5f, 0.5f, {}, "icons", "shop: small diamond pack", [](Canvas& c) {
                       // The scale is set inside the lambda because it has to be in force while
                       // the picture is drawn, not while it is registered. Its 256 must match the
                       // width and height given in the entry, or the picture would not fill its
                       // canvas. The same holds for the next two packs.
                       const GridScale g(256);
                       Pack(c, 1);
                   }});
    out.push_back({"diamond_pack_2", 256, 256, false, 0.5f, 0.5f, {}, "icons", "shop: pile of diamonds", [](Canvas& c) {
                       const GridScale g(256);
                       Pack(c, 2);
                   }});
    out.push_back({"diamond_pack_3", 256, 256, false, 0.5f, 0.5f, {}, "icons", "shop: chest of diamonds", [](Canvas& c) {
                       const GridScale g(256);
                       Pack(c, 3);
                   }});
}

}  // namespace art

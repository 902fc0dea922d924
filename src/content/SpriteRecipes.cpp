/*
 * Draws the interface's buttons, panels, icons and pictures in code and enters each under a name.
 * A recipe opens a canvas, paints shapes on it from back to front and returns what Finish makes of
 * it, so the order of the calls decides what covers what. Coordinates are canvas pixels with y
 * growing downwards, and the gradient lambdas get the same y. The recipes share no changing state
 * and use no random source, so a recipe gives the same picture each time. RegisterSprites at the
 * end holds the table that ties names to recipes.
 */
#include "content/SpriteRecipes.h"

#include <cmath>
#include <numbers>

#include "platform/render/SpriteCanvas.h"
#include "platform/render/SpriteLibrary.h"

namespace busline {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using namespace shape;

// --- Nine-sliced faces: white to light grey so the Image colour tints them.

// A raised rounded face: a flat mid-tone slate (so a white button under a white label still
// reads and a tinted one keeps its hue), lit along the top, a darker lip along the bottom. The
// bevel stays within a few pixels of the edge so the face is one colour behind its label.
UiSprite Face(float radius) {
  // The size and the border given to Finish go together: 2r + 24 less two borders of r + 6 leaves
  // 12 pixels of middle to stretch. For radius 7 that is a 38 pixel square with borders of 13,
  // wide enough to keep the rounded corners out of the stretched part.
  const int size = static_cast<int>(radius * 2 + 24);
  SpriteCanvas c(size, size);
  const float s = c.w();
  c.Shadow(RoundBox(1.5f, 1.5f, s - 1.5f, s - 0.5f, radius), 1.5f, 0.3f, 1);
  c.Fill(RoundBox(1.5f, 1.5f, s - 1.5f, s - 1, radius), Rgba{0.3f, 0.35f, 0.46f, 1});
  // Shares its top and sides with the fill before it but ends 1.2 pixels higher; the strip left
  // uncovered is the dark lip.
  c.Fill(RoundBox(1.5f, 1.5f, s - 1.5f, s - 2.2f, radius), Rgba{0.56f, 0.64f, 0.78f, 1});
  c.Fill(RoundBox(radius, 1.5f, s - radius, 3.5f, 1), Grey(1, 0.45f));
  return c.Finish(static_cast<int>(radius + 6));
}

// A flat plate with a thin lighter rim: panels and cards.
UiSprite Plate(float radius, float rim) {
  // Radius 26 gives a 68 pixel square with borders of 30, so 8 pixels are left to stretch. Change
  // this sum and the border passed to Finish together.
  const int size = static_cast<int>(radius * 2 + 16);
  SpriteCanvas c(size, size);
  const float s = c.w();
  c.Shadow(RoundBox(2, 2, s - 2, s - 3, radius), 3, 0.3f, 2);
  c.Fill(RoundBox(2, 2, s - 2, s - 3, radius), Grey(1));
  // Inset by the rim, with the corner radius reduced by as much, so the rim keeps its width round
  // the corners: radius 26 and rim 4 give an inner radius of 22. The rim must stay smaller than
  // the radius.
  c.Fill(RoundBox(2 + rim, 2 + rim, s - 2 - rim, s - 3 - rim, radius - rim),
         [=](float, float y) { return Grey(0.93f - 0.1f * y / s); });
  return c.Finish(static_cast<int>(radius + 4));
}

// A pill bar: a dark groove for the back, a lit bar for the fill.
UiSprite Bar(bool fill) {
  SpriteCanvas c(48, 48);
  if (fill) {
    c.Fill(RoundBox(1, 1, 47, 47, 14), [](float, float y) { return Grey(1.0f - 0.25f * y / 48); });
    c.Fill(RoundBox(5, 4, 43, 16, 6), Grey(1, 0.35f));
  } else {
    c.Fill(RoundBox(1, 1, 47, 47, 14), Grey(0.15f, 0.75f));
    c.Fill(RoundBox(3, 4, 45, 46, 12), Grey(0.3f, 0.6f));
  }
  // The corners end 15 pixels in (inset 1, radius 14), so a border of 18 keeps them whole and
  // leaves 12 of the 48 pixels to stretch.
  return c.Finish(18);
}

// --- Icons, 128 x 128 (unless said), white on transparent with a soft shadow.

constexpr int kIcon = 128;

// Takes one shape for both shadow and fill. A sign made of several parts is joined with Union
// first, so it casts a single shadow and no part throws one on another.
UiSprite Icon(const Sdf& shape, float shadow = 0.45f) {
  SpriteCanvas c(kIcon, kIcon);
  c.Shadow(shape, 4, shadow);
  c.Fill(shape, Grey(1));
  return c.Finish();
}

// The sign k mirrors the arrow about x = 64. Pointing left, the arms start at x = 78 and meet at
// 44; pointing right, they start at 50 and meet at 84.
Sdf Chevron(bool left) {
  const float k = left ? -1 : 1, cx = 64 + k * 12;
  return Union(Line(cx - k * 26, 28, cx + k * 8, 64, 22),
               Line(cx + k * 8, 64, cx - k * 26, 100, 22));
}

UiSprite Tick() {
  return Icon(Union(Line(30, 68, 54, 92, 18), Line(54, 92, 100, 38, 18)));
}

// Dark and small in its square: the level number is drawn over it.
UiSprite Lock() {
  SpriteCanvas c(kIcon, kIcon);
  const Sdf body = RoundBox(34, 60, 94, 106, 10);
  // Cutting away everything from y = 54 down leaves the upper arc of the ring. The legs stand at
  // 64 - 19 and 64 + 19, under the ends of the arc, and start at 52 so that they overlap it; they
  // run on to 64, inside the body that begins at 60.
  const Sdf shackle = Minus(Ring(64, 52, 19, 10), RoundBox(0, 54, 128, 128, 0));
  const Sdf legs = Union(Line(45, 52, 45, 64, 10), Line(83, 52, 83, 64, 10));
  // Filled as one union because the colour is translucent: separate fills would show darker
  // patches where the parts overlap.
  c.Fill(Union(body, Union(shackle, legs)), Grey(0.1f, 0.6f));
  c.Fill(RoundBox(36, 62, 92, 70, 4), Grey(1, 0.12f));
  return c.Finish();
}

UiSprite Pause() {
  const Sdf shape =
      Union(Ring(64, 64, 54, 9), Union(RoundBox(44, 38, 58, 90, 3), RoundBox(70, 38, 84, 90, 3)));
  return Icon(shape);
}

UiSprite CameraIcon() {
  SpriteCanvas c(kIcon, kIcon);
  const Sdf body = Union(RoundBox(16, 40, 112, 102, 12), RoundBox(44, 28, 80, 48, 6));
  const Sdf shape = Minus(body, Circle(64, 71, 22));
  // Cast from the body without its lens hole, so the gap between the hole (radius 22) and the lens
  // (radius 14) has shadow behind it.
  c.Shadow(body, 4, 0.45f);
  c.Fill(shape, Grey(1));
  c.Fill(Circle(64, 71, 14), Grey(1));
  c.Fill(Circle(96, 52, 5), Grey(0.4f));
  return c.Finish();
}

// A blue disc with a yellow bolt: boost.
UiSprite Nitro() {
  SpriteCanvas c(kIcon, kIcon);
  c.Shadow(Circle(64, 64, 58), 4, 0.45f);
  c.Fill(Circle(64, 64, 58), Grey(1));
  c.Fill(Circle(64, 64, 51), [](float, float y) {
    return Mix(Rgba{0.2f, 0.55f, 1, 1}, Rgba{0.1f, 0.3f, 0.8f, 1}, y / 128);
  });
  // Three overlapping pieces: an upper stroke, a slanted crossbar and a lower stroke. Joined, they
  // take the shadow and the colour as one bolt.
  const Sdf bolt = Union(Polygon({74, 18, 84, 18, 66, 62, 46, 68}),
                         Union(Polygon({46, 60, 86, 56, 82, 66, 42, 70}),
                               Polygon({64, 60, 80, 60, 52, 112, 48, 110})));
  c.Shadow(bolt, 2, 0.4f);
  c.Fill(bolt, Rgba{1, 0.85f, 0.2f, 1});
  return c.Finish();
}

UiSprite Coin() {
  SpriteCanvas c(kIcon, kIcon);
  c.Shadow(Circle(64, 64, 54), 4, 0.4f);
  c.Fill(Circle(64, 64, 54), Rgba{0.85f, 0.55f, 0.1f, 1});
  c.Fill(Circle(64, 64, 46), [](float, float y) {
    return Mix(Rgba{1, 0.9f, 0.35f, 1}, Rgba{0.95f, 0.7f, 0.15f, 1}, y / 128);
  });
  c.Fill(Ring(64, 64, 36, 4), Rgba{0.85f, 0.6f, 0.1f, 1});
  c.Fill(RoundBox(56, 40, 72, 88, 4), Rgba{0.85f, 0.6f, 0.1f, 1});
  return c.Finish();
}

UiSprite SteeringWheel() {
  SpriteCanvas c(256, 256);
  const Sdf rim = Ring(128, 128, 106, 26);
  const Sdf spokes = Union(Line(128, 128, 30, 118, 22),
                           Union(Line(128, 128, 226, 118, 22), Line(128, 128, 128, 230, 26)));
  // The rim, three spokes and the centre form one dark silhouette; the lighter fills that follow
  // are narrower, so it stays visible as their outline.
  const Sdf wheel = Union(rim, Union(spokes, Circle(128, 128, 34)));
  c.Shadow(wheel, 6, 0.5f, 3);
  c.Fill(wheel, Grey(0.22f));
  c.Fill(Ring(128, 128, 106, 18), [](float, float y) { return Grey(0.42f - 0.2f * y / 256); });
  c.Fill(Ring(128, 128, 114, 3), Grey(0.65f, 0.7f));
  c.Fill(Circle(128, 128, 26), Grey(0.32f));
  // A mark at the top, so the turn shows.
  c.Fill(Line(128, 14, 128, 30, 8), Rgba{0.95f, 0.75f, 0.15f, 1});
  return c.Finish();
}

UiSprite SteeringHub() {
  SpriteCanvas c(kIcon, kIcon);
  c.Shadow(Circle(64, 64, 50), 4, 0.4f);
  c.Fill(Circle(64, 64, 50), Grey(0.3f));
  c.Fill(Circle(64, 64, 42), [](float, float y) { return Grey(0.55f - 0.25f * y / 128); });
  c.Fill(Ring(64, 64, 42, 3), Grey(0.8f, 0.6f));
  return c.Finish();
}

UiSprite Speedometer() {
  SpriteCanvas c(256, 256);
  c.Shadow(Circle(128, 128, 120), 5, 0.45f);
  c.Fill(Circle(128, 128, 120), Grey(0.85f));
  c.Fill(Circle(128, 128, 112),
         [](float, float y) { return Grey(0.22f - 0.12f * y / 256, 0.92f); });
  // Ticks over 270 degrees, from the bottom left round to the bottom right.
  for (int i = 0; i <= 24; ++i) {
    // Angles count clockwise from straight up, hence sine for x and minus cosine for y. The 25
    // ticks are 11.25 degrees apart: i = 0 is at -135, i = 12 at the top and i = 24 at 135. Each
    // fourth one is longer and thicker, which gives a major tick every 45 degrees.
    const float a = (-135.0f + 270.0f * static_cast<float>(i) / 24) * kPi / 180;
    const bool major = i % 4 == 0;
    const float r0 = major ? 82 : 92, r1 = 104;
    // The red part starts at i = 20, which is -135 + 225 = 90 degrees, level with the centre on
    // the right, and runs to the end of the scale.
    const Rgba col = i >= 20 ? Rgba{1, 0.3f, 0.2f, 1} : Grey(1);
    c.Fill(Line(128 + std::sin(a) * r0, 128 - std::cos(a) * r0, 128 + std::sin(a) * r1,
                128 - std::cos(a) * r1, major ? 7.0f : 3.5f),
           col);
  }
  c.Fill(Circle(128, 128, 14), Grey(0.7f));
  return c.Finish();
}

UiSprite Needle() {
  SpriteCanvas c(64, 256);
  // Points straight up on the vertical middle line of the canvas. The tip is 116 pixels above the
  // canvas centre and the tail 32 below it; moving either changes how the needle sits about that
  // centre.
  const Sdf needle = Polygon({32, 12, 38, 150, 32, 160, 26, 150});
  c.Shadow(needle, 3, 0.4f);
  c.Fill(needle, Grey(1));
  return c.Finish();
}

// An upright pedal with ribs across it; the brake is wider.
UiSprite Pedal(bool brake) {
  const int w = brake ? 160 : 112, h = 192;
  SpriteCanvas c(w, h);
  const float fw = static_cast<float>(w);
  const Sdf plate = RoundBox(6, 6, fw - 6, 186, 20);
  c.Shadow(plate, 5, 0.5f, 3);
  c.Fill(plate, Grey(0.3f));
  c.Fill(RoundBox(12, 12, fw - 12, 178, 15),
         [](float, float y) { return Grey(0.95f - 0.3f * y / 192); });
  // Rib count and spacing are chosen together so that the ribs stay on the face, which spans y =
  // 12 to 178: five ribs 30 apart end at 154, seven ribs 21 apart end at 160.
  for (int i = 0; i < (brake ? 5 : 7); ++i) {
    const float y = 34 + static_cast<float>(i) * (brake ? 30.0f : 21.0f);
    c.Fill(Line(28, y, fw - 28, y, 7), Grey(0.35f, 0.8f));
  }
  return c.Finish();
}

UiSprite Joystick(bool knob) {
  SpriteCanvas c(kIcon, kIcon);
  if (knob) {
    c.Shadow(Circle(64, 64, 56), 5, 0.5f, 3);
    c.Fill(Circle(64, 64, 56), Grey(0.8f));
    // Centred 2 pixels higher than the disc under it, so the darker edge is 4 pixels wide at the
    // top and 8 at the bottom, which makes the knob look raised.
    c.Fill(Circle(64, 62, 50), [](float, float y) { return Grey(1.0f - 0.25f * y / 128); });
  } else {
    c.Fill(Circle(64, 64, 62), Grey(0.1f, 0.35f));
    c.Fill(Ring(64, 64, 58, 6), Grey(1, 0.8f));
    // Four dots, a quarter turn apart. The 0.1 margin keeps rounding in the summed angle from
    // letting in a fifth, which would lie over the translucent first dot and brighten it.
    for (float a = 0; a < 2 * kPi - 0.1f; a += kPi / 2) {
      const float x = 64 + std::sin(a) * 44, y = 64 - std::cos(a) * 44;
      c.Fill(Circle(x, y, 5), Grey(1, 0.6f));
    }
  }
  return c.Finish();
}

// --- Backgrounds and pictures, 320 x 180 (stretched), in their own colours.

constexpr int kPicW = 320, kPicH = 180;

// Buildings side by side, each a shade apart so they read without gaps between them.
void Skyline(SpriteCanvas& c, float base, Rgba color) {
  // Remainders of multiples of i stand in for chance, so the row looks irregular yet comes out the
  // same each time. Widths run from 18 to 40 and heights from 30 to 76; the first three buildings
  // are 18, 32 and 23 wide and 30, 36 and 42 high. Environment relies on the minimum height of 30
  // when it places lit windows.
  float x = 0;
  for (int i = 0; x < c.w(); ++i) {
    const float w = 18 + static_cast<float>((i * 37) % 23);
    const float h = 30 + static_cast<float>((i * 53) % 47);
    // The factor cycles through 0, 1 and 2, so neighbours always differ in shade. Mixing towards a
    // black of the same alpha darkens the colour without changing its opacity.
    const Rgba shade = Mix(color, Grey(0, color.a), 0.12f * static_cast<float>((i * 7) % 3));
    c.Fill(RoundBox(x, base - h, x + w, base + 2, 1), shade);
    x += w;
  }
  // Fills everything below the base line, so roads and ground must be drawn after the skyline. It
  // reaches past the canvas on three sides to keep its edges out of the picture.
  c.Fill(RoundBox(-4, base, c.w() + 4, c.h() + 4, 0), color);
}

// Here x and y are the top left corner of the body and s scales every measure. The wheels are
// centred on the body's lower edge, so the whole bus is 120s wide and 54s high; to stand it on a
// road, put y + 54s inside the road's band.
void Bus(SpriteCanvas& c, float x, float y, float s, Rgba body) {
  c.Fill(RoundBox(x, y, x + 120 * s, y + 44 * s, 8 * s), body);
  for (int i = 0; i < 5; ++i) {
    const float wx = x + (8 + 20 * static_cast<float>(i)) * s;
    c.Fill(RoundBox(wx, y + 8 * s, wx + 16 * s, y + 22 * s, 2 * s), Rgba{0.75f, 0.9f, 1, 1});
  }
  for (float wx : {x + 24 * s, x + 96 * s}) {
    c.Fill(Circle(wx, y + 44 * s, 10 * s), Grey(0.12f));
    c.Fill(Circle(wx, y + 44 * s, 4 * s), Grey(0.6f));
  }
}

UiSprite Background(Rgba top, Rgba bottom, Rgba city) {
  SpriteCanvas c(kPicW, kPicH);
  c.Gradient(top, bottom);
  Skyline(c, 150, city);
  return c.Finish();
}

UiSprite Splash() {
  SpriteCanvas c(kPicW, kPicH);
  c.Gradient({0.98f, 0.75f, 0.3f, 1}, {0.95f, 0.45f, 0.3f, 1});
  c.Fill(Circle(230, 70, 34), Rgba{1, 0.95f, 0.7f, 1});
  Skyline(c, 140, {0.45f, 0.2f, 0.3f, 1});
  // A road across the front of the city. The bus starts at y = 64, so its wheels reach 118, just
  // above the road's lower edge at 120.
  c.Fill(RoundBox(-4, 108, 324, 120, 0), Grey(0.25f));
  Bus(c, 100, 64, 1.0f, {0.98f, 0.8f, 0.15f, 1});
  return c.Finish();
}

UiSprite ModeLevels() {
  SpriteCanvas c(kPicW, kPicH);
  c.Gradient({0.45f, 0.75f, 0.98f, 1}, {0.8f, 0.92f, 1, 1});
  Skyline(c, 120, {0.35f, 0.45f, 0.6f, 1});
  c.Fill(RoundBox(-4, 150, 330, 184, 0), Grey(0.3f));
  for (float x = 10; x < 320; x += 50)
    c.Fill(RoundBox(x, 163, x + 26, 167, 1), Grey(0.95f));
  Bus(c, 100, 104, 1.0f, {0.98f, 0.78f, 0.1f, 1});
  return c.Finish();
}

UiSprite ModeStunt() {
  SpriteCanvas c(kPicW, kPicH);
  c.Gradient({0.95f, 0.55f, 0.25f, 1}, {1, 0.85f, 0.5f, 1});
  c.Fill(Polygon({150, 160, 250, 90, 250, 160}), Rgba{0.5f, 0.3f, 0.2f, 1});
  c.Fill(Line(150, 160, 250, 90, 5), Rgba{0.95f, 0.85f, 0.3f, 1});
  c.Fill(RoundBox(-4, 158, 330, 184, 0), Rgba{0.35f, 0.25f, 0.2f, 1});
  // Its wheels end at 70 + 54 * 0.9 = 118.6, well above the ground at 158, so the bus is in the
  // air; the three strokes behind it suggest speed.
  Bus(c, 40, 70, 0.9f, {0.2f, 0.6f, 0.95f, 1});
  for (int i = 0; i < 3; ++i)
    c.Fill(Line(20 - 14 * static_cast<float>(i), 80 + 10 * static_cast<float>(i),
                34 - 14 * static_cast<float>(i), 80 + 10 * static_cast<float>(i), 3),
           Grey(1, 0.7f));
  return c.Finish();
}

UiSprite Environment(int which) {
  SpriteCanvas c(kPicW, kPicH);
  // The index is 0 for day, 1 for evening and 2 for night. It picks from three arrays of three
  // without a check, so callers must stay in that range.
  const Rgba tops[] = {{0.35f, 0.65f, 0.98f, 1}, {0.55f, 0.3f, 0.55f, 1}, {0.05f, 0.07f, 0.2f, 1}};
  const Rgba bottoms[] = {{0.75f, 0.9f, 1, 1}, {1, 0.6f, 0.35f, 1}, {0.15f, 0.2f, 0.4f, 1}};
  c.Gradient(tops[which], bottoms[which]);
  if (which == 2) {
    for (int i = 0; i < 24; ++i) {
      const float x = static_cast<float>((i * 131 + i * i * 7) % 317);
      const float y = static_cast<float>((i * 71 + i * i * 13) % 97);
      c.Fill(Circle(x, y, 1.3f), Grey(1, 0.8f));
    }
    // The second circle bites into the first from the upper right and leaves a crescent.
    c.Fill(Minus(Circle(240, 50, 26), Circle(254, 42, 24)), Rgba{0.98f, 0.95f, 0.8f, 1});
  } else {
    // The evening sun is centred at y = 110, and the buildings rise from 140 to at least 110, so
    // the skyline drawn afterwards hides its lower half or more.
    const float sy = which == 0 ? 50 : 110;
    c.Fill(Circle(240, sy, 40), Rgba{1, 0.95f, 0.6f, 0.3f});
    c.Fill(Circle(240, sy, 28), which == 0 ? Rgba{1, 0.92f, 0.4f, 1} : Rgba{1, 0.7f, 0.3f, 1});
  }
  const Rgba city[] = {{0.35f, 0.45f, 0.6f, 1}, {0.3f, 0.15f, 0.25f, 1}, {0.04f, 0.05f, 0.12f, 1}};
  Skyline(c, 140, city[which]);
  if (which == 2) {
    for (int i = 0; i < 30; ++i) {
      // Windows lie between y = 112 and 140, and the lowest roof is at 110, so each one falls on a
      // building wherever x lands. The largest x is 313, which keeps the 4 pixel width inside the
      // picture.
      const float x = static_cast<float>((i * 43) % 310) + 4,
                  y = 112 + static_cast<float>((i * 29) % 24);
      c.Fill(RoundBox(x, y, x + 4, y + 5, 0.5f), Rgba{1, 0.85f, 0.4f, 0.85f});
    }
  }
  return c.Finish();
}

UiSprite Slide(int i) {
  // One colour per slide sets the whole mood: the sky fades from it halfway to white, and the city
  // is the same colour halfway to black. The index must be 0 to 3.
  const Rgba tops[] = {{0.3f, 0.6f, 0.95f, 1},
                       {0.95f, 0.55f, 0.3f, 1},
                       {0.3f, 0.75f, 0.55f, 1},
                       {0.45f, 0.35f, 0.8f, 1}};
  SpriteCanvas c(kPicW, kPicH);
  c.Gradient(tops[i], Mix(tops[i], Grey(1), 0.5f));
  Skyline(c, 130, Mix(tops[i], Grey(0), 0.5f));
  c.Fill(RoundBox(-4, 150, 330, 184, 0), Grey(0.3f));
  // The bus moves 50 pixels to the right with each slide; on the last it spans 190 to 310 and
  // still fits the 320 pixel width.
  const float x = 40 + 50 * static_cast<float>(i);
  Bus(c, x, 100, 1.0f, {0.98f, 0.78f, 0.1f, 1});
  return c.Finish();
}

struct Row {
  const char* name;
  SpriteLibrary::Recipe draw;
};

}  // namespace

void RegisterSprites(SpriteLibrary& library) {
  // Rows hold functions, so building the table draws nothing. Recipes without parameters are named
  // directly, while the others are wrapped in a lambda that fixes their arguments. Some names,
  // such as button and level_button, have equal recipes but rows of their own, so one can change
  // without the other. The slide names count from 1 and their indices from 0.
  const Row rows[] = {
      {"button", [] { return Face(7); }},
      {"level_button", [] { return Face(7); }},
      {"panel", [] { return Plate(26, 4); }},
      {"info_panel", [] { return Plate(20, 3); }},
      {"level_card", [] { return Plate(18, 3); }},
      {"slider_back", [] { return Bar(false); }},
      {"slider_fill", [] { return Bar(true); }},
      {"nitro_bar", [] { return Bar(true); }},
      {"coin_bar", [] { return Plate(20, 3); }},
      {"lock", Lock},
      {"tick", Tick},
      {"arrow_left", [] { return Icon(Chevron(true)); }},
      {"arrow_right", [] { return Icon(Chevron(false)); }},
      {"pause", Pause},
      {"camera", CameraIcon},
      {"nitro", Nitro},
      {"coin", Coin},
      {"steering_wheel", SteeringWheel},
      {"steering_hub", SteeringHub},
      {"speedometer", Speedometer},
      {"speedometer_needle", Needle},
      {"pedal_race", [] { return Pedal(false); }},
      {"pedal_brake", [] { return Pedal(true); }},
      {"joystick_base", [] { return Joystick(false); }},
      {"joystick_knob", [] { return Joystick(true); }},
      {"loading_screen",
       [] {
         return Background({0.2f, 0.3f, 0.55f, 1}, {0.45f, 0.6f, 0.85f, 1},
                           {0.12f, 0.17f, 0.3f, 1});
       }},
      {"levels_background",
       [] {
         return Background({0.3f, 0.55f, 0.9f, 1}, {0.7f, 0.85f, 1, 1}, {0.25f, 0.4f, 0.65f, 1});
       }},
      {"mode_background",
       [] {
         return Background({0.95f, 0.6f, 0.35f, 1}, {1, 0.85f, 0.6f, 1}, {0.55f, 0.3f, 0.3f, 1});
       }},
      {"env_background",
       [] {
         return Background({0.25f, 0.2f, 0.45f, 1}, {0.6f, 0.45f, 0.65f, 1},
                           {0.15f, 0.12f, 0.28f, 1});
       }},
      {"splash", Splash},
      {"mode_levels", ModeLevels},
      {"mode_stunt", ModeStunt},
      {"env_day", [] { return Environment(0); }},
      {"env_evening", [] { return Environment(1); }},
      {"env_night", [] { return Environment(2); }},
      {"menu_slide_1", [] { return Slide(0); }},
      {"menu_slide_2", [] { return Slide(1); }},
      {"menu_slide_3", [] { return Slide(2); }},
      {"menu_slide_4", [] { return Slide(3); }},
  };
  for (const Row& row : rows)
    library.Add(row.name, row.draw);
}

}  // namespace busline

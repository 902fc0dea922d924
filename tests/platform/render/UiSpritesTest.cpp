/*
 * Checks the sprites that are drawn by code and looked up by name, and the atlas that packs them
 * into one image. Single sprites are tested for being there, for giving the same pixels twice and
 * for soft edges. The atlas test then compares the regions pair by pair. Pixels are four bytes
 * each, row by row, with alpha last.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/render/UiSprites.h"

namespace busline::test {
namespace {

// The index is (y * width + x) * 4 + 3: in a sprite 10 wide, pixel (2, 1) has its alpha at byte
// 51. Neither coordinate is checked against the size.
uint8_t Alpha(const UiSprite& s, int x, int y) {
  return s
      .rgba[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4 +
            3];
}

// An FNV-1a hash, xor first and then multiply, wrapping at 32 bits. The order of the bytes counts,
// but width and height are not mixed in.
uint32_t Hash(const UiSprite& s) {
  uint32_t h = 2166136261u;
  for (const uint8_t b : s.rgba)
    h = (h ^ b) * 16777619u;
  return h;
}

TEST(UiSpritesTest, EverySpriteTheScenesNameIsGenerated) {
  for (const char* name : {"button",
                           "panel",
                           "info_panel",
                           "level_card",
                           "level_button",
                           "lock",
                           "tick",
                           "arrow_left",
                           "arrow_right",
                           "steering_wheel",
                           "steering_hub",
                           "speedometer",
                           "speedometer_needle",
                           "pedal_race",
                           "pedal_brake",
                           "pause",
                           "camera",
                           "nitro",
                           "nitro_bar",
                           "coin",
                           "coin_bar",
                           "slider_back",
                           "slider_fill",
                           "loading_screen",
                           "levels_background",
                           "mode_background",
                           "env_background",
                           "splash",
                           "mode_levels",
                           "mode_stunt",
                           "env_day",
                           "env_evening",
                           "env_night",
                           "menu_slide_1",
                           "menu_slide_2",
                           "menu_slide_3",
                           "menu_slide_4",
                           "joystick_base",
                           "joystick_knob"}) {
    SCOPED_TRACE(name);
    const auto sprite = MakeUiSprite(name);
    // Stops the test at the first missing name, because the next lines read through the optional.
    ASSERT_TRUE(sprite);
    EXPECT_GT(sprite->width, 0);
    EXPECT_EQ(sprite->rgba.size(), static_cast<size_t>(sprite->width * sprite->height * 4));
  }
  EXPECT_FALSE(MakeUiSprite("no_such_sprite"));
}

TEST(UiSpritesTest, EachRunDrawsTheSamePixels) {
  for (const std::string& name : UiSpriteNames()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Hash(*MakeUiSprite(name)), Hash(*MakeUiSprite(name)));
  }
}

TEST(UiSpritesTest, ARingHasSoftEdgesAndAnEmptyMiddle) {
  const UiSprite pause = *MakeUiSprite("pause");
  const int mid = pause.height / 2;
  EXPECT_EQ(Alpha(pause, pause.width / 2, mid), 0) << "between the bars";
  int partial = 0;
  // Walks the middle row from the centre to the right edge and counts pixels that are neither
  // nearly clear nor nearly solid. A hard-edged drawing would jump from 0 to 255 and count none.
  for (int x = pause.width / 2; x < pause.width; ++x) {
    const uint8_t a = Alpha(pause, x, mid);
    if (a > 10 && a < 245) ++partial;
  }
  EXPECT_GT(partial, 1) << "anti-aliased edges on the way out through the ring";
  // The offsets 13 and 54 are pixels from the centre, so they must move along if the icon is drawn
  // at another size.
  EXPECT_EQ(Alpha(pause, pause.width / 2 + 13, mid), 255) << "on a bar";
  EXPECT_EQ(Alpha(pause, pause.width / 2 + 54, mid), 255) << "on the ring";
}

TEST(UiSpritesTest, TheAtlasHoldsEverySpriteApartInsideIt) {
  const UiSpriteAtlas atlas = BuildUiSpriteAtlas();
  ASSERT_EQ(atlas.regions.size(), UiSpriteNames().size());
  EXPECT_EQ(atlas.rgba.size(), static_cast<size_t>(atlas.width * atlas.height * 4));
  for (const auto& [name, r] : atlas.regions) {
    SCOPED_TRACE(name);
    // Strict bounds on the four sides: a sprite that touches the atlas border fails.
    EXPECT_GT(r.u0, 0);
    EXPECT_GT(r.v0, 0);
    EXPECT_LT(r.u1, 1);
    EXPECT_LT(r.v1, 1);
    for (const auto& [other, q] : atlas.regions) {
      if (other == name) continue;
      // Two boxes are apart when a gap divides them on at least one axis. The comparison is
      // strict, so a region ending at 0.25 and another starting at 0.25 count as overlapping.
      const bool apart = r.u1 < q.u0 || q.u1 < r.u0 || r.v1 < q.v0 || q.v1 < r.v0;
      EXPECT_TRUE(apart) << "overlaps " << other;
    }
  }
  EXPECT_EQ(atlas.Find("nothing"), nullptr);
}

}  // namespace
}  // namespace busline::test

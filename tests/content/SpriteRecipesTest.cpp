/*
 * Draws the UI sprites that RegisterSprites puts in a SpriteLibrary and checks their pixels, alone
 * and packed into the atlas. The tests share one library through Sprites(), and MakeUiSprite draws
 * a fresh picture from it by name. Two tests go by fixed tables of names, one for presence and one
 * for exact size, border and hash. The other two look at the shape of one picture and at the
 * layout of the atlas regions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ContentHash.h"
#include "content/SpriteRecipes.h"
#include "platform/render/SpriteLibrary.h"

namespace busline::test {
namespace {

// Pixels lie row by row, four bytes each with alpha last, and x and y must be inside the sprite.
// In a picture 128 wide, pixel (64, 64) has its alpha at byte (64 * 128 + 64) * 4 + 3 = 33027.
uint8_t Alpha(const UiSprite& s, int x, int y) {
  return s
      .rgba[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4 +
            3];
}

// One library serves all the tests: it is filled on the first call and const from then on.
const SpriteLibrary& Sprites() {
  static const SpriteLibrary library = [] {
    SpriteLibrary l;
    RegisterSprites(l);
    return l;
  }();
  return library;
}

// The optional is empty for a name the library does not know, so a caller that reads through it at
// once must pass a registered name.
std::optional<UiSprite> MakeUiSprite(std::string_view name) {
  return Sprites().Make(name);
}

// The names are written out instead of taken from the library, so a sprite that drops out of the
// library fails here.
TEST(SpriteRecipesTest, EverySpriteTheScenesNameIsGenerated) {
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
    // Stops the whole test at the first missing sprite, because the lines below read through the
    // optional.
    ASSERT_TRUE(sprite);
    EXPECT_GT(sprite->width, 0);
    EXPECT_EQ(sprite->rgba.size(), static_cast<size_t>(sprite->width * sprite->height * 4));
  }
  EXPECT_FALSE(MakeUiSprite("no_such_sprite"));
}

// Every sprite is drawn the same on every run: its size, its slicing and a hash of its pixels
// are pinned (a change to a picture is a conscious one: update its row here), and so is the
// packed atlas the window uploads.
TEST(SpriteRecipesTest, EverySpriteAndTheAtlasAreTheSameOnEveryRun) {
  struct Golden {
    const char* name;
    int width, height, border;
    uint64_t hash;
  };
  // The hash covers the pixels and not the name, so rows may share one: button and level_button
  // do, as do coin_bar and info_panel.
  const Golden golden[] = {
      {"arrow_left", 128, 128, 0, 0x25a102bbedb85feeull},
      {"arrow_right", 128, 128, 0, 0x95f12d26693ce346ull},
      {"button", 38, 38, 13, 0x9923d07dd2e0ccd3ull},
      {"camera", 128, 128, 0, 0xed888c7052f186e3ull},
      {"coin", 128, 128, 0, 0xfd6131fbc3465897ull},
      {"coin_bar", 56, 56, 24, 0xcb374bff927afedbull},
      {"env_background", 320, 180, 0, 0xbada1c38957459f2ull},
      {"env_day", 320, 180, 0, 0xcb1b367021cc1ccfull},
      {"env_evening", 320, 180, 0, 0xd9b4aa6acfb39815ull},
      {"env_night", 320, 180, 0, 0x7482ade205007ad7ull},
      {"info_panel", 56, 56, 24, 0xcb374bff927afedbull},
      {"joystick_base", 128, 128, 0, 0xaada02b119474873ull},
      {"joystick_knob", 128, 128, 0, 0xeaea7109ad9071dbull},
      {"level_button", 38, 38, 13, 0x9923d07dd2e0ccd3ull},
      {"level_card", 52, 52, 22, 0x5d1678a167f7e5c3ull},
      {"levels_background", 320, 180, 0, 0x362363c06d06b425ull},
      {"loading_screen", 320, 180, 0, 0xca07e2e43f99caa7ull},
      {"lock", 128, 128, 0, 0xfe9977d8bfad8223ull},
      {"menu_slide_1", 320, 180, 0, 0xd55137e297eb97aeull},
      {"menu_slide_2", 320, 180, 0, 0x7341de66fd813682ull},
      {"menu_slide_3", 320, 180, 0, 0x0dbe342eadab49d8ull},
      {"menu_slide_4", 320, 180, 0, 0x4086e300b36b4fcdull},
      {"mode_background", 320, 180, 0, 0x78caf9d8f5747cc5ull},
      {"mode_levels", 320, 180, 0, 0x9df84e82cec63ac3ull},
      {"mode_stunt", 320, 180, 0, 0x4967f5f453ec1863ull},
      {"nitro", 128, 128, 0, 0x5392ad2ed18323d9ull},
      {"nitro_bar", 48, 48, 18, 0xb549c4a3f376cfdbull},
      {"panel", 68, 68, 30, 0x2c4cc6e4aabb871bull},
      {"pause", 128, 128, 0, 0x209450b2d201a8ebull},
      {"pedal_brake", 160, 192, 0, 0x1ad82b2d62a97953ull},
      {"pedal_race", 112, 192, 0, 0xabecd2ead99e1ccbull},
      {"slider_back", 48, 48, 18, 0xd9349d54fd412313ull},
      {"slider_fill", 48, 48, 18, 0xb549c4a3f376cfdbull},
      {"speedometer", 256, 256, 0, 0x58557d50f9fbba58ull},
      {"speedometer_needle", 64, 256, 0, 0x39c0b5b48afc4fabull},
      {"splash", 320, 180, 0, 0x207529f7214799f3ull},
      {"steering_hub", 128, 128, 0, 0xc1b99a0d4f5ce163ull},
      {"steering_wheel", 256, 256, 0, 0x258cbcb7b68dc5b7ull},
      {"tick", 128, 128, 0, 0xdfa710afd9f226a3ull},
  };
  // Equal counts, together with each distinct name being found below, mean that no sprite is left
  // without a row.
  ASSERT_EQ(Sprites().Names().size(), std::size(golden)) << "a sprite without a golden row";
  for (const Golden& g : golden) {
    SCOPED_TRACE(g.name);
    const auto sprite = MakeUiSprite(g.name);
    ASSERT_TRUE(sprite);
    // The size is not part of the hash, so it is compared on its own: 128 by 128 and 64 by 256
    // both come to 65536 bytes.
    EXPECT_EQ(sprite->width, g.width);
    EXPECT_EQ(sprite->height, g.height);
    EXPECT_EQ(sprite->border, g.border);
    EXPECT_EQ(HashBytes(sprite->rgba), g.hash) << std::hex << HashBytes(sprite->rgba);
  }
  // The atlas hash depends on where each sprite is packed as well as on its pixels, so adding,
  // resizing or redrawing a sprite means pinning this one again too.
  const UiSpriteAtlas atlas = Sprites().BuildAtlas();
  EXPECT_EQ(atlas.width, 1024);
  EXPECT_EQ(atlas.height, 2048);
  EXPECT_EQ(HashBytes(atlas.rgba), 0x6b8b61dd46850818ull) << std::hex << HashBytes(atlas.rgba);
}

// Reads the middle row of the pause picture, which is pinned at 128 by 128, from the centre out to
// the right edge. The fixed offsets below belong to that size: 13 lands on x = 77 and 54 on x =
// 118.
TEST(SpriteRecipesTest, ARingHasSoftEdgesAndAnEmptyMiddle) {
  const UiSprite pause = *MakeUiSprite("pause");
  const int mid = pause.height / 2;
  EXPECT_EQ(Alpha(pause, pause.width / 2, mid), 0) << "between the bars";
  int partial = 0;
  for (int x = pause.width / 2; x < pause.width; ++x) {
    const uint8_t a = Alpha(pause, x, mid);
    // Nearly clear and nearly solid pixels are left out, so only real in-between steps count; hard
    // edges would give none.
    if (a > 10 && a < 245) ++partial;
  }
  EXPECT_GT(partial, 1) << "anti-aliased edges on the way out through the ring";
  EXPECT_EQ(Alpha(pause, pause.width / 2 + 13, mid), 255) << "on a bar";
  EXPECT_EQ(Alpha(pause, pause.width / 2 + 54, mid), 255) << "on the ring";
}

TEST(SpriteRecipesTest, TheAtlasHoldsEverySpriteApartInsideIt) {
  const UiSpriteAtlas atlas = Sprites().BuildAtlas();
  // The loop below sees only the regions that exist, so a sprite the packer dropped has to be
  // caught by this count.
  ASSERT_EQ(atlas.regions.size(), Sprites().Names().size());
  EXPECT_EQ(atlas.rgba.size(), static_cast<size_t>(atlas.width * atlas.height * 4));
  for (const auto& [name, r] : atlas.regions) {
    SCOPED_TRACE(name);
    // The bounds are strict: a region that touches the border of the atlas, with u0 = 0 or u1 = 1,
    // fails.
    EXPECT_GT(r.u0, 0);
    EXPECT_GT(r.v0, 0);
    EXPECT_LT(r.u1, 1);
    EXPECT_LT(r.v1, 1);
    for (const auto& [other, q] : atlas.regions) {
      if (other == name) continue;
      // Two rectangles are apart when a gap separates them on at least one axis. The comparisons
      // are strict, so regions that share an edge, one ending at u = 0.25 where the next begins,
      // count as overlapping.
      const bool apart = r.u1 < q.u0 || q.u1 < r.u0 || r.v1 < q.v0 || q.v1 < r.v0;
      EXPECT_TRUE(apart) << "overlaps " << other;
    }
  }
  // An unknown name gives a null pointer here, where Make gives an empty optional.
  EXPECT_EQ(atlas.Find("nothing"), nullptr);
}

}  // namespace
}  // namespace busline::test

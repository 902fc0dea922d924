#pragma once

namespace busline {

class SpriteLibrary;

// Hands the library a recipe for every sprite the game's scenes name: nine-sliced faces, plates
// and bars (white to light grey, so an Image's colour tints them), icons (white on see-through
// with a soft shadow), the dashboard's wheel, pedals and gauge, and the menus' pictures in their
// own colours. The same pixels on every run.
void RegisterSprites(SpriteLibrary& library);

}  // namespace busline

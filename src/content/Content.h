#pragma once

namespace busline {

// Registers the game's pictures and sounds with the platform's shared libraries: sprites,
// textures and clips. Called by the program (and by test fixtures that load scenes) before a
// scene loads or a window or sound device opens; calling it again changes nothing.
void RegisterContent();

}  // namespace busline

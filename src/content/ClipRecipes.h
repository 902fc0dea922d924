#pragma once

namespace busline {

class ClipLibrary;

// Hands the library every clip the game names, one row each: its length, whether it loops and
// how it is made (effects from blips, tones and filtered noise; three music tracks sequenced
// from chords and seeded melodies).
void RegisterClips(ClipLibrary& library);

}  // namespace busline

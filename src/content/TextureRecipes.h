#pragma once

namespace busline {

class TextureLibrary;

// Hands the library the game's textures. The light ones are meant to be tinted by the material's
// colour. Names and what one tile (uv 0..1) shows:
// - "asphalt":    fine grey grit; tile it about every 8 m.
// - "road":       a two-lane road seen from above: u runs along the road (a 6 m dash and a 6 m
//                 gap of the centre line per tile, so tile every 12 m), v across it, edge lines
//                 near v = 0.07 and 0.93.
// - "pavement":   4 x 4 light paving slabs with dark joints; tile every 8 m.
// - "windows":    a facade of 4 bays by 4 floors: light wall (takes the tint), dark glass with a
//                 few lit panes; tile every 12.5 m across and 12 m up.
// - "buswindows": one bay of a bus side: a light livery stripe along the bottom fifth, dark
//                 glass above it with a pillar at the tile's edge; tile once per window.
// - "arrow":      one white chevron pointing along +u on a see-through ground; repeats in u.
// - "grass":      soft light mottling for lawns and anything that should not look flat.
// - "hazard":     diagonal light and dark stripes (ramps, barrels, barriers).
void RegisterTextures(TextureLibrary& library);

}  // namespace busline

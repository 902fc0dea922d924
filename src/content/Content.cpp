/*
 * Fills the three shared libraries with sprites, textures and clips, one call each; the calls hand
 * nothing to one another.
 */
#include "content/Content.h"

#include "content/ClipRecipes.h"
#include "content/SpriteRecipes.h"
#include "content/TextureRecipes.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextureLibrary.h"

namespace busline {

void RegisterContent() {
  RegisterSprites(SpriteLibrary::Shared());
  RegisterTextures(TextureLibrary::Shared());
  RegisterClips(ClipLibrary::Shared());
}

}  // namespace busline

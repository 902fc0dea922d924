#pragma once

namespace busline {

class TypeRegistry;

// Registers AudioSource and AudioListener (with its static "volume").
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace busline

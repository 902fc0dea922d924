#pragma once

#include <functional>

namespace busline {

class TypeRegistry;

// Registers every module's types, in a fixed order: the platform's, then the game's; and the
// game's content first (RegisterContent), since scenes name its textures and clips.
void RegisterAllTypes(TypeRegistry& registry);

// The program: parses the command line, opens the data folder, the log and the store, registers
// the types, loads the first scene and runs the chosen runner. Returns the exit code.
// `extraTypes` lets a test bed add types of its own after the game's.
int RunApp(int argc, char** argv, const std::function<void(TypeRegistry&)>& extraTypes = {});

}  // namespace busline

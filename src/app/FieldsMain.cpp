// Writes the list of scene fields (docs/fields.md) from the type registry, or with --check says
// whether the file on disk is still what the registry gives.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/App.h"
#include "platform/core/FieldDocs.h"
#include "platform/core/TypeRegistry.h"

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: busline_fields [--check] FILE\n");
    return 2;
  }
  const std::string path = argv[argc - 1];
  busline::TypeRegistry registry;
  busline::RegisterAllTypes(registry);
  const std::string text = busline::FieldDocs(registry);
  if (!check) {
    std::ofstream(path, std::ios::binary) << text;
    return 0;
  }
  std::ostringstream onDisk;
  onDisk << std::ifstream(path, std::ios::binary).rdbuf();
  if (onDisk.str() == text) return 0;
  std::fprintf(stderr, "%s is stale: run busline_fields %s\n", path.c_str(), path.c_str());
  return 1;
}

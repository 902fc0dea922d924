#pragma once

namespace busline {

class TypeRegistry;

// The level screen's components: controller, pause, complete and fail dialogs.
void RegisterLevelTypes(TypeRegistry& registry);

}  // namespace busline

#pragma once

#include <string>

#include "platform/core/TypeRegistry.h"

namespace busline {

const char* FieldKindName(FieldKind kind);  // "float", "enum", "component reference", ...

// A Markdown list of every registered type's scene fields: kind, unit and allowed values, as
// the field descriptions give them. Types in registration order, fields in declaration order.
std::string FieldDocs(const TypeRegistry& registry);

}  // namespace busline

/*
 * Wraps the plain lookups so that a null result also leaves a line in the log. Each finder does
 * its lookup and hands the result, with a description of what was sought, to Checked, which
 * returns it unchanged. Reports end in ReportMissing, which puts the asker's place in front.
 */
#include "platform/core/FindRequired.h"

#include "platform/core/Engine.h"

namespace busline {

namespace {

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// "Level3: Stop2: ParkingPositionScript": where the lookup was made.
std::string AskerPlace(const Component& asker) {
  const GameObject& o = asker.gameObject();
  // An object not yet in a scene has no scene name to show, so the line starts with its path.
  const std::string scene = o.scene() ? o.scene()->name() + ": " : std::string();
  return scene + o.path() + ": " + std::string(asker.typeName());
}

GameObject* Checked(GameObject* found, const std::string& what, const Component& asker) {
  if (!found) lookup_internal::ReportMissing(what, asker);
  return found;
}

}  // namespace

GameObject* FindRequired(std::string_view name, const Component& asker, bool includeInactive) {
  if (!includeInactive) return Checked(FindObject(name), "active object " + Quoted(name), asker);
  GameObject* found = nullptr;
  Engine::Get().ForEachObject(
      [&](GameObject& o) {
        if (o.name() == name) found = &o;
        // False once something is found asks the walk to end, so the first match is the one kept.
        return found == nullptr;
      },
      true);
  return Checked(found, "object " + Quoted(name), asker);
}

GameObject* FindRequiredWithTag(std::string_view tag, const Component& asker) {
  return Checked(FindWithTag(tag), "active object tagged " + Quoted(tag), asker);
}

GameObject* FindRequiredChild(std::string_view path, const Component& asker) {
  return Checked(asker.gameObject().FindChild(path), "child " + Quoted(path), asker);
}

GameObject* FindRequiredChild(const GameObject& parent, std::string_view path,
                              const Component& asker) {
  // The asker's own path already opens the line, so "of" and the parent's path are added only for
  // another object.
  if (&parent == &asker.gameObject()) return FindRequiredChild(path, asker);
  return Checked(parent.FindChild(path), "child " + Quoted(path) + " of " + parent.path(), asker);
}

namespace lookup_internal {

void ReportMissing(std::string_view what, const Component& asker) {
  Log::WriteOnce(AskerPlace(asker) + ": " + std::string(what) + " is missing; skipped");
}

void ReportNoComponent(const GameObject& object, const std::type_info& type,
                       const Component& asker) {
  // Null for an unregistered type; the implementation's own type name then stands in.
  const TypeDesc* desc = TypeDescOf(type);
  const std::string name = desc ? desc->name : std::string(type.name());
  ReportMissing(name + " on " + object.path(), asker);
}

}  // namespace lookup_internal

}  // namespace busline

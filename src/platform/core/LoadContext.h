#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace busline {

class GameObject;
struct Binding;

// What a field loader needs from the scene loader: where it is (for messages) and a way to
// resolve references once the whole scene is built.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // "scenes/Level3.json: Cars/Bus2: VehicleNitro.nitroBar", the place of the current field.
  virtual std::string Site() const = 0;
  // The same without the file, kept by handles for their missing-reference reports.
  virtual std::shared_ptr<const std::string> HandleSite() const = 0;
  // Calls `set` with the object of that id once the scene is built; `set` returns false and
  // fills its error when the object does not fit (no such component).
  virtual void DeferReference(std::string id,
                              std::function<bool(GameObject&, std::string& error)> set) = 0;
  // Resolves the binding's component and operation after its target is known.
  virtual void DeferBinding(Binding& binding) = 0;
  // Validates a prefab path (relative to the assets folder); false and an error when unusable.
  virtual bool CheckPrefab(const std::string& path, std::string& error) = 0;
  // Pushes and pops an array index onto the current site ("field[3]").
  virtual void PushIndex(size_t index) = 0;
  virtual void PopIndex() = 0;
};

}  // namespace busline

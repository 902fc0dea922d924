#pragma once

#include <cstdint>
#include <memory>
#include <source_location>
#include <string>
#include <type_traits>

#include "platform/core/LifeToken.h"

namespace busline {

class GameObject;
class Transform;
class Component;

// The place of a call. libstdc++'s std::source_location needs a builtin that clang gains only in
// version 15; the fuzz build's clang-14 gets this stand-in with the same members instead.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          const char* function = __builtin_FUNCTION(),
                                          std::uint_least32_t line = __builtin_LINE()) noexcept {
    return {file, function, line};
  }
  constexpr const char* file_name() const noexcept { return file; }
  constexpr const char* function_name() const noexcept { return function; }
  constexpr std::uint_least32_t line() const noexcept { return lineNumber; }

  const char* file = "";               // source file of the call
  const char* function = "";           // the calling function's name
  std::uint_least32_t lineNumber = 0;  // 0: never set
};
#endif

namespace ref_internal {
// Logs, once per handle, that a reference was used while missing, naming the loader's site
// or else the code that last set the handle.
void ReportMissing(const std::string* site, const SourceLocation& setAt, bool& reported);
}  // namespace ref_internal

// A weak handle to a scene object, its transform or one of its components. A scene field of this
// type is set by the loader; in code it is set with `Set`, which keeps the place of its call.
// Using one whose target is gone or was never set (`Get` returning null) logs once, naming where
// the handle was set up: the scene field the loader filled, or else the file, line and function
// of the last `Set`.
template <class T>
class Ref {
 public:
  Ref() = default;
  // NOLINTNEXTLINE: implicit from a pointer, as a plain reference
  Ref(T* target, SourceLocation at = SourceLocation::current()) { Set(target, at); }
  void Set(T* target, SourceLocation at = SourceLocation::current());
  void Reset(SourceLocation at = SourceLocation::current()) { Set(nullptr, at); }

  // The target, or null (logged once) when it is gone or unset.
  T* Get() const {
    if (T* t = Peek()) return t;
    ref_internal::ReportMissing(site_.get(), setAt_, reported_);
    return nullptr;
  }
  // The target or null, without a report: for code that expects it may be gone.
  T* Peek() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  // Runs f(target) when the target is there; otherwise logs once and does nothing.
  template <class F>
  void With(F&& f) const {
    if (T* t = Get()) f(*t);
  }
  explicit operator bool() const { return Peek() != nullptr; }
  bool operator==(const Ref& o) const { return Peek() == o.Peek(); }

  // Where the loader set this handle up ("Level3: Cars/Bus2: VehicleNitro.nitroBar").
  void SetSite(std::shared_ptr<const std::string> site) { site_ = std::move(site); }

 private:
  T* ptr_ = nullptr;                         // the target while life_ lives
  WeakLife life_;                            // expires when the target is freed
  std::shared_ptr<const std::string> site_;  // for the missing-reference report
  SourceLocation setAt_;                     // the last Set's call, when no site was given
  mutable bool reported_ = false;            // the report is made once
};

// Shows or hides the referenced object; a missing one is reported once by its handle and the
// caller goes on.
void SetActive(const Ref<GameObject>& object, bool active);

// Life tokens of the three kinds of target (defined with the classes).
const LifeToken& LifeOf(const GameObject& o);
const LifeToken& LifeOf(const Transform& t);
const LifeToken& LifeOf(const Component& c);

template <class T>
void Ref<T>::Set(T* target, SourceLocation at) {
  ptr_ = target;
  setAt_ = at;
  reported_ = false;
  if (target) {
    life_ = LifeOf(*target);
  } else {
    life_.reset();
  }
}

}  // namespace busline

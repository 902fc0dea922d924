/*
 * Words and logs the report for a handle whose target is missing, and offers SetActive as a call
 * that skips such a target.
 */
#include "platform/core/Ref.h"

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace busline {

void SetActive(const Ref<GameObject>& object, bool active) {
  object.With([active](GameObject& o) { o.SetActive(active); });
}

}  // namespace busline

namespace busline::ref_internal {

namespace {

// "CarPointerScript::Start" of "void busline::CarPointerScript::Start()".
std::string_view FunctionOf(std::string_view signature) {
  // Without a '(' find gives npos and the whole text is kept, which suits a bare function name.
  std::string_view name = signature.substr(0, signature.find('('));
  // What stands before the last space, such as the return type, is dropped.
  const size_t space = name.rfind(' ');
  if (space != std::string_view::npos) name.remove_prefix(space + 1);
  constexpr std::string_view kSpace = "busline::";
  if (name.starts_with(kSpace)) name.remove_prefix(kSpace.size());
  return name;
}

std::string_view FileOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "a reference set in CarPointerScript::Start (CarPointerScript.cpp:11)".
std::string CodePlace(const SourceLocation& at) {
  if (at.line() == 0) return "a reference never set";
  return "a reference set in " + std::string(FunctionOf(at.function_name())) + " (" +
         std::string(FileOf(at.file_name())) + ":" + std::to_string(at.line()) + ")";
}

}  // namespace

// The flag lives in the handle and Set clears it, so a handle set again can report again.
void ReportMissing(const std::string* site, const SourceLocation& setAt, bool& reported) {
  if (reported) return;
  reported = true;
  Log::Write((site ? *site : CodePlace(setAt)) +
             ": the referenced object is missing; the call is skipped");
}

}  // namespace busline::ref_internal

/*
 * Turns the text of a script's targets and field paths into checked structures, without looking at
 * live objects. Both Parse functions hand text that starts with '@' to ParseAt, which fills an
 * AtForm and notes where it stopped. ScriptTarget::Parse then gives what is left to ParseSteps,
 * while ScriptFieldPath::Parse refuses leftovers. The results point at type and field descriptions
 * found through the registry instead of copying them, so those descriptions must outlive the
 * results. Helpers return false with `error` set, and callers pass that straight on.
 */
#include "app/script/ScriptTarget.h"

#include "app/script/ScriptLexer.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

namespace {

// "an int field", "a float field", ... for messages.
const char* KindName(const FieldInfo& f) {
  switch (f.kind) {
    case FieldKind::Bool:
      return "a bool field";
    case FieldKind::Int:
      return "an int field";
    case FieldKind::Float:
      return "a float field";
    case FieldKind::String:
      return "a text field";
    case FieldKind::Vector2:
      return "a vector2 field";
    case FieldKind::Vector3:
      return "a vector3 field";
    case FieldKind::Color:
      return "a colour field";
    case FieldKind::Enum:
      return "an enum field";
    case FieldKind::ObjectRef:
      return "an object reference";
    case FieldKind::TransformRef:
      return "a transform reference";
    case FieldKind::ComponentRef:
      return "a component reference";
    case FieldKind::Bindings:
      return "a bindings field";
    case FieldKind::Prefab:
      return "a prefab field";
  }
  // Reached for a kind without a case above, so a message still reads as a sentence.
  return "a field";
}

// The kinds that can stand as the base of a target; ScriptTarget::Parse refuses a field of another
// kind.
bool IsReference(FieldKind k) {
  return k == FieldKind::ObjectRef || k == FieldKind::TransformRef || k == FieldKind::ComponentRef;
}

// The kinds a ScriptFieldPath may name. References, vectors, colours, bindings and prefabs are
// refused when the script is read, before a run starts using them.
bool IsPlainValue(FieldKind k) {
  return k == FieldKind::Bool || k == FieldKind::Int || k == FieldKind::Enum ||
         k == FieldKind::Float || k == FieldKind::String;
}

// Stops at the first character that can follow a name in an @ form, or at the end of the text. It
// does not check the name itself; the caller does that by looking it up.
size_t IdentifierEnd(std::string_view s, size_t from) {
  while (from < s.size() && s[from] != '.' && s[from] != '/' && s[from] != '[' && s[from] != '(') {
    ++from;
  }
  return from;
}

// "@Type", "@Type.member", "@Type.field[N]", "@Type.Handler(ARG)": what it names, and where the
// rest (the steps) begins.
struct AtForm {
  const TypeDesc* type = nullptr;
  // At most one of `field` and `handler` is set; when both are empty the text was a bare @Type.
  const FieldInfo* field = nullptr;
  std::string handler;
  std::optional<std::string> argument;
  // Stays -1 when no [N] was written, which CheckIndexing relies on.
  int index = -1;
  // An offset into the whole text: its size, or the position of the first '/' of the steps.
  size_t end = 0;
};

// Expects `pos` on the '[' and moves it past the ']'. In "@Bus.doors[12]" it goes from 10 to 14
// and `index` becomes 12. On failure `pos` and `index` keep their values.
bool ReadIndex(std::string_view text, size_t& pos, int& index, std::string& error) {
  const size_t close = text.find(']', pos);
  if (close == std::string_view::npos) {
    error = "a [ has no closing ] in " + ScriptLexer::Shorten(text);
    return false;
  }
  const std::string_view digits = text.substr(pos + 1, close - pos - 1);
  const auto n = ScriptLexer::Integer(digits);
  // The upper bound also keeps the cast to int below in range.
  if (!n || *n < 0 || *n > 1'000'000) {
    error = "expected an element number from 0 in [...] but found [" +
            ScriptLexer::Shorten(digits) + "]";
    return false;
  }
  index = static_cast<int>(*n);
  pos = close + 1;
  return true;
}

// Expects `pos` on the '(' and moves it past the ')'. The argument is kept as written, with its
// quotes and backslashes, because the resolver compares it in that form.
bool ReadArgument(std::string_view text, size_t& pos, std::string& argument, std::string& error) {
  size_t i = pos + 1;
  // Inside quotes a ')' does not end the argument, so ("a)b") is read whole. A backslash skips the
  // next character, which lets \" stand inside the quotes.
  if (i < text.size() && text[i] == '"') {
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      if (text[i] == '\\') ++i;
    }
    ++i;
  } else {
    while (i < text.size() && text[i] != ')')
      ++i;
  }
  // An unclosed quote runs `i` past the end, so the size test must come before text[i] is read.
  if (i >= text.size() || text[i] != ')') {
    error = "a ( has no closing ) in " + ScriptLexer::Shorten(text);
    return false;
  }
  argument = std::string(text.substr(pos + 1, i - pos - 1));
  if (argument.empty()) {
    error = "empty argument () in " + ScriptLexer::Shorten(text) +
            "; leave the parentheses out for any";
    return false;
  }
  pos = i + 1;
  return true;
}

// Expects text that starts with '@'. Reads up to the first '/' after the type and member, and
// leaves the steps to the caller.
bool ParseAt(std::string_view text, const TypeRegistry& registry, AtForm& out, std::string& error) {
  size_t pos = IdentifierEnd(text, 1);
  const std::string typeName(text.substr(1, pos - 1));
  if (!ScriptLexer::IsIdentifier(typeName)) {
    error = "expected a component type name after @ but found \"" + ScriptLexer::Shorten(typeName) +
            "\"";
    return false;
  }
  out.type = registry.Find(typeName);
  if (!out.type) {
    error = "unknown component type \"" + ScriptLexer::Shorten(typeName) + "\" in " +
            ScriptLexer::Shorten(text);
    return false;
  }
  if (pos < text.size() && text[pos] == '.') {
    const size_t start = pos + 1;
    pos = IdentifierEnd(text, start);
    const std::string member(text.substr(start, pos - start));
    // Fields are looked up before methods, so a field wins when a type has both under one name. An
    // index is read after a field and an argument after a handler; the wrong bracket is left at
    // `pos` and refused below.
    if ((out.field = out.type->FindField(member))) {
      if (pos < text.size() && text[pos] == '[' && !ReadIndex(text, pos, out.index, error)) {
        return false;
      }
    } else if (out.type->FindMethod(member)) {
      out.handler = member;
      if (pos < text.size() && text[pos] == '(') {
        std::string argument;
        if (!ReadArgument(text, pos, argument, error)) return false;
        out.argument = std::move(argument);
      }
    } else {
      error = typeName + " has no field or operation \"" + ScriptLexer::Shorten(member) + "\"";
      return false;
    }
  }
  // What has been read must end the text or be followed by steps, so "@Bus[0]" fails here with
  // "[0]" as the unexpected part.
  if (pos < text.size() && text[pos] != '/') {
    error = "unexpected \"" + ScriptLexer::Shorten(text.substr(pos)) + "\" in " +
            ScriptLexer::Shorten(text);
    return false;
  }
  out.end = pos;
  return true;
}

// Needs `at.field` to be set. An array must have an index and a plain field must not, so later
// code can take -1 to mean a plain field.
bool CheckIndexing(std::string_view text, const AtForm& at, std::string& error) {
  if (at.field->isArray && at.index < 0) {
    error = at.type->name + "." + at.field->name + " is an array: name an element, as in " +
            ScriptLexer::Shorten(text) + "[0]";
    return false;
  }
  if (!at.field->isArray && at.index >= 0) {
    error = at.type->name + "." + at.field->name + " is not an array, so it has no [" +
            std::to_string(at.index) + "]";
    return false;
  }
  return true;
}

// `rest` must be empty or start with '/', which holds because callers cut the text at a slash. For
// "/Body/#2" the steps are the name Body and then child number 2. `text` serves the messages.
bool ParseSteps(std::string_view text, std::string_view rest,
                std::vector<ScriptTarget::Step>& steps, std::string& error) {
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the '/'
    const std::string_view segment = rest.substr(0, rest.find('/'));
    rest.remove_prefix(segment.size());
    // Catches both "A//B" and a trailing slash as in "A/".
    if (segment.empty()) {
      error = "empty name between slashes in " + ScriptLexer::Shorten(text);
      return false;
    }
    ScriptTarget::Step step;
    // A lone "#" or a mix such as "#2a" is not a number, so it is taken as a child's name.
    if (segment[0] == '#' && segment.size() > 1 &&
        segment.find_first_not_of("0123456789", 1) == std::string_view::npos) {
      const auto n = ScriptLexer::Integer(segment.substr(1));
      if (!n || *n > 1'000'000) {
        error = "child number " + ScriptLexer::Shorten(segment) + " is too large";
        return false;
      }
      step.index = static_cast<int>(*n);
    } else {
      step.name = std::string(segment);
    }
    steps.push_back(std::move(step));
  }
  return true;
}

}  // namespace

// Writes `out` after every check has passed, so a failed parse leaves it as it was.
bool ScriptFieldPath::Parse(std::string_view text, const TypeRegistry& registry,
                            ScriptFieldPath& out, std::string& error) {
  AtForm at;
  if (text.empty() || text[0] != '@') {
    error = "expected a field as @Type.field but found \"" + ScriptLexer::Shorten(text) + "\"";
    return false;
  }
  if (!ParseAt(text, registry, at, error)) return false;
  // A bare type, a handler, or a field followed by steps such as "@Bus.speed/Body" is refused
  // here.
  if (!at.field || at.end != text.size()) {
    error = "expected a field as @Type.field but found " + ScriptLexer::Shorten(text);
    return false;
  }
  if (!IsPlainValue(at.field->kind)) {
    error = at.type->name + "." + at.field->name + " is " + KindName(*at.field) +
            "; only bool, int, float and text fields have a value here";
    return false;
  }
  if (!CheckIndexing(text, at, error)) return false;
  out.text = std::string(text);
  out.type = at.type;
  out.field = at.field;
  out.index = at.index;
  return true;
}

// Text without '@' is a name or a path and needs no registry; the rest goes through ParseAt.
bool ScriptTarget::Parse(std::string_view text, const TypeRegistry& registry, ScriptTarget& out,
                         std::string& error) {
  // Clears what an earlier parse left, above all `steps`, to which ParseSteps appends. After a
  // failure `out` may be partly filled.
  out = ScriptTarget{};
  out.text = std::string(text);
  if (text.empty()) {
    error = "empty target";
    return false;
  }
  if (text[0] != '@') {
    // Without a slash the head is the whole text and the target is a name. "Canvas/Garage/Select"
    // gives the root Canvas and the steps Garage and Select.
    const std::string_view head = text.substr(0, text.find('/'));
    if (head.size() == text.size()) {
      out.base = Base::Name;
      out.name = std::string(text);
      return true;
    }
    if (head.empty()) {
      error =
          "a path starts with the name of a root object, not with /: " + ScriptLexer::Shorten(text);
      return false;
    }
    out.base = Base::Path;
    out.name = std::string(head);
    return ParseSteps(text, text.substr(head.size()), out.steps, error);
  }
  AtForm at;
  if (!ParseAt(text, registry, at, error)) return false;
  out.type = at.type;
  if (at.field) {
    if (!IsReference(at.field->kind)) {
      error = at.type->name + "." + at.field->name + " is " + KindName(*at.field) +
              ", not a reference to an object";
      return false;
    }
    // The steps are cut off so that the hint puts the index in the right place: "@Bus.doors/Body"
    // suggests "@Bus.doors[0]".
    if (!CheckIndexing(text.substr(0, at.end), at, error)) return false;
    out.base = Base::Field;
    out.field.text = std::string(text.substr(0, at.end));
    out.field.type = at.type;
    out.field.field = at.field;
    out.field.index = at.index;
  } else if (!at.handler.empty()) {
    out.base = Base::Handler;
    out.handler = at.handler;
    out.argument = at.argument;
  } else {
    out.base = Base::Type;
  }
  // Steps may follow each of the @ forms; with nothing left after the base, `steps` stays empty.
  return ParseSteps(text, text.substr(at.end), out.steps, error);
}

}  // namespace busline

/*
 * Checks the values of UI components: that scene fields load and read back through the type
 * information, that setters keep values in range, and that bad scene values are refused with an
 * exact message. The two ways in treat a bad number differently: the loader rejects a fill amount
 * of 1.7, while SetFillAmount clamps. The slider tests also follow a value to the object it fills,
 * which is either the anchors of a RectTransform or the fill amount of an Image.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace busline::test {
namespace {

// Reads a field by name through its type information and returns it as text. An array field is
// read at index 0, so a binding list shows its first entry; -1 is passed for a plain field. An
// unknown name gives "no field ..." text, which shows up as an ordinary mismatch and avoids using
// a null FieldInfo.
std::string Read(const Component& c, const char* field) {
  const FieldInfo* f = c.type()->FindField(field);
  if (!f) return std::string("no field ") + field;
  return ValueToString(f->read(&c, f->isArray ? 0 : -1));
}

// Loads one object that carries nearly all the UI components, then compares field names and texts
// as two lists. Since the pairs are compared by position, a new field has to be added to the scene
// and at the same place in both lists.
TEST(UiValuesTest, EveryFieldLoadsAndReadsBack) {
  UiWorld w;
  ASSERT_TRUE(w.Load(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas",
      "sortingOrder": 3}, {"type": "CanvasGroup", "alpha": 0.5, "interactable": false,
      "blocksRaycasts": false}], "children": [
    {"id": "e", "name": "E", "components": [
      {"type": "RectTransform", "anchorMin": [0.1, 0.2], "anchorMax": [0.3, 0.4],
       "pivot": [0, 1], "anchoredPosition": [5, 6], "sizeDelta": [7, 8]},
      {"type": "Text", "text": "Coins", "fontSize": 12, "color": [1, 0, 0], "alignment":
       "LowerRight", "raycastTarget": true},
      {"type": "Image", "sprite": "coin", "color": [0, 1, 0, 0.5], "fillAmount": 0.75,
       "fillMethod": "Radial360", "raycastTarget": false, "preserveAspect": true},
      {"type": "Slider", "minValue": 1, "maxValue": 5, "value": 2, "wholeNumbers": true,
       "fillRect": {"ref": "e"}},
      {"type": "Button", "interactable": false, "onClick": [{"target": {"ref": "e"},
       "component": "Probe", "operation": "Clicked"}]},
      {"type": "EventTrigger", "onPointerDown": [{"target": {"ref": "e"}, "component": "Probe",
       "operation": "Down"}], "onDrag": [{"target": {"ref": "e"}, "component": "Probe",
       "operation": "Drag"}], "onPointerUp": [{"target": {"ref": "e"}, "component": "Image",
       "operation": "SetSprite", "argument": "lock"}]},
      {"type": "Probe"}]}]}])"))
      << w.world.lastError();
  const GameObject& e = w.Get("C/E");
  // Held as Component references because Read works on the base type and finds the fields through
  // type().
  const Component& canvas = w.Get<Canvas>("C");
  const Component& group = w.Get<CanvasGroup>("C");
  const Component& rt = *e.GetComponent<RectTransform>();
  const Component& text = *e.GetComponent<Text>();
  const Component& image = *e.GetComponent<Image>();
  const Component& slider = *e.GetComponent<Slider>();
  const Component& button = *e.GetComponent<Button>();
  const Component& trigger = *e.GetComponent<EventTrigger>();
  const std::vector<std::pair<std::string, std::string>> got = {
      {"Canvas.sortingOrder", Read(canvas, "sortingOrder")},
      {"CanvasGroup.alpha", Read(group, "alpha")},
      {"CanvasGroup.interactable", Read(group, "interactable")},
      {"CanvasGroup.blocksRaycasts", Read(group, "blocksRaycasts")},
      {"RectTransform.anchorMin", Read(rt, "anchorMin")},
      {"RectTransform.anchorMax", Read(rt, "anchorMax")},
      {"RectTransform.pivot", Read(rt, "pivot")},
      {"RectTransform.anchoredPosition", Read(rt, "anchoredPosition")},
      {"RectTransform.sizeDelta", Read(rt, "sizeDelta")},
      {"Text.text", Read(text, "text")},
      {"Text.fontSize", Read(text, "fontSize")},
      {"Text.color", Read(text, "color")},
      {"Text.alignment", Read(text, "alignment")},
      {"Text.raycastTarget", Read(text, "raycastTarget")},
      {"Image.sprite", Read(image, "sprite")},
      {"Image.color", Read(image, "color")},
      {"Image.fillAmount", Read(image, "fillAmount")},
      {"Image.fillMethod", Read(image, "fillMethod")},
      {"Image.raycastTarget", Read(image, "raycastTarget")},
      {"Image.preserveAspect", Read(image, "preserveAspect")},
      {"Slider.minValue", Read(slider, "minValue")},
      {"Slider.maxValue", Read(slider, "maxValue")},
      {"Slider.value", Read(slider, "value")},
      {"Slider.wholeNumbers", Read(slider, "wholeNumbers")},
      {"Slider.fillRect", Read(slider, "fillRect")},
      {"Button.interactable", Read(button, "interactable")},
      {"Button.onClick", Read(button, "onClick")},
      {"EventTrigger.onPointerDown", Read(trigger, "onPointerDown")},
      {"EventTrigger.onDrag", Read(trigger, "onDrag")},
      {"EventTrigger.onPointerUp", Read(trigger, "onPointerUp")},
  };
  // Names load into numbers: LowerRight is 8, its place counted from 0 among the nine alignment
  // names, and Radial360 is 3. A colour given with three parts gets alpha 1. Image.fillAmount
  // differs from the 0.75 in the scene, as the slider overwrites it with (2 - 1) / (5 - 1) = 0.25.
  // A binding reads as component and operation, with its argument in brackets if it has one.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Canvas.sortingOrder", "3"},
      {"CanvasGroup.alpha", "0.5"},
      {"CanvasGroup.interactable", "false"},
      {"CanvasGroup.blocksRaycasts", "false"},
      {"RectTransform.anchorMin", "(0.1, 0.2)"},
      {"RectTransform.anchorMax", "(0.3, 0.4)"},
      {"RectTransform.pivot", "(0, 1)"},
      {"RectTransform.anchoredPosition", "(5, 6)"},
      {"RectTransform.sizeDelta", "(7, 8)"},
      {"Text.text", "\"Coins\""},
      {"Text.fontSize", "12"},
      {"Text.color", "(1, 0, 0, 1)"},
      {"Text.alignment", "8"},
      {"Text.raycastTarget", "true"},
      {"Image.sprite", "\"coin\""},
      {"Image.color", "(0, 1, 0, 0.5)"},
      // The slider's fillRect is its own object, whose Image fills: Awake showed 2 of 1..5.
      {"Image.fillAmount", "0.25"},
      {"Image.fillMethod", "3"},
      {"Image.raycastTarget", "false"},
      {"Image.preserveAspect", "true"},
      {"Slider.minValue", "1"},
      {"Slider.maxValue", "5"},
      {"Slider.value", "2"},
      {"Slider.wholeNumbers", "true"},
      {"Slider.fillRect", "C/E"},
      {"Button.interactable", "false"},
      {"Button.onClick", "\"Probe.Clicked\""},
      {"EventTrigger.onPointerDown", "\"Probe.Down\""},
      {"EventTrigger.onDrag", "\"Probe.Drag\""},
      {"EventTrigger.onPointerUp", "\"Image.SetSprite(\"lock\")\""},
  };
  EXPECT_EQ(got, expected);
}

// The first half reads plain loaded values back; the second goes through the setter, which clamps
// to 0..1 where the loader would report an error.
TEST(UiValuesTest, FillAmountLoadsAndIsClampedBySetter) {
  UiWorld w;
  ASSERT_TRUE(w.Load(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}],
    "children": [
      {"id": "mid", "name": "Mid", "components": [{"type": "Image", "fillAmount": 0.3},
        {"type": "CanvasGroup", "alpha": 0.25}]}]}])"))
      << w.world.lastError();
  EXPECT_EQ(w.Get<Image>("C/Mid").fillAmount(), 0.3f);
  EXPECT_EQ(w.Get<CanvasGroup>("C/Mid").alpha, 0.25f);

  Image& image = w.Get<Image>("C/Mid");
  // NaN needs its own row because it compares false with both bounds, so a plain pair of
  // comparisons could let it through. It has to end as 0.
  const struct {
    float set, expected;
  } sets[] = {{0.5f, 0.5f}, {-3, 0}, {9, 1}, {std::nanf(""), 0}};
  for (const auto& s : sets) {
    image.SetFillAmount(s.set);
    EXPECT_EQ(image.fillAmount(), s.expected) << s.set;
  }
}

// Two sliders cover the two kinds of fill. S fills Bar, which has no Image, by moving its
// anchorMax.x; R fills Ring, a radial Image, by setting its fill amount. Both have already applied
// their scene values when Load returns.
TEST(UiValuesTest, SliderKeepsItsValueInRangeAndShowsItOnTheFill) {
  UiWorld w;
  ASSERT_TRUE(w.Load(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}],
    "children": [
      {"id": "bar", "name": "Bar", "components": [{"type": "RectTransform",
        "anchorMin": [0.2, 0], "anchorMax": [1, 1]}]},
      {"id": "ring", "name": "Ring", "components": [{"type": "RectTransform"},
        {"type": "Image", "fillMethod": "Radial360"}]},
      {"id": "s", "name": "S", "components": [{"type": "Slider", "maxValue": 10, "value": 15,
        "fillRect": {"ref": "bar"}}]},
      {"id": "r", "name": "R", "components": [{"type": "Slider", "minValue": 10, "maxValue": 0,
        "value": 4, "fillRect": {"ref": "ring"}}]}]}])"))
      << w.world.lastError();
  Slider& s = w.Get<Slider>("C/S");
  RectTransform& bar = w.Get<RectTransform>("C/Bar");
  // 15 is above the maximum of 10. Unlike an out-of-range fill amount, this loads without an error
  // and is clamped.
  EXPECT_EQ(s.value(), 10.0f) << "a scene value above the bounds";
  EXPECT_EQ(bar.anchorMax.x, 1.0f);
  // Bar's anchorMin.x is 0.2 in the scene, and the slider replaces it with 0; otherwise the fill
  // would cover less than the normalised share of the width.
  EXPECT_EQ(bar.anchorMin.x, 0.0f) << "the fill starts at the left edge";

  // The minimum is 10 and the maximum 0, so 4 lies (4 - 10) / (0 - 10) = 0.6 of the way along.
  // Clamping has to accept bounds in this order and leave 4 alone.
  Slider& r = w.Get<Slider>("C/R");
  EXPECT_EQ(r.value(), 4.0f);
  EXPECT_FLOAT_EQ(w.Get<Image>("C/Ring").fillAmount(), 0.6f) << "reversed bounds run backwards";

  // normalized is (value - min) / (max - min), expected both from the slider and in the bar's
  // anchor. For example 2.6 in whole numbers becomes 3, and 3 / 10 is 0.3. Equal bounds would
  // divide by zero, so they have to give 0.
  const struct {
    const char* why;
    float min, max;
    bool whole;
    float set, value, normalized;
  } cases[] = {
      {"inside", 0, 10, false, 2.5f, 2.5f, 0.25f},
      {"below", 0, 10, false, -1, 0, 0},
      {"above", 0, 10, false, 11, 10, 1},
      {"whole numbers round", 0, 10, true, 2.6f, 3, 0.3f},
      {"whole numbers round, then clamp", 0, 10, true, 10.4f, 10, 1},
      {"NaN is the minimum", 2, 10, false, std::nanf(""), 2, 0},
      {"equal bounds", 5, 5, false, 7, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The bounds and the whole flag are plain fields, so they are set first; SetValue then rounds,
    // clamps and updates the fill by them.
    s.minValue = c.min;
    s.maxValue = c.max;
    s.wholeNumbers = c.whole;
    s.SetValue(c.set);
    EXPECT_FLOAT_EQ(s.value(), c.value);
    EXPECT_FLOAT_EQ(s.normalizedValue(), c.normalized);
    EXPECT_FLOAT_EQ(bar.anchorMax.x, c.normalized);
  }
  // The last row left the value at 5 with bounds 5..5. Now just the bounds change, with no
  // SetValue, so reading 1 shows that value() clamps when it is read.
  s.minValue = 0;
  s.maxValue = 1;
  s.wholeNumbers = false;
  EXPECT_EQ(s.value(), 1.0f) << "the read follows changed bounds";
}

// One component that must not load, and the end of the message it must give.
struct ErrorCase {
  const char* why;
  const char* component;  // on object C/E
  const char* message;    // after "FILE: C/E: "
};

// Lets Google Test name a failing row by its reason in place of raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.why;
}

// The messages quote the value found as it was written: text in quotes, numbers bare. An alignment
// may be given by name or by number, so both an unknown name and 42, past the last index of 8, are
// listed. In the fillRect row the reference is by id "c", but the message gives the object's name,
// "C", which has a Canvas and no RectTransform.
const ErrorCase kErrors[] = {
    {"a font size below 1", R"({"type": "Text", "fontSize": 0})",
     "Text.fontSize: expected a value of at least 1, found 0"},
    {"an alignment number past the names", R"({"type": "Text", "alignment": 42})",
     "Text.alignment: expected one of UpperLeft UpperCenter UpperRight MiddleLeft MiddleCenter "
     "MiddleRight LowerLeft LowerCenter LowerRight, found 42"},
    {"a fill amount above 1", R"({"type": "Image", "fillAmount": 1.7})",
     "Image.fillAmount: expected a value from 0 to 1, found 1.7"},
    {"an alpha below 0", R"({"type": "CanvasGroup", "alpha": -1})",
     "CanvasGroup.alpha: expected a value from 0 to 1, found -1"},
    {"an unknown alignment", R"({"type": "Text", "alignment": "Centre"})",
     "Text.alignment: expected one of UpperLeft UpperCenter UpperRight MiddleLeft MiddleCenter "
     "MiddleRight LowerLeft LowerCenter LowerRight, found \"Centre\""},
    {"a fill that is not a RectTransform", R"({"type": "Slider", "fillRect": {"ref": "c"}})",
     "Slider.fillRect: object \"C\" has no RectTransform"},
    {"a fill amount that is not a number", R"({"type": "Image", "fillAmount": "full"})",
     "Image.fillAmount: expected a number, found \"full\""},
};

class UiErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Puts the row's component into object E under canvas C and expects the load to fail. ASSERT_FALSE
// stops the test if the scene loads after all, since lastError would then say nothing about this
// row.
TEST_P(UiErrorTest, NamesTheFileAndThePlace) {
  const ErrorCase& c = GetParam();
  SCOPED_TRACE(c.why);
  UiWorld w;
  ASSERT_FALSE(w.Load(std::string(R"([{"id": "c", "name": "C", "components": [{"type":
      "Canvas"}], "children": [{"id": "e", "name": "E", "components": [)") +
                      c.component + "]}]}]"));
  // The expected path is normalised and made a plain string because the whole message is compared
  // exactly, file name included. "S" is the scene name UiWorld::Load writes.
  const std::string file = (w.world.dir() / "scenes/S.json").lexically_normal().string();
  EXPECT_EQ(w.world.lastError(), file + ": C/E: " + c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, UiErrorTest, ::testing::ValuesIn(kErrors));

}  // namespace
}  // namespace busline::test

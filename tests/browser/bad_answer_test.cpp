// Server answers of the wrong kind (a text where a number belongs, null,
// an object): each use converts the answer, the conversion fails with the
// automation error, the handler stops and the message shows it. Nothing
// crashes and the window stays usable.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/Popup.h"
#include "tests/browser/program_fixture.h"

namespace {

using Strings = std::vector<std::string>;

enum class Step { Open, ShowUsers, ShowPopup };

struct BadAnswer {
  const char* name;
  std::function<void(fake::Model&)> spoil;
  Step step;
  Strings boxes;  // the message boxes shown, in order
};

void PrintTo(const BadAnswer& c, std::ostream* os) { *os << c.name; }

const std::string kConversion = "Invalid variant type conversion.";

fake::Field PopupField() {
  fake::Field f = FakeField(34, "ID/Status");
  f.popup = true;
  f.flags = int32_t{1};
  f.popupList = {{"Customer", ""}, {"Vendor", ""}};
  return f;
}

const BadAnswer kCases[] = {
    {"CountIsAWord", [](fake::Model& m) { m.contactCount = "many"; }, Step::Open, {kConversion}},
    {"CountIsNull", [](fake::Model& m) { m.contactCount = ole::Variant::Null(); }, Step::Open, {kConversion}},
    {"CountAsDigitsIsFine", [](fake::Model& m) { m.contactCount = "1"; }, Step::Open, {}},
    {"TypeIsAWord", [](fake::Model& m) { m.contact[0].type = "String"; }, Step::Open, {kConversion}},
    {"TypeIsNull", [](fake::Model& m) { m.contact[0].type = ole::Variant::Null(); }, Step::Open, {kConversion}},
    {"FlagsAreAWord", [](fake::Model& m) { m.contact[0].flags = "remarks"; }, Step::Open, {kConversion}},
    {"SecurityIsAWord", [](fake::Model& m) { m.users[0].security = {ole::Variant("Admin")}; }, Step::ShowUsers,
     {kConversion}},
    {"UserCountIsNull", [](fake::Model& m) { m.userCount = ole::Variant::Null(); }, Step::ShowUsers, {kConversion}},
    {"PopupCountIsAWord", [](fake::Model& m) { m.contact[0].popupCount = "lots"; }, Step::ShowPopup,
     {kConversion}},
};

class BadAnswerTest : public MainWindowTest, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(BadAnswerTest, FailsWithTheConversionErrorAndTheProgramGoesOn) {
  const BadAnswer& c = GetParam();
  server.model.contact = {PopupField()};
  server.model.users = {{"Chris Hale", "U-1"}};
  if (c.step == Step::Open) c.spoil(server.model);
  OpenByMenu("/data/demo.dbf");
  if (c.step != Step::Open) {
    ASSERT_EQ(boxes.Count(), 0) << boxes.Last().Text;
    c.spoil(server.model);
  }
  if (c.step == Step::ShowUsers) {
    vcltest::OnNextModal("TF_Users", [](vcl::TForm& f) { f.Close(); });
    vcltest::Press(*F_Main, "b_ShowUsers");
  } else if (c.step == Step::ShowPopup) {
    vcltest::OnNextModal("TF_Popup", [](vcl::TForm& f) { f.Close(); });
    vcltest::Press(*F_Main, "B_Popup");
  }
  EXPECT_EQ(boxes.Texts(), c.boxes);
  // Still usable: the database can be opened again once the server answers
  // properly.
  server.model = fake::Model();
  server.model.contact = {FakeField(25, "Company")};
  boxes.Clear();
  OpenByMenu("/data/demo.dbf");
  EXPECT_EQ(boxes.Count(), 0);
  EXPECT_EQ(F_Main->sg_Properties->Rows(1), (Strings{"25", "Company", "Company"}));
}

INSTANTIATE_TEST_SUITE_P(Answers, BadAnswerTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadAnswer>& p) { return std::string(p.param.name); });

}  // namespace

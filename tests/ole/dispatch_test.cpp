// Late-bound calls: errors, by-reference arguments, names, class registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ole/dispatch.h"
#include "tests/support/error_of.h"

using ole::Args;
using ole::ByRef;
using ole::Variant;

namespace {

// A small recording server.
class Recorder : public ole::AutomationObject {
 public:
  Recorder() {
    AddMember("Echo", [](Args& a) { return a.size() ? a[0] : Variant(); });
    // Returns the old value and stores the new one in the argument, so a caller can tell the
    // result from the by-reference change: 4 comes back and the variable holds 5.
    AddMember("Bump", [](Args& a) {
      a.Expect(1);
      int32_t v = a.Int(0);
      a.Set(0, Variant(v + 1));
      return Variant(v);
    });
    AddMember("Rename", [](Args& a) {
      a.Expect(1);
      a.Set(0, Variant(a.Text(0) + "!"));
      return Variant();
    });
    // Changes its argument before it throws, to show whether a change made by a failed call
    // reaches the caller.
    AddMember("RenameThenFail", [](Args& a) -> Variant {
      a.Set(0, Variant(std::string("changed")));
      throw ole::EOleException("The server refuses");
    });
    // Reads its by-reference argument again after the caller's variable is
    // known to be the same one (set through another route).
    AddMember("ReadTwice", [this](Args& a) {
      // Both reads end up in one number, the first times 1000 plus the second. If the argument
      // were a copy, the second read would not see the 99.
      int32_t first = a.Int(0);
      if (poke) *poke = 99;
      return Variant(first * 1000 + a.Int(0));
    });
    AddMember("Code", [](Args&) -> Variant { throw ole::EOleSysError(0x80041234u); });
    AddMember("KnownCode", [](Args&) -> Variant { throw ole::EOleSysError(ole::E_FAIL); });
    AddMember("Std", [](Args&) -> Variant { throw std::runtime_error("plain failure"); });
    // Throws something that is not a std::exception, so there is no message to pass on and the
    // general text must be used.
    AddMember("Odd", [](Args&) -> Variant { throw 42; });
    // Reports the type under which the argument reached the server, as a number the caller can
    // compare.
    AddMember("Kind", [](Args& a) { return Variant(static_cast<int32_t>(a[0].type())); });
  }
  // Points at the caller's own variable, or is null when ReadTwice should change nothing; the
  // variable must outlive the call.
  int32_t* poke = nullptr;
};

class DispatchTest : public ::testing::Test {
 protected:
  // Test and variant share one server: calls go through obj, while rec gives access to poke. It is
  // declared before obj because obj is built from it.
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
  Variant obj{ole::DispatchPtr(rec)};
};

TEST_F(DispatchTest, ErrorTexts) {
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string text;
  };
  // Covers the layers in which a call can fail: no object in the variant, no such member, an
  // exception of the server, and arguments it cannot use. Bump without arguments fails in Expect,
  // with "x" in Int. An unknown code is shown in hexadecimal, a known one as its text.
  const std::vector<Case> cases = {
      {"no object", [] { Variant().Call("Foo"); }, "Variant does not reference an OLE object"},
      {"text is no object", [] { Variant("x").Exec("Foo"); }, "Variant does not reference an OLE object"},
      {"unknown member", [&] { obj.Call("Foo"); }, "Method 'Foo' not supported by OLE object"},
      {"server's text", [&] { std::string s; obj.Exec("RenameThenFail", ByRef(s)); }, "The server refuses"},
      {"unknown code", [&] { obj.Call("Code"); }, "OLE error 80041234"},
      {"known code", [&] { obj.Call("KnownCode"); }, "Unspecified error"},
      {"other exception", [&] { obj.Call("Std"); }, "plain failure"},
      {"anything else", [&] { obj.Call("Odd"); }, "Catastrophic failure"},
      {"argument count", [&] { obj.Call("Bump"); }, "Invalid number of parameters"},
      {"argument type", [&] { obj.Call("Bump", "x"); }, "Type mismatch"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.text) << c.what;
}

// The table above compares texts; catching by type here also pins that the server's exception
// arrives as an EOleException.
TEST_F(DispatchTest, ServerErrorKeepsItsDescription) {
  try {
    std::string s;
    obj.Exec("RenameThenFail", ByRef(s));
    FAIL();
  } catch (const ole::EOleException& e) {
    EXPECT_STREQ(e.what(), "The server refuses");
  }
}

TEST_F(DispatchTest, NamesIgnoreLetterCase) {
  EXPECT_EQ(obj.Call("ECHO", 5).AsInt(), 5);
  EXPECT_EQ(obj.Call("echo", 6).AsInt(), 6);
  // The message repeats the name as the caller wrote it, with letters outside ASCII intact.
  EXPECT_EQ(ErrorOf([&] { obj.Call("Echö"); }), "Method 'Echö' not supported by OLE object");
}

TEST_F(DispatchTest, IntByRefIsTheCallersVariable) {
  int32_t v = 4;
  EXPECT_EQ(obj.Call("Bump", ByRef(v)).AsInt(), 4);
  EXPECT_EQ(v, 5);
  rec->poke = &v;
  // v is 5 after Bump. The server reads 5, sets v to 99 through poke and reads again, giving 5099.
  EXPECT_EQ(obj.Call("ReadTwice", ByRef(v)).AsInt(), 5 * 1000 + 99);
}

TEST_F(DispatchTest, IntByValueIsNotChanged) {
  int32_t v = 4;
  // Bump stores 5 in its argument here too, but by value it changes the server's copy and v stays
  // 4.
  obj.Call("Bump", v);
  EXPECT_EQ(v, 4);
}

// Unlike an int, a string is not shared during the call: the new text is written back once the
// call has succeeded, so a failed call leaves the caller's string as it was.
TEST_F(DispatchTest, StringByRefIsCopiedBackOnlyAfterSuccess) {
  std::string s = "name";
  obj.Exec("Rename", ByRef(s));
  EXPECT_EQ(s, "name!");
  std::string kept = "kept";
  EXPECT_THROW(obj.Exec("RenameThenFail", ByRef(kept)), ole::EOleException);
  EXPECT_EQ(kept, "kept");
}

TEST_F(DispatchTest, ArgumentKindsArriveAsGiven) {
  using T = Variant::Type;
  std::string s = "t";
  EXPECT_EQ(obj.Call("Kind", 1).AsInt(), int(T::Int));
  EXPECT_EQ(obj.Call("Kind", "x").AsInt(), int(T::Text));
  // By reference or by value, a string has the same type for the server.
  EXPECT_EQ(obj.Call("Kind", ByRef(s)).AsInt(), int(T::Text));
  EXPECT_EQ(obj.Call("Kind", true).AsInt(), int(T::Bool));
  EXPECT_EQ(obj.Call("Kind", 2.5).AsInt(), int(T::Double));
  long wide = 7;
  unsigned short narrow = 8;
  // Integers wider or narrower than 32 bits arrive as the same Int type, so a server has one
  // integer type to handle.
  EXPECT_EQ(obj.Call("Kind", wide).AsInt(), int(T::Int));
  EXPECT_EQ(obj.Call("Kind", narrow).AsInt(), int(T::Int));
}

TEST_F(DispatchTest, ExecDiscardsTheResult) {
  Variant r;
  obj.Exec("Echo", 3);
  EXPECT_EQ(obj.Call("Echo", 3), Variant(int32_t{3}));
}

TEST(ClassRegistry, CreateAndUnknown) {
  ole::RegisterClass("Test.Recorder", [] { return std::make_shared<Recorder>(); });
  // Class names ignore letter case, for the lookup as well as for creation.
  EXPECT_TRUE(ole::IsClassRegistered("test.RECORDER"));
  Variant a = ole::CreateOleObject("TEST.recorder");
  EXPECT_TRUE(a.IsObject());
  EXPECT_TRUE(ole::OleInitialized());
  // The factory runs for each creation, so two calls give two separate objects.
  EXPECT_NE(a.AsObject(), ole::CreateOleObject("Test.Recorder").AsObject());
  // The registry is shared by the whole process, so the entry must go before other tests run;
  // creating the class afterwards has to fail with the class-string error.
  ole::UnregisterClass("Test.Recorder");
  EXPECT_FALSE(ole::IsClassRegistered("Test.Recorder"));
  try {
    ole::CreateOleObject("Test.Recorder");
    FAIL();
  } catch (const ole::EOleSysError& e) {
    EXPECT_STREQ(e.what(), "Invalid class string");
    EXPECT_EQ(e.ErrorCode(), ole::CO_E_CLASSSTRING);
  }
}

// A factory's exception keeps its text on the way to the caller. One that returns null has no text
// to give, so it is reported as "Catastrophic failure" instead of yielding an empty object.
TEST(ClassRegistry, FailingFactory) {
  ole::RegisterClass("Test.Broken", []() -> ole::DispatchPtr { throw std::runtime_error("Server cannot start"); });
  ole::RegisterClass("Test.Nothing", []() -> ole::DispatchPtr { return nullptr; });
  EXPECT_EQ(ErrorOf([] { ole::CreateOleObject("Test.Broken"); }), "Server cannot start");
  EXPECT_EQ(ErrorOf([] { ole::CreateOleObject("Test.Nothing"); }), "Catastrophic failure");
  ole::UnregisterClass("Test.Broken");
  ole::UnregisterClass("Test.Nothing");
}

}  // namespace

// The stand-in server answering arbitrary member calls: the input is read as
// a sequence of calls, each on one of the objects handed out so far, by a
// member name (known or not, in any letter case) with arguments of every
// kind, by value or by reference. Every call answers or fails with an
// automation error; a text passed by reference changes only when Open or
// ValidateUser succeeds, an integer passed by reference never; and after
// any sequence (removals included) the database still opens as a sound one.
#include <sodium.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/actserver/database.h"
#include "platform/actserver/server.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/server_walk.h"

namespace {

namespace fs = std::filesystem;
using actserver::DatabaseContent;
using actserver::FieldDef;

// The databases every input starts from (single-user, multi-user), kept
// in memory: no file of them remains for a fuzzed Open to find.
std::string g_pristine[2];

const char* const kMembers[] = {
    "IsOpen", "Close", "Open", "IsMultiUser", "ValidateUser", "CurrentUser", "Contact", "Group", "Users",
    "Fields", "Count", "FieldIDAt", "Exists", "Label", "Type", "Length", "IsIndexed", "IsPrimary",
    "IsCutHistory", "HasPopupList", "IsSortable", "Modifiable", "InitialValue", "EntryTrigger", "ExitTrigger",
    "Flags", "PopupInfo", "PopupCount", "Value", "Remark", "Remove", "Name", "UniqueID", "Security", "Access",
};
constexpr size_t kMemberCount = sizeof kMembers / sizeof kMembers[0];

DatabaseContent Content(bool multiUser) {
  DatabaseContent c;
  c.multiUser = multiUser;
  c.owner = "Robin Ashe";
  FieldDef company{.id = 25, .label = "Company"};
  FieldDef status{.id = 34, .label = "ID/Status", .hasPopup = true};
  status.popup = {{"Friend", "Personal"}, {"Client", "Paid work"}, {"Vendor", ""}};
  FieldDef title{.id = 46, .label = "Title", .hasPopup = true};
  title.popup = {{"Owner", ""}, {"Manager", ""}};
  FieldDef removed{.id = 95, .label = "Fax 2", .removed = true};
  FieldDef empty{.id = 60, .label = "Referred By", .hasPopup = true};
  c.contact = {company, status, title, removed, empty};
  FieldDef region{.id = 7, .label = "Region Code", .hasPopup = true};
  region.popup = {{"N", "North"}, {"S", "South"}};
  c.group = {FieldDef{.id = 1, .label = "Group Name"}, region};
  c.users = {{.name = "Chris Hale", .uniqueId = "U1", .security = 5, .access = 0},
             {.name = "Dana Reyes", .uniqueId = "U2", .security = 3, .access = 1}};
  return c;
}

// The password hashes are written with the smallest cost the password
// library allows, so that a logon costs little in a fuzzing run.
void SetCheapPasswords(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) fuzz::Fail("cannot open the pristine database");
  for (const auto& [idx, pw] : {std::pair{1, "DEMO"}, std::pair{2, "DANA"}}) {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, pw, std::char_traits<char>::length(pw), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
      fuzz::Fail("cannot hash");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE users SET password_hash = ?1 WHERE idx = ?2", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, hash, -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 2, idx);
    if (sqlite3_step(st) != SQLITE_DONE) fuzz::Fail("cannot set a password");
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
}

// One argument of a call, its by-reference variable kept alive here.
struct Arg {
  enum Kind { Int, IntRef, Text, TextRef, Bool, Double, Empty, Null, Object } kind = Empty;
  int32_t i = 0;
  std::string s;
  double d = 0;
  ole::Variant obj;
};

Arg ReadArg(fuzz::Input& in, const std::vector<ole::Variant>& objects, const std::string& path) {
  Arg a;
  a.kind = static_cast<Arg::Kind>(in.Byte() % 9);
  switch (a.kind) {
    case Arg::Int:
    case Arg::IntRef: a.i = in.Index(); break;
    case Arg::Text:
    case Arg::TextRef: {
      const uint8_t pick = in.Byte();
      // Now and then a name the server knows: the database's own path, a
      // label, a user.
      a.s = pick == 0 ? path : pick == 1 ? "Company" : pick == 2 ? "chris hale" : pick == 3 ? "DEMO" : in.Text();
      break;
    }
    case Arg::Bool: a.i = in.Byte() & 1; break;
    case Arg::Double: {
      const int32_t n = in.Int32();
      a.d = n / 4.0;
      break;
    }
    case Arg::Object: a.obj = objects[in.Byte() % objects.size()]; break;
    case Arg::Empty:
    case Arg::Null: break;
  }
  return a;
}

ole::Param MakeParam(Arg& a) {
  switch (a.kind) {
    case Arg::Int: return ole::Param::ByValue(ole::Variant(a.i));
    case Arg::IntRef: return ole::Param::IntRef(a.i);
    case Arg::Text: return ole::Param::ByValue(ole::Variant(a.s));
    case Arg::TextRef: return ole::Param::StrRef(a.s);
    case Arg::Bool: return ole::Param::ByValue(ole::Variant(a.i != 0));
    case Arg::Double: return ole::Param::ByValue(ole::Variant(a.d));
    case Arg::Null: return ole::Param::ByValue(ole::Variant::Null());
    case Arg::Object: return ole::Param::ByValue(a.obj);
    case Arg::Empty: break;
  }
  return ole::Param::ByValue(ole::Variant());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& dir = fuzz::TempDir("fuzz_server_calls");
  for (int multi = 0; multi < 2; ++multi) {
    const std::string file = dir + "/pristine.dbf";
    try {
      actserver::CreateDatabase(file, Content(multi != 0), true);
    } catch (const actserver::DatabaseError& e) {
      fuzz::Fail(std::string("cannot build the pristine database: ") + e.what());
    }
    if (multi) SetCheapPasswords(file);
    g_pristine[multi] = fuzz::ReadAll(file);
    fs::remove(file);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int which = in.Byte() & 1;
  const std::string path = fuzz::TempDir("") + "/work.dbf";
  fuzz::WriteAll(path, g_pristine[which]);

  std::vector<ole::Variant> objects{ole::Variant(actserver::CreateServerObject())};
  for (int step = 0; step < 64 && !in.Empty(); ++step) {
    const ole::Variant target = objects[in.Byte() % objects.size()];
    const uint8_t m = in.Byte();
    std::string member = m < 0xF0 ? kMembers[m % kMemberCount] : in.Text(16);
    const uint8_t caseBits = in.Byte();
    for (size_t i = 0; i < member.size() && i < 8; ++i)
      if ((caseBits >> i) & 1) member[i] = static_cast<char>(member[i] ^ 0x20 * ((member[i] | 0x20) >= 'a' && (member[i] | 0x20) <= 'z'));
    const size_t argc = in.Byte() % 4;
    const bool wanted = in.Byte() & 1;

    std::vector<Arg> args;
    for (size_t i = 0; i < argc; ++i) args.push_back(ReadArg(in, objects, path));
    // Open sees only names inside the temporary folder: the fuzzer must not
    // reach (and remove popup entries from) a database elsewhere.
    if (ole::AsciiLower(member) == "open")
      for (Arg& a : args)
        if (a.s != path) {
          for (char& c : a.s)
            if (c == '/') c = '_';
          a.s = fuzz::TempDir("") + "/" + a.s;
        }
    const std::vector<Arg> before = args;
    std::vector<ole::Param> params;
    for (Arg& a : args) params.push_back(MakeParam(a));

    ole::Variant result;
    const bool ok = fuzz::Try([&] { result = ole::detail::Invoke(target, member, params, wanted); });
    const std::string lower = ole::AsciiLower(member);
    for (size_t i = 0; i < args.size(); ++i) {
      fuzz::Check(args[i].i == before[i].i, "an integer passed by reference was changed");
      const bool mayWrite = ok && i == 0 && (lower == "open" || lower == "validateuser");
      if (!mayWrite) fuzz::Check(args[i].s == before[i].s, "a text passed by reference was changed");
    }
    if (ok && result.IsObject() && objects.size() < 16) objects.push_back(result);
  }
  // The same objects walked once more, then everything let go.
  fuzz::WalkAll(objects.front());
  objects.clear();

  try {
    (void)actserver::ReadDatabase(path);
  } catch (const actserver::DatabaseError& e) {
    fuzz::Fail(std::string("the database is no longer sound: ") + e.what());
  }
  return 0;
}

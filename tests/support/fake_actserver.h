// A recording stand-in for the ACT! automation server, for tests of the
// program's windows. It answers from a Model that the test fills, records
// every invocation with its arguments, and can fail any call or tamper with
// by-reference arguments.
//
//   fake::Server server;                 // registers "ACTOLE.Database"
//   server.model.contact = {{25, "Company"}, {26, "Contact"}};
//   ... drive the program ...
//   EXPECT_EQ(server.Members(), (std::vector<std::string>{"IsOpen", "Open", ...}));
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ole/dispatch.h"
#include "platform/ole/variant.h"

namespace fake {

struct PopupEntry {
  std::string value;
  std::string remark;
};

struct Field {
  int32_t id = 0;
  std::string label;
  bool exists = true;  // false: a slot whose name Exists rejects
  ole::Variant type = int32_t{1};
  ole::Variant length = "40";
  bool indexed = false, primary = false, history = false, popup = false, sortable = false,
       modifiable = true;
  ole::Variant initial = "", entry = "", exit = "";
  ole::Variant flags = int32_t{0};
  std::vector<PopupEntry> popupList;
  ole::Variant popupCount;  // empty: the list's size
};

struct User {
  std::string name;
  std::string uniqueId;
  // Successive reads answer successive values; the last one repeats.
  std::vector<ole::Variant> security{int32_t{3}};
  std::vector<ole::Variant> access{int32_t{0}};
};

struct Model {
  bool multiUser = false;
  bool opensOnOpen = true;       // single-user: Open makes IsOpen true
  std::string rewritePath;       // non-empty: Open writes this back into the path
  std::function<bool(const std::string& user, const std::string& password)> accept;
  std::string rewriteUser;       // non-empty: ValidateUser writes this back
  std::vector<Field> contact, group;
  ole::Variant contactCount, groupCount;  // empty: the number of fields
  std::vector<User> users;
  ole::Variant userCount;                 // empty: the number of users
  ole::Variant currentUser = "Chris Hale";
};

struct Call {
  std::string path;                // "IsOpen", "Contact.Fields.Label"
  std::vector<std::string> args;   // "5" by value, "&5" int by ref, "'x'" text, "&'x'" text by ref
  std::string ToString() const;    // "Contact.Fields.Label(&5)"
};

class Server {
 public:
  // Registers itself under "ACTOLE.Database"; the destructor unregisters.
  Server();
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  Model model;
  bool isOpen = false;

  // Every invocation, chain links included ("Contact", "Contact.Fields", ...).
  std::vector<Call> calls;
  // Only the calls of leaf members (whatever does not return an object),
  // as "Contact.Fields.Label(&5)".
  std::vector<std::string> Leaves() const;
  // Leaf member names alone ("IsOpen", "Open", "Label", ...).
  std::vector<std::string> Members() const;
  // How many invocations of this path were made ("Users.Security").
  int Count(const std::string& path) const;
  void Clear() { calls.clear(); }

  // Runs before each invocation is answered; throw to fail the call
  // (e.g. ole::EOleException("Server is busy")), or change arguments.
  std::function<void(const Call&, ole::Args&)> before;
  // Fails the n-th (1-based) invocation of path with message.
  void FailAt(const std::string& path, int nth, const std::string& message);

  // The object handed out by CreateOleObject (the last one created).
  ole::DispatchPtr database;

 private:
  struct Failure {
    std::string path;
    int nth;
    std::string message;
  };
  std::vector<Failure> failures_;
  std::map<std::string, int> counts_;
  friend class Object;
  void Record(Call c, ole::Args& args);
};

}  // namespace fake

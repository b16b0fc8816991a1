// The JSON database description on arbitrary bytes: it is read or refused
// with a DatabaseError, never anything else. What is read survives being
// written out and read again, and a description that creating a database
// accepts opens again as the same content.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/actserver/database.h"
#include "tests/fuzz/fuzz_input.h"
#include "tools/actdb/json.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)fuzz::TempDir("fuzz_actdb_json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  actserver::DatabaseContent content;
  try {
    content = actdb::ContentFromJson(json);
  } catch (const actserver::DatabaseError& e) {
    fuzz::Check(std::string(e.what()).size() > 0, "empty error text");
    return 0;
  }

  // Written out (without passwords) and read back: the same content.
  actserver::DatabaseContent plain = content;
  for (auto& u : plain.users) u.password.reset();
  actserver::DatabaseContent again;
  try {
    again = actdb::ContentFromJson(actdb::ContentToJson(plain));
  } catch (const actserver::DatabaseError& e) {
    fuzz::Fail(std::string("its own output is refused: ") + e.what());
  }
  fuzz::Check(again == plain, "JSON round trip changed the content");

  // Created and opened again (passwords are left out: hashing them is slow
  // and they are never read back).
  const std::string path = fuzz::TempDir("") + "/db.dbf";
  try {
    actserver::CreateDatabase(path, plain, true);
  } catch (const actserver::DatabaseError&) {
    return 0;
  }
  try {
    fuzz::Check(actserver::ReadDatabase(path) == plain, "the database opened differs from the one created");
  } catch (const actserver::DatabaseError& e) {
    fuzz::Fail(std::string("a database just created does not open: ") + e.what());
  }
  return 0;
}

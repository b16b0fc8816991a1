// The stand-in server opening arbitrary bytes as a database file: the file
// opens or is refused with the server's error, every member then answers or
// fails with the server's error, and nothing of the file is changed by
// opening, reading or a logon.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "platform/actserver/server.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/server_walk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)fuzz::TempDir("fuzz_server_open");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::TempDir("") + "/db.dbf";
  std::error_code ec;
  for (const char* extra : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path + extra, ec);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteAll(path, bytes);

  ole::Variant db(actserver::CreateServerObject());
  std::string opened = path;
  const bool open = fuzz::Try([&] { db.Exec("Open", ole::ByRef(opened)); });
  if (!open) fuzz::Check(opened == path, "a failed Open changed the path");

  fuzz::WalkAll(db);  // also when not open: every member must fail cleanly
  if (open) {
    bool multi = false;
    fuzz::Try([&] { multi = db.Call("IsMultiUser").AsBool(); });
    if (multi) {
      // The sample logon of the seed files; on other files a wrong one.
      std::string user = "Chris Hale";
      fuzz::Try([&] { db.Exec("ValidateUser", ole::ByRef(user), "DEMO"); });
      fuzz::WalkAll(db);
    }
  }
  fuzz::Try([&] { db.Exec("Close"); });
  fuzz::Check(fuzz::ReadAll(path) == bytes, "opening and reading changed the file");
  return 0;
}

// Linked into a program, this registers the stand-in database server under
// its ProgID before main() runs, the way an installed server is registered.
#include "platform/actserver/server.h"

namespace {
const bool registered = [] {
  actserver::RegisterServer();
  return true;
}();
}  // namespace

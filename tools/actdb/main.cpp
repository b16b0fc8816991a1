// actdb: builds stand-in ACT! databases from JSON and dumps them back.
//
//   actdb create [--force] OUT.dbf FROM.json
//   actdb dump DB.dbf
#include <QFile>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/actdb/json.h"

namespace {

// Turns a JSON description into a database file, or prints a database back as JSON. main checks
// the arguments and hands them to Create or Dump, which turn DatabaseError into a message on
// stderr. The exit status is 0 on success, 1 when the work fails and 2 for a bad command line.
constexpr const char* kUsage =
    "usage: actdb create [--force] OUT.dbf FROM.json   build a database from its description\n"
    "       actdb dump DB.dbf                          print a database's description (no passwords)\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& msg) {
  std::fprintf(stderr, "actdb: %s\n", msg.c_str());
  return 1;
}

int Create(const std::string& out, const std::string& from, bool force) {
  QFile in(QString::fromStdString(from));
  if (!in.open(QIODevice::ReadOnly))
    return Fail("cannot read '" + from + "': " + in.errorString().toStdString());
  QByteArray json = in.readAll();
  actserver::DatabaseContent content;
  try {
    // Parsing finishes before the output path is touched, so a bad description leaves an existing
    // database as it was.
    content = actdb::ContentFromJson(json);
  } catch (const actserver::DatabaseError& e) {
    return Fail(from + ": " + e.what());
  }
  std::error_code ec;
  // symlink_status does not follow links, so even a dangling symlink counts as existing. With ec
  // passed, a failed lookup doesn't throw and goes on to CreateDatabase.
  if (!force && std::filesystem::exists(std::filesystem::symlink_status(out, ec)))
    return Fail("'" + out + "' already exists (use --force to replace it)");
  try {
    actserver::CreateDatabase(out, content, force);
  } catch (const actserver::DatabaseError& e) {
    return Fail(e.what());
  }
  return 0;
}

int Dump(const std::string& path) {
  try {
    QByteArray json = actdb::ContentToJson(actserver::ReadDatabase(path));
    std::fwrite(json.constData(), 1, static_cast<size_t>(json.size()), stdout);
    // Output is buffered, so an error such as a full disk may only show up at the flush.
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
  } catch (const actserver::DatabaseError& e) {
    return Fail(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  std::string cmd = args[0];
  args.erase(args.begin());
  if (cmd == "create") {
    bool force = false;
    std::vector<std::string> files;
    // --force may stand before, between or after the two paths; a lone "-" counts as a path.
    for (const std::string& a : args) {
      if (a == "--force")
        force = true;
      else if (a.size() > 1 && a[0] == '-')
        return Usage();
      else
        files.push_back(a);
    }
    if (files.size() != 2) return Usage();
    return Create(files[0], files[1], force);
  }
  if (cmd == "dump" && args.size() == 1) return Dump(args[0]);
  return Usage();
}

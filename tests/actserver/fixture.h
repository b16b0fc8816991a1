// Shared helpers of the server tests: a temporary folder and a small
// database content with something of every kind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/actserver/database.h"

namespace testing_actserver {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "actserver-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteAll(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << data;
}

inline actserver::FieldDef Field(int32_t id, std::string label, int32_t type = 1,
                                 std::string length = "40") {
  actserver::FieldDef f;
  f.id = id;
  f.label = std::move(label);
  f.type = type;
  f.length = std::move(length);
  return f;
}

// Contact: Company (indexed), ID/Status (popup with remarks), Title (popup
// without remarks), a removed slot, Customer Since. Group: Group Name.
// Users: Chris Hale (DEMO), Pat Moss (no password), Lee Wu (secret).
inline actserver::DatabaseContent SmallContent(bool multiUser = true) {
  using namespace actserver;
  DatabaseContent c;
  c.multiUser = multiUser;
  c.owner = "Chris Hale";
  FieldDef company = Field(25, "Company");
  company.indexed = true;
  company.primary = true;
  company.cutHistory = true;
  company.initialValue = "Acme";
  company.entryTrigger = "enter.exe";
  company.exitTrigger = "leave.exe";
  FieldDef status = Field(34, "ID/Status", 1, "20");
  status.hasPopup = true;
  status.popup = {{"Customer", "Buys from us"}, {"Prospect", ""}, {"Vendor", "Sells to us"}};
  FieldDef title = Field(46, "Title", 4, "30");
  title.hasPopup = true;
  title.sortable = false;
  title.modifiable = false;
  title.popup = {{"Manager", ""}, {"Director", ""}};
  FieldDef removed = Field(51, "User 2");
  removed.removed = true;
  FieldDef since = Field(50, "Customer Since", 8, "10");
  c.contact = {company, status, title, removed, since};
  c.group = {Field(25, "Group Name"), Field(200, "Note", 11, "")};
  c.users = {{"Chris Hale", "CH-0001", 5, 0, "demo"},
             {"Pat Moss", "PM-0002", 3, 1, std::nullopt},
             {"Lee Wu", "LW-0003", 2, 7, "Secret"}};
  return c;
}

}  // namespace testing_actserver

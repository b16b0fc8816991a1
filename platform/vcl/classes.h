// A list of strings, as memos hold their lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TStrings {
 public:
  TStrings() = default;
  TStrings(const TStrings& o) : items_(o.items_) {}
  TStrings& operator=(const TStrings& o) {
    if (this != &o) {
      items_ = o.items_;
      Changed();
    }
    return *this;
  }

  int Count() const { return static_cast<int>(items_.size()); }
  // Fails with EStringListError "List index out of bounds (%d)".
  const std::string& Strings(int i) const;
  void SetStrings(int i, std::string s);
  const std::string& operator[](int i) const { return Strings(i); }

  // Returns the index of the new string.
  int Add(std::string s);
  void Insert(int i, std::string s);
  void Delete(int i);
  void Clear();
  // -1 when absent; compared exactly.
  int IndexOf(std::string_view s) const;

  // Every string followed by "\r\n".
  std::string Text() const;
  // Splits at "\r\n", "\n" or "\r"; a final line break adds no empty line.
  void SetText(std::string_view t);

  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  const std::vector<std::string>& Items() const { return items_; }

  // Runs after every change (not while updating).
  std::function<void()> OnChange;

 private:
  void Changed();
  void Check(int i) const;
  std::vector<std::string> items_;
  int updating_ = 0;
};

}  // namespace vcl

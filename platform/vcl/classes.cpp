/*
 * Keeps an ordered list of strings and reports edits through OnChange. The editing methods alter
 * items_ and then call Changed, which stays silent while the BeginUpdate count is above zero.
 */
#include "platform/vcl/classes.h"

#include "platform/vcl/sysutils.h"

namespace vcl {

void TStrings::Check(int i) const {
  if (i < 0 || i >= Count())
    throw Exception("List index out of bounds (" + std::to_string(i) + ")");
}

const std::string& TStrings::Strings(int i) const {
  Check(i);
  return items_[static_cast<size_t>(i)];
}

void TStrings::SetStrings(int i, std::string s) {
  Check(i);
  items_[static_cast<size_t>(i)] = std::move(s);
  Changed();
}

int TStrings::Add(std::string s) {
  items_.push_back(std::move(s));
  Changed();
  return Count() - 1;
}

void TStrings::Insert(int i, std::string s) {
  // Check would refuse i == Count(), which is valid here and appends.
  if (i < 0 || i > Count())
    throw Exception("List index out of bounds (" + std::to_string(i) + ")");
  items_.insert(items_.begin() + i, std::move(s));
  Changed();
}

void TStrings::Delete(int i) {
  Check(i);
  items_.erase(items_.begin() + i);
  Changed();
}

void TStrings::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

int TStrings::IndexOf(std::string_view s) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == s) return static_cast<int>(i);
  return -1;
}

std::string TStrings::Text() const {
  std::string r;
  for (const std::string& s : items_) {
    r += s;
    r += "\r\n";
  }
  return r;
}

void TStrings::SetText(std::string_view t) {
  items_.clear();
  size_t i = 0;
  while (i < t.size()) {
    // j stops at a line break or the end of the text: "a\n\nb" gives "a", "" and "b", while
    // "a\r\n" gives just "a".
    size_t j = i;
    while (j < t.size() && t[j] != '\r' && t[j] != '\n') ++j;
    items_.emplace_back(t.substr(i, j - i));
    if (j < t.size()) {
      // "\r\n", "\r" or "\n" ends the line.
      if (t[j] == '\r' && j + 1 < t.size() && t[j + 1] == '\n') ++j;
      ++j;
    }
    i = j;
  }
  Changed();
}

void TStrings::EndUpdate() {
  // Nested updates notify once, at the outermost end, even when nothing was changed; a surplus
  // call does nothing.
  if (updating_ > 0 && --updating_ == 0) Changed();
}

void TStrings::Changed() {
  if (updating_ == 0 && OnChange) OnChange();
}

}  // namespace vcl

// Reading a fuzz input as a stream of small decisions: bytes, numbers and
// texts. An exhausted input answers zeros and empty texts, so every input,
// however short, decodes to something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : p_(data), n_(size) {}

  bool Empty() const { return n_ == 0; }
  size_t Left() const { return n_; }

  uint8_t Byte() {
    if (n_ == 0) return 0;
    --n_;
    return *p_++;
  }
  uint16_t U16() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
  int32_t Int32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  // A small number most of the time, any 32-bit value now and then: index
  // rules matter at 0, 1, the count and just past it.
  int32_t Index() {
    uint8_t b = Byte();
    if (b < 0xF0) return static_cast<int32_t>(b) - 8;
    return Int32();
  }
  // A text of up to maxLen bytes, its length given by the input.
  std::string Text(size_t maxLen = 64) {
    size_t len = Byte();
    if (len == 0xFF) len = U16();
    if (len > maxLen) len = maxLen;
    if (len > n_) len = n_;
    std::string s(reinterpret_cast<const char*>(p_), len);
    p_ += len;
    n_ -= len;
    return s;
  }
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(p_), n_);
    p_ += n_;
    n_ = 0;
    return s;
  }

 private:
  const uint8_t* p_;
  size_t n_;
};

// A property that does not hold: print what and stop, so libFuzzer keeps
// the input.
[[noreturn]] inline void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz property failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void Check(bool ok, std::string_view what) {
  if (!ok) Fail(what);
}

// A private temporary folder for one fuzz run, removed when it ends; made
// by the first call (the name only matters there).
inline const std::string& TempDir(const char* name) {
  static std::string dir;
  if (dir.empty()) {
    std::string tmpl = std::string("/tmp/") + name + ".XXXXXX";
    if (!mkdtemp(tmpl.data())) Fail("no temporary folder");
    dir = tmpl;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
  }
  return dir;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write a temporary file");
}

}  // namespace fuzz

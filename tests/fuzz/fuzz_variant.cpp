// Variant conversions and the text-to-number rules on arbitrary input:
// every conversion either answers or raises the conversion error, and
// integers survive a round trip through their text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/ole/variant.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  ole::Variant v(text);
  try { (void)v.AsBool(); } catch (const ole::EVariantError&) {}
  try { (void)v.AsDouble(); } catch (const ole::EVariantError&) {}
  try { (void)v.CompareWith(2); } catch (const ole::EVariantError&) {}
  try {
    int32_t i = v.AsInt();
    if (ole::Variant(ole::Variant(i).AsString()).AsInt() != i) std::abort();
  } catch (const ole::EVariantError&) {
  }
  if (size >= sizeof(double)) {
    double d;
    __builtin_memcpy(&d, data, sizeof d);
    ole::Variant dv(d);
    try { (void)dv.AsInt(); } catch (const ole::EVariantError&) {}
    (void)dv.AsString();
    try { (void)dv.CompareWith(-1); } catch (const ole::EVariantError&) {}
  }
  return 0;
}

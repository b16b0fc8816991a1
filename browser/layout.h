// Placing a component of a window description.
#pragma once

#include "platform/vcl/stdctrls.h"

// Creates a control of class C owned by form and placed on it, named and at
// its position.
template <class C>
C* Place(vcl::TWinControl* form, const char* name, int left, int top, int width, int height) {
  auto* c = new C(form);
  c->SetName(name);
  c->SetParent(form);
  c->SetBounds(left, top, width, height);
  return c;
}

// The same for a control with a caption (label, check box, button).
template <class C>
C* Place(vcl::TWinControl* form, const char* name, const char* caption, int left, int top,
         int width, int height) {
  C* c = Place<C>(form, name, left, top, width, height);
  c->SetCaption(caption);
  return c;
}

// Menus: a form's menu bar and its items.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/controls.h"

class QAction;
class QMenu;

namespace vcl {

class TForm;
class TMainMenu;

// One menu item. An item with items of its own is a (sub)menu; the
// caption "-" makes a separator; '&' marks the accelerator.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  std::string ClassName() const override { return "TMenuItem"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool c);

  // Appends item (which must not be in another menu yet).
  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  TMenuItem* Parent() const { return parent_; }

  // What choosing the item does: OnClick, if the item is enabled.
  void Click();

  TNotifyEvent OnClick;

  // Platform use.
  QAction* Action() const { return action_; }

 private:
  friend class TMainMenu;
  void EnsureMenu();
  void Changed();
  std::string caption_;
  bool enabled_ = true;
  bool visible_ = true;
  bool checked_ = false;
  TMenuItem* parent_ = nullptr;
  std::vector<TMenuItem*> items_;
  QAction* action_ = nullptr;
  QMenu* menu_ = nullptr;
  TMainMenu* mainMenu_ = nullptr;  // set on a main menu's root item
};

// A form's menu bar: its top-level items are the menus.
class TMainMenu : public TComponent {
 public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;
  std::string ClassName() const override { return "TMainMenu"; }

  // The invisible root whose items are the menu bar's menus.
  TMenuItem* Items() { return &root_; }
  void Add(TMenuItem* item) { root_.Add(item); }

  // Platform use.
  void AttachForm(TForm* f);
  void DetachForm(TForm* f);
  void Changed();

 private:
  TMenuItem root_{nullptr};
  std::vector<TForm*> forms_;
};

}  // namespace vcl

/*
 * Builds menu items on QAction and, once an item gets children, on QMenu. A choice reaches OnClick
 * through the action's signal and Click. Children of a main menu's root take another path: the
 * root makes no QMenu but tells TMainMenu, which passes the change on to the attached forms.
 */
#include "platform/vcl/menus.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

#include "platform/vcl/forms.h"
#include "platform/vcl/qt_bridge.h"

namespace vcl {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), action_(new QAction) {
  QObject::connect(action_, &QAction::triggered, [this] { Click(); });
}

TMenuItem::~TMenuItem() {
  if (parent_) parent_->Remove(this);
  // Items owned by a component are freed by their owner; the others are
  // this item's to free.
  std::vector<TMenuItem*> items = std::move(items_);
  items_.clear();
  for (TMenuItem* i : items) {
    // Cleared before the delete, or the child's destructor would call Remove on this item while it
    // is being destroyed.
    i->parent_ = nullptr;
    if (!i->Owner()) delete i;
  }
  delete action_;
  delete menu_;
}

void TMenuItem::SetCaption(std::string c) {
  caption_ = std::move(c);
  action_->setSeparator(caption_ == "-");
  action_->setText(Q(caption_));
  if (menu_) menu_->setTitle(Q(caption_));
}

void TMenuItem::SetEnabled(bool e) {
  enabled_ = e;
  action_->setEnabled(e);
}

void TMenuItem::SetVisible(bool v) {
  visible_ = v;
  action_->setVisible(v);
}

void TMenuItem::SetChecked(bool c) {
  checked_ = c;
  action_->setCheckable(c);
  action_->setChecked(c);
}

void TMenuItem::EnsureMenu() {
  if (menu_) return;
  menu_ = new QMenu;
  menu_->setTitle(Q(caption_));
  action_->setMenu(menu_);
}

// Null and items that already have a parent are ignored, so an item must be removed from its old
// menu first.
void TMenuItem::Add(TMenuItem* item) {
  if (!item || item->parent_) return;
  item->parent_ = this;
  items_.push_back(item);
  if (mainMenu_) {
    mainMenu_->Changed();
  } else {
    EnsureMenu();
    menu_->addAction(item->action_);
  }
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  if (menu_) menu_->removeAction(item->action_);
  if (mainMenu_) mainMenu_->Changed();
}

void TMenuItem::Click() {
  // Guards calls from code; Qt does not trigger a disabled action.
  if (!enabled_) return;
  HandleEvent([&] {
    if (OnClick) OnClick(this);
  });
}

TMainMenu::TMainMenu(TComponent* AOwner) : TComponent(AOwner) { root_.mainMenu_ = this; }

TMainMenu::~TMainMenu() {
  // Works on a copy because a DetachForm call from MenuDestroyed would change forms_ during the
  // loop.
  std::vector<TForm*> forms = forms_;
  for (TForm* f : forms) f->MenuDestroyed();
  forms_.clear();
  root_.mainMenu_ = nullptr;
}

void TMainMenu::AttachForm(TForm* f) {
  if (std::find(forms_.begin(), forms_.end(), f) == forms_.end()) forms_.push_back(f);
}

void TMainMenu::DetachForm(TForm* f) { forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end()); }

void TMainMenu::Changed() {
  for (TForm* f : forms_) f->MenuChanged();
}

}  // namespace vcl

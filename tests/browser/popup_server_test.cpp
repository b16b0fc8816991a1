// The popup list window and the users window over the stand-in server and a
// real database file; a second connection plays another user of the same
// database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "browser/Popup.h"
#include "browser/Users.h"
#include "browser/maindd.h"
#include "platform/actserver/database.h"
#include "platform/actserver/server.h"
#include "platform/ole/dispatch.h"
#include "tests/support/vcltest.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh directory and database file, opened twice: through ActDatabase, which the
// windows use, and through other_. Contact and Group both hold a field 34, with different popup
// lists.
class PopupServer : public vcltest::VclTest {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "popup-test-XXXXXX").string();
    // mkdtemp writes the final name into tmpl itself, so dir_ can be taken from it only after the
    // call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = (dir_ / "shared.dbf").string();
    actserver::DatabaseContent content;
    content.owner = "Robin Ashe";
    actserver::FieldDef status;
    status.id = 34;
    status.label = "ID/Status";
    status.hasPopup = true;
    // Stored indexes are Friend 0, Client 1, client 2. The window sorts without regard to case, so
    // a row number is not a stored index.
    status.popup = {{"Friend", "Personal"}, {"Client", "Paid work"}, {"client", "Lower case"}};
    content.contact.push_back(status);
    actserver::FieldDef region = status;
    // The copy keeps id 34, so the group flag alone tells the two lists apart.
    region.label = "Region";
    region.popup = {{"North", ""}, {"South", ""}};
    content.group.push_back(region);
    content.users = {{"Robin Ashe", "RA-1", 5, 0, std::nullopt},
                     {"Sam Lee", "SL-2", 2, 7, std::nullopt}};
    actserver::CreateDatabase(path_, content);

    actserver::RegisterServer();
    ActDatabase = ole::CreateOleObject("ACTOLE.Database");
    std::string p = path_;
    ActDatabase.Exec("Open", ole::ByRef(p));
    ASSERT_TRUE(ActDatabase.Call("IsOpen").AsBool());
    // Another user, with a connection of its own to the same file.
    other_ = ole::Variant(actserver::CreateServerObject());
    // Open got p by reference and may have written to it, so it is set again.
    p = path_;
    other_.Exec("Open", ole::ByRef(p));
    PopupHasRemarks = true;
    owner_ = new vcl::TForm(nullptr);
  }
  void TearDown() override {
    // The owner destroys the windows it owns, so this comes before their pointers are cleared and
    // the connections are closed.
    delete owner_;
    vcltest::ProcessEvents();
    F_Popup = nullptr;
    F_Users = nullptr;
    // An assertion that fails early in SetUp leaves these variants empty, and TearDown still runs.
    if (!other_.IsEmpty()) other_.Exec("Close");
    if (!ActDatabase.IsEmpty()) ActDatabase.Exec("Close");
    other_ = ole::Variant();
    ActDatabase = ole::Variant();
    PopupHasRemarks = false;
    actserver::UnregisterServer();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    vcltest::VclTest::TearDown();
  }

  // The tags must be set before ShowModal: the form's tag is the field id, the grid's tag is 0 for
  // Contact and 1 for Group. The action has to close the window, or the modal loop would not end.
  void Open(int32_t id, int32_t isGroup, const std::function<void(TF_Popup&)>& action) {
    F_Popup = vcl::NewForm<TF_Popup>(owner_);
    F_Popup->SG_Popup->SetTag(isGroup);
    F_Popup->SetTag(id);
    vcltest::OnNextModal("TF_Popup", [&](vcl::TForm& f) { action(static_cast<TF_Popup&>(f)); });
    F_Popup->ShowModal();
  }
  static std::vector<std::string> Values(TF_Popup& f) {
    std::vector<std::string> v;
    for (int r = 0; r < f.SG_Popup->RowCount(); ++r) v.push_back(f.SG_Popup->Cells(0, r));
    return v;
  }
  // Reads the file by its path rather than through either connection, so it shows what has reached
  // the file, in stored order.
  std::vector<std::string> Stored(actserver::Table t) {
    actserver::DatabaseContent c = actserver::ReadDatabase(path_);
    std::vector<std::string> v;
    for (const auto& e : (t == actserver::Table::Contact ? c.contact : c.group)[0].popup)
      v.push_back(e.value);
    return v;
  }

  fs::path dir_;
  std::string path_;
  ole::Variant other_;
  vcl::TForm* owner_ = nullptr;
};

TEST_F(PopupServer, LoadsSortedWithRemarksAndDeletesDurably) {
  Open(34, 0, [&](TF_Popup& f) {
    EXPECT_EQ(Values(f), (std::vector<std::string>{"client", "Client", "Friend"}));
    EXPECT_EQ(f.SG_Popup->Cells(1, 2), "Personal");
    // F moves to "Friend" in row 2, Shift+Tab goes back to Delete, and Enter presses it.
    vcltest::Key(f, 'F');
    vcltest::Key(f, vcl::VK_TAB, vcl::ssShift);
    vcltest::Key(f, vcl::VK_RETURN);
    EXPECT_EQ(Values(f), (std::vector<std::string>{"client", "Client"}));
    vcltest::Key(f, vcl::VK_TAB);
    vcltest::Key(f, vcl::VK_RETURN);  // the list: Enter presses OK
  });
  EXPECT_EQ(Stored(actserver::Table::Contact), (std::vector<std::string>{"Client", "client"}));
}

TEST_F(PopupServer, AnotherUsersChangeIsNotDeletedOverByIndex) {
  vcltest::MessageRecorder boxes;
  Open(34, 0, [&](TF_Popup& f) {
    // "Client" is index 1 at the load. The other user removes "Friend"
    // (index 0), so index 1 now names "client".
    vcltest::Key(f, vcl::VK_DOWN);
    ASSERT_EQ(f.SG_Popup->Cells(0, f.SG_Popup->Row()), "Client");
    int32_t first = 0;
    other_.Call("Contact").Call("Fields").Call("PopupInfo", int32_t{34}, int32_t{0}).Exec(
        "Remove", ole::ByRef(first));
    // The row still carries index 1, where "client" now stands; deleting by index alone would
    // remove the wrong entry.
    vcl::HandleEvent([&] { f.B_DeleteClick(f.B_Delete); });
    EXPECT_EQ(Values(f), (std::vector<std::string>{"client", "Client"})) << "loaded again";
    f.Close();
  });
  EXPECT_EQ(boxes.Texts(),
            std::vector<std::string>{"The popup list has changed; nothing was deleted."});
  EXPECT_EQ(Stored(actserver::Table::Contact), (std::vector<std::string>{"Client", "client"}));
}

TEST_F(PopupServer, GroupFieldsListIsReadAndChangedInGroup) {
  Open(34, 1, [&](TF_Popup& f) {
    EXPECT_EQ(Values(f), (std::vector<std::string>{"North", "South"}));
    vcl::HandleEvent([&] { f.B_DeleteClick(f.B_Delete); });
    EXPECT_EQ(Values(f), (std::vector<std::string>{"South"}));
    f.Close();
  });
  EXPECT_EQ(Stored(actserver::Table::Group), (std::vector<std::string>{"South"}));
  // The Contact list under the same field id keeps its three entries.
  EXPECT_EQ(Stored(actserver::Table::Contact).size(), 3u);
}

TEST_F(PopupServer, UsersWindowListsTheDatabasesUsers) {
  TF_Users* f = vcl::NewForm<TF_Users>(owner_);
  F_Users = f;
  EXPECT_EQ(f->L_CurrentUser->Caption(), "Robin Ashe");
  ASSERT_EQ(f->sg_Users->RowCount(), 3);
  // The last two columns show the stored numbers in reverse order: Robin's 5 and 0 appear as
  // "Logon and Sync" (0) and "Admin" (5), while Sam's 2 and 7 appear as plain "7" and "2".
  EXPECT_EQ(f->sg_Users->Rows(1),
            (std::vector<std::string>{"Robin Ashe", "RA-1", "Logon and Sync", "Admin"}));
  EXPECT_EQ(f->sg_Users->Rows(2), (std::vector<std::string>{"Sam Lee", "SL-2", "7", "2"}));
}

}  // namespace

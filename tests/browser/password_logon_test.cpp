// Opening a database: the call order towards the server, the logon loop and
// every way of closing the logon dialog.
#include <gtest/gtest.h>

#include "tests/browser/program_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Opens databases through OpenDatabase and checks the server calls, the result, the path label and
// the cursor, while queued handlers answer the logon dialog. For a multi-user database each dialog
// is followed by ValidateUser, and refused credentials bring a new dialog until the server accepts
// or the user cancels. The result follows from whether the server then has the database open, not
// from the button pressed. Handlers must be queued before OpenDatabase, one for each expected
// dialog and in that order.
class LogonTest : public MainWindowTest {
 protected:
  void MultiUser(const std::string& user, const std::string& password) {
    server.model.multiUser = true;
    // Captures by value because the model calls this after MultiUser has returned. The comparison
    // is case-sensitive, so the password must be given in upper case, the form in which the dialog
    // delivers it.
    server.model.accept = [=](const std::string& u, const std::string& p) {
      return u == user && p == password;
    };
  }
};

TEST_F(LogonTest, SingleUserOpensWithoutDialog) {
  EXPECT_TRUE(OpenDatabase("/data/demo.dbf"));
  // The first IsOpen decides whether an open database must be closed, the last one whether Open
  // succeeded.
  EXPECT_EQ(server.Members(), (Strings{"IsOpen", "Open", "IsMultiUser", "IsOpen"}));
  EXPECT_EQ(server.Leaves()[1], "Open(&'/data/demo.dbf')");
  EXPECT_EQ(F_Main->L_ACT->Caption(), "/data/demo.dbf");
  EXPECT_FALSE(LogonCancelled);
  EXPECT_TRUE(vcltest::ModalLog().empty());
}

TEST_F(LogonTest, SecondOpenClosesTheFirst) {
  server.isOpen = true;
  EXPECT_TRUE(OpenDatabase("/data/b.dbf"));
  // Close must come before Open, and only because the first IsOpen answered true.
  EXPECT_EQ(server.Members(), (Strings{"IsOpen", "Close", "Open", "IsMultiUser", "IsOpen"}));
}

TEST_F(LogonTest, ServerThatCannotOpenGivesFalseAndEmptyCaption) {
  // Sets an old path, so that the empty caption below proves a reset and not just an untouched
  // label.
  F_Main->L_ACT->SetCaption("/old.dbf");
  server.model.opensOnOpen = false;
  EXPECT_FALSE(OpenDatabase("/data/missing.dbf"));
  EXPECT_EQ(F_Main->L_ACT->Caption(), "");
  // The flag is also set when the server opens nothing, without a dialog having been cancelled.
  EXPECT_TRUE(LogonCancelled);
}

TEST_F(LogonTest, AcceptedAtFirstTry) {
  MultiUser("Chris", "SECRET");
  LogonWith("Chris", "secret");
  EXPECT_TRUE(OpenDatabase("/data/demo.dbf"));
  EXPECT_EQ(server.Members(), (Strings{"IsOpen", "Open", "IsMultiUser", "IsOpen", "ValidateUser",
                                       "IsOpen", "IsOpen"}));
  // Entry 4 follows the four calls that a single-user open makes too. The password typed as secret
  // arrives in upper case, the user name as typed.
  EXPECT_EQ(server.Leaves()[4], "ValidateUser(&'Chris', 'SECRET')");
  EXPECT_EQ(vcltest::ModalCount("TF_Password"), 1);
  EXPECT_EQ(F_Main->L_ACT->Caption(), "/data/demo.dbf");
  EXPECT_EQ(UserName, "Chris");
}

TEST_F(LogonTest, RefusedCredentialsBringAFreshDialogEachTime) {
  MultiUser("Chris", "SECRET");
  // Queues three handlers, used up one per dialog. Each must hold its own copy of pw, since they
  // run after the loop has ended. Empty edits and the focus on the name show that nothing is
  // carried over from the refused attempt.
  for (const char* pw : {"bad", "worse", "secret"})
    vcltest::OnNextModal("TF_Password", [pw](vcl::TForm& f) {
      auto& d = static_cast<TF_Password&>(f);
      EXPECT_EQ(d.E_Username->Text(), "") << pw;
      EXPECT_EQ(d.E_Password->Text(), "") << pw;
      EXPECT_EQ(vcltest::FocusedName(f), "E_Username") << pw;
      vcltest::Type(f, "E_Username", "Chris");
      vcltest::Type(f, "E_Password", pw);
      vcltest::Press(f, "OKBtn");
    });
  EXPECT_TRUE(OpenDatabase("/data/demo.dbf"));
  EXPECT_EQ(vcltest::ModalCount("TF_Password"), 3);
  EXPECT_EQ(server.Count("ValidateUser"), 3);
}

TEST_F(LogonTest, CancelAfterRefusedCredentials) {
  MultiUser("Chris", "SECRET");
  LogonWith("Chris", "wrong");
  // The third argument names the button to press. Cancel still sends what was typed, so
  // ValidateUser is called twice.
  LogonWith("Dana", "last", "CancelBtn");
  EXPECT_FALSE(OpenDatabase("/data/demo.dbf"));
  EXPECT_EQ(Tail(3), (Strings{"ValidateUser", "IsOpen", "IsOpen"}));
  // Third from the end, because two IsOpen calls follow the last validation.
  EXPECT_EQ(server.Leaves()[server.Leaves().size() - 3], "ValidateUser(&'Dana', 'LAST')");
  EXPECT_EQ(server.Count("ValidateUser"), 2);
  EXPECT_EQ(F_Main->L_ACT->Caption(), "");
  EXPECT_TRUE(LogonCancelled);
}

TEST_F(LogonTest, CancelWithAcceptedCredentialsStillOpens) {
  MultiUser("Chris", "SECRET");
  // Cancel only stops further dialogs. The server accepts this pair and opens the database, so the
  // result is true.
  LogonWith("Chris", "secret", "CancelBtn");
  EXPECT_TRUE(OpenDatabase("/data/demo.dbf"));
  EXPECT_EQ(F_Main->L_ACT->Caption(), "/data/demo.dbf");
}

TEST_F(LogonTest, EscapeCancelsAndEnterConfirms) {
  MultiUser("Chris", "SECRET");
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) {
    vcltest::Type(f, "E_Username", "Chris");
    vcltest::Type(f, "E_Password", "nope");
    // Enter presses the default button OK, so the refused password leads to a second dialog, which
    // Escape then cancels.
    vcltest::Key(f, vcl::VK_RETURN);
  });
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) { vcltest::Key(f, vcl::VK_ESCAPE); });
  EXPECT_FALSE(OpenDatabase("/data/demo.dbf"));
  // The dialog left by Escape is validated too, with its empty edits.
  EXPECT_EQ(server.Count("ValidateUser"), 2);
}

TEST_F(LogonTest, CloseBoxIsNotACancel) {
  MultiUser("Chris", "SECRET");
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) {
    vcltest::Type(f, "E_Username", "Chris");
    vcltest::Type(f, "E_Password", "wrong");
    // The close box hands over the typed credentials like OK does, and being refused they bring a
    // second dialog; a cancel would have ended the loop here.
    f.WindowCloseRequested();
  });
  LogonWith("Chris", "secret");
  EXPECT_TRUE(OpenDatabase("/data/demo.dbf"));
  EXPECT_EQ(vcltest::ModalCount("TF_Password"), 2);
  EXPECT_EQ(server.Leaves()[4], "ValidateUser(&'Chris', 'WRONG')");
}

TEST_F(LogonTest, PathRewrittenByTheServerIsShown) {
  MultiUser("Chris", "SECRET");
  // The server replaces the requested name demo with this path, and both the dialog and the main
  // window must show the replacement.
  server.model.rewritePath = "/srv/act/DEMO.DBF";
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) {
    EXPECT_EQ(static_cast<TF_Password&>(f).L_Database->Caption(), "/srv/act/DEMO.DBF");
    vcltest::Type(f, "E_Username", "Chris");
    vcltest::Type(f, "E_Password", "secret");
    vcltest::Press(f, "OKBtn");
  });
  EXPECT_TRUE(OpenDatabase("demo"));
  EXPECT_EQ(F_Main->L_ACT->Caption(), "/srv/act/DEMO.DBF");
}

TEST_F(LogonTest, PasswordIsUpperCasedAtMostTenAndMasked) {
  MultiUser("chris hale the admin", "ABCDEFGHIJ");
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) {
    auto& d = static_cast<TF_Password&>(f);
    vcltest::Type(f, "E_Username", "chris hale the admin");
    // Of the 13 letters typed the first ten are kept, in upper case, and klm is dropped. The 20
    // characters of the user name pass unchanged.
    vcltest::Type(f, "E_Password", "abcdefghijklm");
    EXPECT_EQ(d.E_Password->Text(), "ABCDEFGHIJ");
    EXPECT_EQ(d.E_Password->DisplayText(), "**********");
    vcltest::Press(f, "OKBtn");
  });
  EXPECT_TRUE(OpenDatabase("/data/demo.dbf"));
  EXPECT_EQ(server.Leaves()[4], "ValidateUser(&'chris hale the admin', 'ABCDEFGHIJ')");
}

TEST_F(LogonTest, PasswordIsWipedOnceHandedOver) {
  MultiUser("Chris", "SECRET");
  std::string seenDuringCall;
  // The hook looks at the global during the call. The empty value at the end would not by itself
  // show that the password had ever been there.
  server.before = [&](const fake::Call& c, ole::Args&) {
    if (c.path == "ValidateUser") seenDuringCall = UserPassword;
  };
  LogonWith("Chris", "secret");
  EXPECT_TRUE(OpenDatabase("/data/demo.dbf"));
  EXPECT_EQ(seenDuringCall, "SECRET");
  EXPECT_EQ(UserPassword, "");
}

TEST_F(LogonTest, UserNameRewrittenByTheServerStays) {
  MultiUser("chris", "SECRET");
  // The server accepts chris and then puts another name in its place; UserName must keep that one
  // and not the typed text.
  server.model.rewriteUser = "Chris Hale";
  LogonWith("chris", "secret");
  EXPECT_TRUE(OpenDatabase("/data/demo.dbf"));
  EXPECT_EQ(UserName, "Chris Hale");
}

TEST_F(LogonTest, CursorIsDefaultInTheDialogAndHourglassBetween) {
  MultiUser("Chris", "SECRET");
  std::vector<vcl::TCursor> atValidate, inDialog;
  server.before = [&](const fake::Call& c, ole::Args&) {
    // Samples the cursor at each validation, while the handlers below sample it in each dialog.
    // With one refusal there are two samples of each, so the switch has to happen on every round,
    // not just the first.
    if (c.path == "ValidateUser") atValidate.push_back(vcl::Screen->Cursor());
  };
  for (const char* pw : {"bad", "secret"})
    vcltest::OnNextModal("TF_Password", [&, pw](vcl::TForm& f) {
      inDialog.push_back(vcl::Screen->Cursor());
      vcltest::Type(f, "E_Username", "Chris");
      vcltest::Type(f, "E_Password", pw);
      vcltest::Press(f, "OKBtn");
    });
  EXPECT_TRUE(OpenDatabase("/data/demo.dbf"));
  EXPECT_EQ(inDialog, (std::vector<vcl::TCursor>{vcl::crDefault, vcl::crDefault}));
  EXPECT_EQ(atValidate, (std::vector<vcl::TCursor>{vcl::crHourGlass, vcl::crHourGlass}));
  EXPECT_EQ(vcl::Screen->Cursor(), vcl::crDefault);
}

TEST_F(LogonTest, EmptyNameRunsTheOpenDialogAndCancelTouchesNothing) {
  // An empty name asks for a file first. Cancelling there returns before the first server call, so
  // the old database stays open although the caption is cleared.
  server.isOpen = true;
  F_Main->L_ACT->SetCaption("/data/old.dbf");
  vcltest::CancelOpenDialog();
  EXPECT_FALSE(OpenDatabase(""));
  EXPECT_TRUE(server.calls.empty());
  EXPECT_TRUE(server.isOpen);
  EXPECT_EQ(F_Main->L_ACT->Caption(), "");
  EXPECT_EQ(vcltest::FileDialogLog().back().Title, "Open ACT! Database");
}

TEST_F(LogonTest, EmptyNameOpensTheFileChosenInTheDialog) {
  vcltest::AnswerOpenDialog("/data/chosen.dbf");
  EXPECT_TRUE(OpenDatabase(""));
  // Entry 0 is the IsOpen check; the chosen file then takes the same path as a name passed in.
  EXPECT_EQ(server.Leaves()[1], "Open(&'/data/chosen.dbf')");
}

TEST_F(LogonTest, FailureAfterClosingClearsTheCaptionAndTheCursor) {
  server.isOpen = true;
  F_Main->L_ACT->SetCaption("/data/old.dbf");
  // By the time Open fails the old database has been closed, so its path must not stay in the
  // caption.
  server.FailAt("Open", 1, "The file is not an ACT! database");
  EXPECT_THROW(OpenDatabase("/data/new.dbf"), std::exception);
  EXPECT_EQ(F_Main->L_ACT->Caption(), "");
  EXPECT_EQ(vcl::Screen->Cursor(), vcl::crDefault);
}

TEST_F(LogonTest, FailureBeforeClosingKeepsTheCaption) {
  server.isOpen = true;
  F_Main->L_ACT->SetCaption("/data/old.dbf");
  // Here the very first call fails, before Close is reached. The old database is still open, so
  // its path stays.
  server.FailAt("IsOpen", 1, "Server is busy");
  EXPECT_THROW(OpenDatabase("/data/new.dbf"), std::exception);
  EXPECT_EQ(F_Main->L_ACT->Caption(), "/data/old.dbf");
  EXPECT_EQ(vcl::Screen->Cursor(), vcl::crDefault);
}

TEST_F(LogonTest, DialogSettings) {
  MultiUser("Chris", "SECRET");
  vcltest::OnNextModal("TF_Password", [](vcl::TForm& f) {
    auto& d = static_cast<TF_Password&>(f);
    EXPECT_EQ(d.Caption(), "ACT! Username and Password");
    EXPECT_EQ(d.BorderStyle(), vcl::bsDialog);
    EXPECT_EQ(d.BorderIcons(), vcl::biSystemMenu);
    EXPECT_EQ(d.ClientWidth(), 389);
    EXPECT_EQ(d.ClientHeight(), 172);
    EXPECT_EQ(d.Position(), vcl::poScreenCenter);
    EXPECT_EQ(d.Font().Style, vcl::fsBold);
    EXPECT_EQ(d.Label1->Font().Style, vcl::fsBold);
    // This label has a font of its own without any style, while Label1 is bold like the form.
    EXPECT_EQ(d.L_Database->Font().Style, 0u);
    EXPECT_EQ(d.Owner(), F_Main);
    EXPECT_EQ(d.OKBtn->Caption(), "OK");
    EXPECT_TRUE(d.OKBtn->Default());
    EXPECT_EQ(d.CancelBtn->Caption(), "Cancel");
    EXPECT_TRUE(d.CancelBtn->Cancel());
    // This limit is what cuts the password at ten characters; 0 means no limit for the user name.
    EXPECT_EQ(d.E_Password->MaxLength(), 10);
    EXPECT_EQ(d.E_Username->MaxLength(), 0);
    std::vector<std::string> order;
    for (auto* c : d.TabOrderList()) order.push_back(c->Name());
    EXPECT_EQ(order, (Strings{"E_Username", "E_Password", "OKBtn", "CancelBtn"}));
    // Ends the logon loop. The empty credentials are refused, hence the false result below.
    vcltest::Press(f, "CancelBtn");
  });
  EXPECT_FALSE(OpenDatabase("/data/demo.dbf"));
  vcltest::ProcessEvents();
}

}  // namespace

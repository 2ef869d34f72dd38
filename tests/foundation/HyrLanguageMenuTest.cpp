// Relabelling a real menu bar from a language file.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>

#include "foundation/HyrLanguage.h"
#include "foundation/Ids.h"
#include "support/TestSupport.h"

namespace {

// Titles are relabelled by their position, the first four here from 7000, 6FFF, 7004 and 7001, and
// items by the id they were appended with, down into submenus.
TEST(HyrLanguageMenu, RelabelsTitlesItemsAndSubmenus) {
  mctest::TempDir dir;
  ASSERT_EQ(mctest::Run("mkdir -p " + mctest::ShellQuote(dir.path() + "/lang")), 0);
  // In the file "/t" stands for a tab, so the Add text becomes a label with the accelerator
  // Ctrl+O.
  ASSERT_TRUE(mctest::WriteFile(dir.path() + "/lang/French.lang",
                                "CODEPAGE=65001\nLANGCODE=fra\n"
                                "#M7000# \"Fichier\"\n"
                                "#M6FFF# \"Edition\"\n"
                                "#M7004# \"Conversion\"\n"
                                "#M7001# \"Options\"\n"
                                "#M8003# \"Ajouter.../tCtrl+O\"\n"
                                "#M80EE# \"Langue\"\n"
                                "#M80EF# \"must not replace a language name\"\n"
                                "#M8008# \"Convertir\"\n"
                                "#M8009# \"Couper\"\n"
                                "#M8084# \"Aide\"\n" +
                                    wxString::Format("#M%X# \"A propos\"\n", wxID_ABOUT)
                                        .ToStdString()));
  HyrLanguage lang;
  // Init loads French.lang from the lang folder under the given base path.
  lang.Init(dir.path(), "French");
  ASSERT_EQ(lang.GetLanguage(), "French");

  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "menu test");
  auto* bar = new wxMenuBar;
  auto* file = new wxMenu;
  file->Append(ids::MenuItemId(ids::ID_FILE_ADD), "Add Files...");
  file->AppendSeparator();
  file->Append(ids::MenuItemId(ids::ID_FILE_INFO), "File Information");  // no text: keeps its label
  bar->Append(file, "File");
  bar->Append(new wxMenu, "Edit");
  auto* convert = new wxMenu;
  convert->Append(ids::MenuItemId(ids::ID_FILE_ENCODE), "Start Converting");
  auto* nested = new wxMenu;
  nested->Append(ids::MenuItemId(ids::ID_FILE_TRIM), "Trim...");
  // The submenu item's own id 32000 has no text, yet the items inside its submenu are still
  // relabelled, as Trim shows below.
  convert->Append(32000, "More", nested);
  bar->Append(convert, "Convert");
  auto* options = new wxMenu;
  auto* languages = new wxMenu;
  // The language radio items keep their language names after relabelling, as checked below.
  languages->AppendRadioItem(ids::MenuItemId(ids::ID_LANGUAGE_FIRST), "English");
  languages->AppendRadioItem(ids::MenuItemId(ids::ID_LANGUAGE_FIRST + 1), "French");
  options->Append(ids::MenuItemId(ids::ID_LANGUAGE_MENU), "Language", languages);
  bar->Append(options, "Options");
  bar->Append(new wxMenu, "Help");  // its title has no text: becomes empty
  auto* extra = new wxMenu;
  extra->Append(ids::MenuItemId(ids::ID_HELP_HELP), "Help");
  extra->Append(wxID_ABOUT, "About");  // a toolkit id, named by its own number
  bar->Append(extra, "Sixth");
  frame->SetMenuBar(bar);

  lang.SetMenuBar(bar);
  EXPECT_EQ(bar->GetMenuLabelText(0), "Fichier");
  EXPECT_EQ(bar->GetMenuLabelText(1), "Edition");
  EXPECT_EQ(bar->GetMenuLabelText(2), "Conversion");
  EXPECT_EQ(bar->GetMenuLabelText(3), "Options");
  // The fifth title, Help, has no text in the file and becomes empty instead of keeping its label.
  EXPECT_EQ(bar->GetMenuLabelText(4), "");
  EXPECT_EQ(bar->GetMenuLabelText(5), "Sixth");  // menus past the fifth keep their titles
  EXPECT_EQ(bar->FindItem(ids::MenuItemId(ids::ID_FILE_ADD))->GetItemLabelText(), "Ajouter...");
  // GetItemLabel keeps the tab and accelerator that GetItemLabelText strips.
  EXPECT_EQ(bar->FindItem(ids::MenuItemId(ids::ID_FILE_ADD))->GetItemLabel(), "Ajouter...\tCtrl+O");
  EXPECT_EQ(bar->FindItem(ids::MenuItemId(ids::ID_FILE_INFO))->GetItemLabelText(), "File Information");
  EXPECT_EQ(bar->FindItem(ids::MenuItemId(ids::ID_FILE_ENCODE))->GetItemLabelText(), "Convertir");
  EXPECT_EQ(bar->FindItem(ids::MenuItemId(ids::ID_FILE_TRIM))->GetItemLabelText(), "Couper");
  EXPECT_EQ(bar->FindItem(ids::MenuItemId(ids::ID_LANGUAGE_MENU))->GetItemLabelText(), "Langue");
  EXPECT_EQ(bar->FindItem(ids::MenuItemId(ids::ID_LANGUAGE_FIRST))->GetItemLabelText(), "English");
  EXPECT_EQ(bar->FindItem(ids::MenuItemId(ids::ID_LANGUAGE_FIRST + 1))->GetItemLabelText(), "French");
  EXPECT_EQ(bar->FindItem(ids::MenuItemId(ids::ID_HELP_HELP))->GetItemLabelText(), "Aide");
  EXPECT_EQ(bar->FindItem(wxID_ABOUT)->GetItemLabelText(), "A propos");
  frame->Destroy();
  // The condition never holds, so the loop runs for its whole limit of 50, which gives the frame's
  // deferred destruction a chance to happen inside this test.
  mctest::RunLoopUntil([] { return false; }, 50);
}

// A submenu appended without an id of ours stops relabelling below it: the title still becomes
// "File" but the Trim item keeps "Trim...".
TEST(HyrLanguageMenu, ItemsBelowANegativeIdAreSkipped) {
  mctest::TempDir dir;
  ASSERT_EQ(mctest::Run("mkdir -p " + mctest::ShellQuote(dir.path() + "/lang")), 0);
  ASSERT_TRUE(mctest::WriteFile(dir.path() + "/lang/English.lang",
                                "#M7000# \"File\"\n#M8009# \"Trim Now\"\n"));
  HyrLanguage lang;
  lang.Init(dir.path(), "English");
  // A bar on the stack, attached to no frame, is enough for relabelling.
  wxMenuBar bar;
  auto* file = new wxMenu;
  auto* sub = new wxMenu;
  sub->Append(ids::MenuItemId(ids::ID_FILE_TRIM), "Trim...");
  file->AppendSubMenu(sub, "Sub");  // an item without an id of ours
  bar.Append(file, "x");
  lang.SetMenuBar(&bar);
  EXPECT_EQ(bar.GetMenuLabelText(0), "File");
  EXPECT_EQ(bar.FindItem(ids::MenuItemId(ids::ID_FILE_TRIM))->GetItemLabelText(), "Trim...");
}

}  // namespace

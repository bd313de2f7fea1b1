// Options|Extensions against real plug-in libraries built in variants (tests/app/plugin/), loaded
// into this test program, which exports the element base as the program does; and clicked
// through the main window's menus offscreen.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/kestrum_form.h"
#include "app/ui/kestrum_form_window.h"
#include "link/net_form.h"
#include "link/shared_utils.h"
#include "platform/dynamic_library.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/std_link.h"
#include "recipe/ui/std_link_form.h"
#include "recipe/wf_link.h"
#include "tests/app/fake_frame.h"
#include "tests/app/window_program.h"
#include "tests/support/event_loop.h"
#include "tests/support/menu_click.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

class PluginCommand : public testing::Test {
 protected:
  PluginCommand() {
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
  }
  ~PluginCommand() override {
    // Elements of the plug-in's type go before its library.
    window.reset();
    form.FormDestroy();
    SharedUtils::LinkTypeList.Clear();
  }

  // The variant's plugin.so in the program folder.
  void Install(const std::string& variant) {
    // A new file, not new bytes in the old one: a loaded library stays mapped.
    fs::remove(folder / "plugin.so");
    fs::copy_file(fs::path(KESTRUM_TEST_PLUGINS) / variant / "plugin.so", folder / "plugin.so");
  }

  std::vector<std::string> AddItems() const {
    std::vector<std::string> items;
    for (const std::string& call : calls)
      if (call.rfind("AddLinkTypeItem", 0) == 0)
        items.push_back(call);
    return items;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : SharedUtils::LinkTypeList.Entries())
      names.push_back(entry.name);
    return names;
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  TNetForm net;
  std::vector<std::string> calls;
  FakeFrame frame{calls};
  TKestrumForm form{frame, net};
  std::unique_ptr<TMDIChild> window;
};

TEST_F(PluginCommand, AGoodPlugInRegistersItsTypeOnceAndItsFactoryMakesElements) {
  Install("good");
  EXPECT_TRUE(form.PluginPresent());

  form.ExtensionsClick();
  ASSERT_NE(form.PluginHandle, nullptr);
  const std::string name = "Pl\xE4ting & Co";
  EXPECT_EQ(Names(), (std::vector<std::string>{"Waveform", name}));
  EXPECT_EQ(AddItems(), std::vector<std::string>{"AddLinkTypeItem 1 " + name});

  // A second time adds nothing.
  void* handle = form.PluginHandle;
  form.ExtensionsClick();
  EXPECT_EQ(form.PluginHandle, handle);
  EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 2);
  EXPECT_EQ(AddItems().size(), 1U);

  // The factory makes an element of the plug-in's own type in a recipe window.
  window = std::make_unique<TMDIChild>(form.RecipeWindowContext());
  TStdLink* link = window->Recipe().AddLink(name, nullptr);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Creator, "Plug-in element");
  EXPECT_EQ(window->Recipe().LinkCount(), 1);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PluginCommand, ItsAddItemMakesItsElementAndAHeldOneGoesBeforeTheLibrary) {
  Install("good");
  form.ExtensionsClick();
  window = std::make_unique<TMDIChild>(form.RecipeWindowContext());
  form.AddMDIChild(*window);
  form.SetActiveChild(window.get());

  form.AddLinkTypeClick(1);  // the new Add item
  ASSERT_EQ(window->Recipe().LinkCount(), 1);
  TStdLink* link = window->Recipe().FirstLink();
  EXPECT_EQ(link->Creator, "Plug-in element");

  // Cut into the holder and the window gone: the held element is freed at shutdown, while its
  // library is still loaded (a freed library would take the element's code with it).
  form.Holders().Cut(window->Recipe(), *link);
  ASSERT_NE(form.Holders().CutHolder(), nullptr);
  form.RemoveMDIChild(*window);
  window.reset();
  form.FormDestroy();
  EXPECT_EQ(form.PluginHandle, nullptr);
  EXPECT_EQ(form.Holders().CutHolder(), nullptr);
}

TEST_F(PluginCommand, MissingOrRefusedLibrariesDoNothingAndMayBeRetried) {
  form.ExtensionsClick();  // none there
  EXPECT_EQ(form.PluginHandle, nullptr);
  EXPECT_FALSE(form.PluginPresent());

  std::ofstream(folder / "plugin.so") << "not a library";
  EXPECT_TRUE(form.PluginPresent());
  form.ExtensionsClick();
  EXPECT_EQ(form.PluginHandle, nullptr);
  EXPECT_FALSE(DynamicLibrary::LastError().empty());

  Install("good");
  form.ExtensionsClick();
  EXPECT_NE(form.PluginHandle, nullptr);
  EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 2);
  EXPECT_TRUE(prompter.shown.empty());
}

// Libraries other users could have put code into, each planted as plugin.so in its own way.
class RefusedPlugin : public PluginCommand {
 protected:
  RefusedPlugin() {
    const fs::path good = fs::path(KESTRUM_TEST_PLUGINS) / "good" / "plugin.so";
    // A folder of libraries beside the program folder, and one open to every user (as /tmp).
    fs::create_directory(own);
    fs::create_directory(open);
    fs::permissions(open, fs::perms::all | fs::perms::sticky_bit);
    fs::copy_file(good, own / "lib.so");
    fs::copy_file(good, open / "lib.so");
  }

  struct Case {
    const char* what;
    std::function<void()> plant;
    std::string reason;  // the box's
  };
  // Each case: refused with one box saying why, nothing registered; then put right.
  void ExpectRefused(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      prompter.shown.clear();
      fs::remove(plugin);
      c.plant();
      form.ExtensionsClick();
      EXPECT_EQ(form.PluginHandle, nullptr);
      EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 1);
      ASSERT_EQ(prompter.shown.size(), 1u);
      EXPECT_EQ(prompter.shown[0].caption, "Warning");
      EXPECT_EQ(prompter.shown[0].text,
                "plugin.so was not loaded: " + c.reason +
                    ".\rA plug-in is loaded only when it and its folder are yours (or the "
                    "system's) and no one else may change them.");
      fs::permissions(folder.path(), fs::perms::owner_all);
      fs::permissions(own / "lib.so", fs::perms::others_write, fs::perm_options::remove);
    }
    // A link to a library of one's own, in a folder of one's own, is loaded.
    prompter.shown.clear();
    fs::remove(plugin);
    fs::create_symlink(own / "lib.so", plugin);
    form.ExtensionsClick();
    EXPECT_NE(form.PluginHandle, nullptr);
    EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 2);
    EXPECT_TRUE(prompter.shown.empty());
  }

  const fs::path own = folder / "own";
  const fs::path open = folder / "open";
  const fs::path plugin = folder / "plugin.so";
};

TEST_F(RefusedPlugin, OneOthersMayWriteOrThatIsNoFileIsRefusedSayingWhy) {
  ExpectRefused({
      {"writable by its group",
       [&] {
         Install("good");
         fs::permissions(plugin, fs::perms::group_write, fs::perm_options::add);
       },
       plugin.string() + " may be changed by other users"},
      {"writable by everyone",
       [&] {
         Install("good");
         fs::permissions(plugin, fs::perms::others_write, fs::perm_options::add);
       },
       plugin.string() + " may be changed by other users"},
      {"a link to a library everyone may write",
       [&] {
         fs::permissions(own / "lib.so", fs::perms::others_write, fs::perm_options::add);
         fs::create_symlink(own / "lib.so", plugin);
       },
       (own / "lib.so").string() + " may be changed by other users"},
      {"a link into a folder everyone may write",
       [&] { fs::create_symlink(open / "lib.so", plugin); },
       open.string() + " may be changed by other users"},
      {"in a program folder everyone may write",
       [&] {
         Install("good");
         fs::permissions(folder.path(), fs::perms::others_write, fs::perm_options::add);
       },
       folder.path().string() + " may be changed by other users"},
      {"not a file but a pipe", [&] { ASSERT_EQ(::mkfifo(plugin.c_str(), 0600), 0); },
       plugin.string() + " is not a regular file"},
  });
}

TEST_F(RefusedPlugin, AnotherUsersLibraryOrFolderIsRefusedSayingWhy) {
  if (::getuid() != 0)
    GTEST_SKIP() << "giving a file to another user needs root";
  ExpectRefused({
      {"another user's library",
       [&] {
         Install("good");
         ASSERT_EQ(::chown(plugin.c_str(), 65534, 65534), 0);
       },
       plugin.string() + " belongs to another user (uid 65534)"},
      {"a link to another user's library",
       [&] {
         ASSERT_EQ(::chown((open / "lib.so").c_str(), 65534, 65534), 0);
         fs::permissions(open, fs::perms::owner_all);
         fs::create_symlink(open / "lib.so", plugin);
       },
       (open / "lib.so").string() + " belongs to another user (uid 65534)"},
      {"a link into another user's folder",
       [&] {
         ASSERT_EQ(::chown(open.c_str(), 65534, 65534), 0);
         ASSERT_EQ(::chown((open / "lib.so").c_str(), 0, 0), 0);
         fs::create_symlink(open / "lib.so", plugin);
       },
       open.string() + " belongs to another user (uid 65534)"},
  });
}

TEST_F(PluginCommand, WithoutTheExportTheLibraryStaysLoadedAndBlocksLaterLoads) {
  Install("noexport");
  form.ExtensionsClick();
  ASSERT_NE(form.PluginHandle, nullptr);
  EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 1);

  Install("good");
  form.ExtensionsClick();
  EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 1);
  EXPECT_TRUE(AddItems().empty());
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PluginCommand, TheNameAndFactoryDecideWhatIsRegistered) {
  struct Case {
    const char* variant;
    std::vector<std::string> names;
    std::vector<std::string> items;
  };
  const std::string longName = std::string(254, 'L') + "Z";
  const Case cases[] = {
      {"nullfactory", {"Waveform"}, {}},
      {"longname", {"Waveform", longName}, {"AddLinkTypeItem 1 " + longName}},
      {"waveform", {"Waveform", "Waveform"}, {"AddLinkTypeItem 1 Waveform"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    TempProgramFolder own;
    fs::copy_file(fs::path(KESTRUM_TEST_PLUGINS) / c.variant / "plugin.so", own / "plugin.so");
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    calls.clear();
    TKestrumForm fresh(frame, net);

    fresh.ExtensionsClick();
    EXPECT_NE(fresh.PluginHandle, nullptr);  // loaded, and kept
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(AddItems(), c.items);

    {
      // The built-in type is found first under its name, so "Waveform" still makes a waveform.
      TMDIChild recipeWindow(fresh.RecipeWindowContext());
      TStdLink* link = recipeWindow.Recipe().AddLink("Waveform", nullptr);
      ASSERT_NE(link, nullptr);
      EXPECT_NE(dynamic_cast<TWaveformLink*>(link), nullptr);
    }
    fresh.FormDestroy();
    EXPECT_EQ(fresh.PluginHandle, nullptr);
  }
}

TEST_F(PluginCommand, APlugInThatThrowsIsShownAndTheProgramGoesOn) {
  struct Case {
    const char* variant;
    const char* text;
  };
  for (const Case c :
       {Case{"throwing", "The plug-in failed"}, Case{"throwingodd", "Unknown error"}}) {
    SCOPED_TRACE(c.variant);
    TempProgramFolder own;
    fs::copy_file(fs::path(KESTRUM_TEST_PLUGINS) / c.variant / "plugin.so", own / "plugin.so");
    prompter.shown.clear();
    TKestrumForm fresh(frame, net);

    fresh.ExtensionsClick();
    EXPECT_NE(fresh.PluginHandle, nullptr);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{c.text});
    EXPECT_EQ(SharedUtils::LinkTypeList.Count(), 1);
    fresh.ExtensionsClick();  // loaded already: nothing again
    EXPECT_EQ(prompter.shown.size(), 1U);
    fresh.FormDestroy();
  }
}

// The main window with the good plug-in beside the program, as a user meets it.
class PluginMenuWindow : public testing::Test {
 protected:
  PluginMenuWindow() {
    fs::copy_file(fs::path(KESTRUM_TEST_PLUGINS) / "good" / "plugin.so", home / "plugin.so");
    main = std::make_unique<KestrumFormWindow>(net);
    main->resize(1000, 700);
    main->show();
    main->Form().ActionsUpdate();  // the deferred start-up
  }
  // The plug-in's elements and library go with the window, before the element types.
  ~PluginMenuWindow() override { main.reset(); }

  TempProgramFolder home;
  WindowProgram program;
  ScriptedPrompter prompter;
  TNetForm net;
  std::unique_ptr<KestrumFormWindow> main;
};

TEST_F(PluginMenuWindow, ExtensionsAddsTheTypeToTheAddMenuAndItsItemMakesAnElement) {
  QAction* extensions = main->findChild<QAction*>("Extensions");
  ASSERT_NE(extensions, nullptr);
  ASSERT_TRUE(extensions->isVisible()) << "plugin.so is beside the program";
  QMenu* add = main->findChild<QMenu*>("AddMenu");
  ASSERT_NE(add, nullptr);
  const qsizetype items = add->actions().size();

  ASSERT_TRUE(ClickMenuItem(*main, *main->Menu("OptionsMenu"), *extensions));
  ASSERT_EQ(add->actions().size(), items + 1);
  QAction* item = add->actions().back();
  EXPECT_EQ(item->text(), QString::fromUtf8("Pl\u00e4ting && Co"));
  EXPECT_TRUE(item->isVisible());

  // A new recipe window, then Edit|Add|the plug-in's type.
  main->findChild<QAction*>("NewRecipe")->trigger();
  LetEventsRun();
  TMDIChild* window = nullptr;
  ASSERT_TRUE(main->Form().GetActiveChild(window));
  QMenu* edit = main->Menu("EditMenu");
  ASSERT_TRUE(ClickMenuItem(*main, *edit, *add->menuAction()));
  ASSERT_TRUE(RunUntil([add] { return add->isVisible(); }));
  ASSERT_TRUE(ClickMenuItem(*main, *add, *item));
  EXPECT_FALSE(edit->isVisible());
  ASSERT_EQ(window->Recipe().LinkCount(), 1);
  const TStdLink* link = window->Recipe().FirstLink();
  EXPECT_EQ(link->Creator, "Plug-in element");
  // The window shows it in a frame of its own.
  int frames = 0;
  for (const TStdLinkForm* frame : main->findChildren<TStdLinkForm*>())
    frames += frame->Link() == link ? 1 : 0;
  EXPECT_EQ(frames, 1);
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace

// The script chooser on GTK 3: GtkFileChooserNative, which is the desktop's
// own chooser through its portal, else GTK's dialog.
#include "ui/gtk/script_chooser.h"

#include <gtk/gtk.h>

#include "base/messages.h"

namespace lns {

namespace {

// Scripts (*.LNS in any case) and text sources (*.txt).
GtkFileFilter* ScriptFilter() {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, Tr("Scripts and text sources (*.LNS, *.txt)"));
  for (const char* pattern : {"*.[Ll][Nn][Ss]", "*.[Tt][Xx][Tt]"}) {
    gtk_file_filter_add_pattern(filter, pattern);
  }
  return filter;
}

GtkFileFilter* AllFilesFilter() {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, Tr("All files"));
  gtk_file_filter_add_pattern(filter, "*");
  return filter;
}

}  // namespace

std::optional<std::string> ChooseScriptFile(GtkWindow* owner, const std::string& title) {
  GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
      title.c_str(), owner, GTK_FILE_CHOOSER_ACTION_OPEN, Tr("_Open"), Tr("_Cancel"));
  GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_add_filter(files, ScriptFilter());  // the first one is in effect
  gtk_file_chooser_add_filter(files, AllFilesFilter());
  gtk_file_chooser_set_local_only(files, TRUE);
  if (gchar* here = g_get_current_dir()) {
    gtk_file_chooser_set_current_folder(files, here);
    g_free(here);
  }
  std::optional<std::string> chosen;
  if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(files)) {
      chosen = path;  // the file system's own bytes, which lns takes as UTF-8
      g_free(path);
    }
  }
  g_object_unref(chooser);
  while (gtk_events_pending()) gtk_main_iteration();
  return chosen;
}

}  // namespace lns

// The script chooser on GTK 3: GTK's file chooser dialog, fitted to the screen.
#include "ui/gtk/script_chooser.h"

#include <algorithm>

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

// The chooser takes at most this share of the screen's work area each way.
constexpr double kScreenShare = 0.8;

// GTK sizes its chooser for the font alone, some 1100 by 820 pixels with the
// usual fonts: more than a small screen holds, and its Open button and its
// filter end up off the screen. Once shown it is made to fit, and centred.
void FitToScreen(GtkWidget* chooser) {
  GdkDisplay* display = gtk_widget_get_display(chooser);
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(chooser));
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  int width = 0, height = 0;
  gtk_window_get_size(GTK_WINDOW(chooser), &width, &height);
  width = std::min(width, int(area.width * kScreenShare));
  height = std::min(height, int(area.height * kScreenShare));
  gtk_window_resize(GTK_WINDOW(chooser), width, height);
  gtk_window_move(GTK_WINDOW(chooser), area.x + (area.width - width) / 2,
                  area.y + (area.height - height) / 2);
}

}  // namespace

std::optional<std::string> ChooseScriptFile(GtkWindow* owner, const std::string& title) {
  GtkWidget* chooser =
      gtk_file_chooser_dialog_new(title.c_str(), owner, GTK_FILE_CHOOSER_ACTION_OPEN, Tr("_Cancel"),
                                  GTK_RESPONSE_CANCEL, Tr("_Open"), GTK_RESPONSE_ACCEPT, nullptr);
  gtk_dialog_set_default_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  g_signal_connect_after(chooser, "map", G_CALLBACK(FitToScreen), nullptr);
  GtkFileChooser* files = GTK_FILE_CHOOSER(chooser);
  gtk_file_chooser_add_filter(files, ScriptFilter());  // the first one is in effect
  gtk_file_chooser_add_filter(files, AllFilesFilter());
  gtk_file_chooser_set_local_only(files, TRUE);
  if (gchar* here = g_get_current_dir()) {
    gtk_file_chooser_set_current_folder(files, here);
    g_free(here);
  }
  std::optional<std::string> chosen;
  if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(files)) {
      chosen = path;  // the file system's own bytes, which lns takes as UTF-8
      g_free(path);
    }
  }
  gtk_widget_destroy(chooser);
  while (gtk_events_pending()) gtk_main_iteration();
  return chosen;
}

}  // namespace lns

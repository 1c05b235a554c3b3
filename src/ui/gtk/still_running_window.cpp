// The still-running window on GTK 3. The run does not return to a GTK main
// loop between dialogs, so the window lives only while the run keeps calling
// Show, which hands GTK its pending events each time.
#include "ui/gtk/still_running_window.h"

#include <gtk/gtk.h>

#include "base/messages.h"

namespace lns {

namespace {

void PumpEvents() {
  while (gtk_events_pending()) gtk_main_iteration();
}

std::string LinesRunText(uint64_t lines_run) {
  return Format(lines_run == 1 ? Tr("{1} line run") : Tr("{1} lines run"), lines_run);
}

}  // namespace

void StillRunningWindow::Create(const std::string& caption) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), caption.c_str());
  gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_container_set_border_width(GTK_CONTAINER(window_), 12);
  // Closing the window is pressing Stop; the window stays until the run ends.
  g_signal_connect_swapped(window_, "delete-event", G_CALLBACK(+[](bool* pressed) {
                             *pressed = true;
                             return TRUE;
                           }),
                           &stop_pressed_);

  GtkWidget* rows = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  const std::string running = Format(Tr("{1} is still running"), caption);
  GtkWidget* title = gtk_label_new(running.c_str());
  gtk_widget_set_halign(title, GTK_ALIGN_START);
  count_ = gtk_label_new("");
  gtk_widget_set_halign(count_, GTK_ALIGN_START);
  GtkWidget* stop = gtk_button_new_with_mnemonic(Tr("_Stop"));
  gtk_style_context_add_class(gtk_widget_get_style_context(stop), "suggested-action");
  gtk_widget_set_halign(stop, GTK_ALIGN_END);
  g_signal_connect_swapped(stop, "clicked", G_CALLBACK(+[](bool* pressed) { *pressed = true; }),
                           &stop_pressed_);
  // Ctrl+Q stops here as it does in the script's boxes.
  GtkAccelGroup* keys = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(window_), keys);
  gtk_widget_add_accelerator(stop, "clicked", keys, GDK_KEY_q, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);
  g_object_unref(keys);
  gtk_box_pack_start(GTK_BOX(rows), title, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(rows), count_, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(rows), stop, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(window_), rows);
  gtk_widget_set_size_request(window_, 300, -1);
  gtk_widget_set_can_default(stop, TRUE);
  gtk_window_set_default(GTK_WINDOW(window_), stop);
  gtk_widget_grab_focus(stop);
  gtk_widget_show_all(window_);
}

bool StillRunningWindow::Show(const std::string& caption, uint64_t lines_run) {
  if (!window_) Create(caption);
  gtk_label_set_text(GTK_LABEL(count_), LinesRunText(lines_run).c_str());
  PumpEvents();
  return stop_pressed_;
}

void StillRunningWindow::Hide() {
  if (!window_) return;
  gtk_widget_destroy(window_);
  window_ = count_ = nullptr;
  PumpEvents();
}

}  // namespace lns

// Reports of what boxes show: title, texts, buttons, the default button,
// whether an icon or markup is shown, and the entry's text.
#include "ui/gtk/shown_report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

namespace lns {

namespace {

using Json = nlohmann::ordered_json;

// Adds what a mapped widget shows, and what its mapped children show.
// A text view's text without the breaks the box put in.
std::string ViewText(GtkTextView* view) {
  GtkTextIter start, end;
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(view);
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string shown;
  const std::string_view all = text;
  const std::string_view mark = kBoxBreak;
  // Each pass copies the stretch up to the next mark. When none is left, min turns npos into the
  // text's size, so the tail is copied and the step past it ends the loop. "ab", mark, "cd" is 7
  // bytes: found is 2, at becomes 5, found is 7, at becomes 10.
  for (size_t at = 0; at <= all.size();) {
    const size_t found = std::min(all.find(mark, at), all.size());
    shown.append(all.substr(at, found - at));
    at = found + mark.size();
  }
  g_free(text);
  return shown;
}

// Walks the widget tree depth first into one shared report, so texts and buttons come out in the
// order GTK visits them. An unmapped widget hides its whole subtree from the report.
void Collect(GtkWidget* w, Json& report) {
  if (!gtk_widget_get_mapped(w)) return;
  // A GTK button is itself a container; returning here keeps its inner label out of "texts".
  if (GTK_IS_BUTTON(w)) {
    const char* label = gtk_button_get_label(GTK_BUTTON(w));
    report["buttons"].push_back(label ? label : "");
    if (gtk_widget_has_default(w)) report["default"] = label ? label : "";
    return;
  }
  if (GTK_IS_LABEL(w)) {
    report["texts"].push_back(gtk_label_get_text(GTK_LABEL(w)));
    if (gtk_label_get_use_markup(GTK_LABEL(w))) report["markup"] = true;
  } else if (GTK_IS_TEXT_VIEW(w)) {
    // Text views are containers too, so this test has to come before the container one.
    report["texts"].push_back(ViewText(GTK_TEXT_VIEW(w)));
  } else if (GTK_IS_IMAGE(w)) {
    report["icon"] = true;
  } else if (GTK_IS_ENTRY(w)) {
    report["entry"] = gtk_entry_get_text(GTK_ENTRY(w));
  } else if (GTK_IS_CONTAINER(w)) {
    gtk_container_forall(
        GTK_CONTAINER(w), [](GtkWidget* child, gpointer r) { Collect(child, *(Json*)r); }, &report);
  }
}

// Runs as the "map-event" handler; returning FALSE lets GTK's other handlers see the event.
gboolean ReportShown(GtkWidget* dialog, GdkEvent*, gpointer path) {
  // These keys appear in every report, in this order; "entry" is added only when Collect meets a
  // mapped entry.
  Json report{{"title", gtk_window_get_title(GTK_WINDOW(dialog))},
              {"texts", Json::array()},
              {"buttons", Json::array()},
              {"default", nullptr},
              {"icon", false},
              {"markup", false}};
  Collect(dialog, report);
  if (std::FILE* out = std::fopen(static_cast<const char*>(path), "ab")) {
    // Bytes that are not valid UTF-8 become U+FFFD; by default dump would throw, here from inside
    // a GTK callback.
    std::fprintf(out, "%s\n", report.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    std::fclose(out);
  }
  return FALSE;
}

}  // namespace

void WatchShown(GtkWidget* dialog) {
  if (const char* path = std::getenv("LNS_GTK_SHOWN")) {
    // The handler gets getenv's own pointer, not a copy, so the variable must stay unchanged until
    // the dialog is mapped.
    g_signal_connect(dialog, "map-event", G_CALLBACK(ReportShown), const_cast<char*>(path));
  }
}

}  // namespace lns

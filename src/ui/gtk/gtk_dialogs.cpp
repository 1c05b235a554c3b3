// The desktop front end on GTK 3, and the factory that the lns binary loads.
#include "ui/gtk/gtk_dialogs.h"

#include <clocale>
#include <cstdlib>
#include <string>
#include <type_traits>

#include <gtk/gtk.h>

#include "ui/gtk/gui_module.h"
#include "ui/gtk/shown_report.h"

namespace lns {

namespace {

// Prompts wrap at this many characters, so that a long one makes a wide
// box of several lines rather than one line across the screen.
constexpr int kWrapChars = 60;

// UTF-8 for a widget. GTK takes C strings, which cannot hold U+0000, so it is
// shown as its control picture; everything else is shown as it is.
std::string WidgetText(const Text& text) {
  Text copy = text;
  for (char32_t& c : copy) {
    if (c == 0) c = 0x2400;
  }
  return ToUtf8(copy);
}

// A message box's label: plain text, wrapped between words or, for a long
// run without blanks such as Japanese, between characters.
void WrapMessageText(GtkWidget* dialog) {
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* c = children; c; c = c->next) {
    if (!GTK_IS_LABEL(c->data)) continue;
    GtkLabel* label = GTK_LABEL(c->data);
    gtk_label_set_line_wrap(label, TRUE);
    gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(label, kWrapChars);
  }
  g_list_free(children);
}

// A message dialog without icon. The text goes through "%s": GTK never reads
// it as a format or as markup.
GtkWidget* NewMessageDialog(GtkWidget* owner, GtkMessageType type, GtkButtonsType buttons,
                            const Text& prompt) {
  GtkWidget* d = gtk_message_dialog_new(GTK_WINDOW(owner), GTK_DIALOG_MODAL, type, buttons, "%s",
                                        WidgetText(prompt).c_str());
  WrapMessageText(d);
  return d;
}

GtkWidget* NewPromptLabel(const Text& prompt) {
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_text(GTK_LABEL(label), WidgetText(prompt).c_str());
  gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_max_width_chars(GTK_LABEL(label), kWrapChars);
  return label;
}

// The button that Enter presses, drawn as the suggested action so that the
// user sees which one it is.
void SetDefault(GtkWidget* dialog, int response) {
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), response);
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
  if (button) gtk_style_context_add_class(gtk_widget_get_style_context(button), "suggested-action");
}

// The error icon beside a message dialog's text, where GTK 3 no longer puts one itself.
void AddErrorIcon(GtkWidget* dialog) {
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  GtkWidget* row = gtk_widget_get_parent(area);
  if (!GTK_IS_BOX(row)) return;
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(icon, GTK_ALIGN_START);
  gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(row), icon, 0);
  gtk_widget_show(icon);
}

}  // namespace

GtkDialogs::GtkDialogs() : owner_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {}

GtkDialogs::~GtkDialogs() {
  gtk_widget_destroy(owner_);
}

int GtkDialogs::Run(GtkWidget* dialog, const Text& caption) {
  gtk_window_set_title(GTK_WINDOW(dialog), WidgetText(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  WatchShown(dialog);
  return gtk_dialog_run(GTK_DIALOG(dialog));
}

void GtkDialogs::Close(GtkWidget* dialog) {
  gtk_widget_destroy(dialog);
  // Let GTK finish unmapping before the run goes on to the next box.
  while (gtk_events_pending()) gtk_main_iteration();
}

int GtkDialogs::ShowMessageBox(const Text& prompt, int buttons, const Text& caption) {
  if (buttons != kButtonsYesNo) {
    GtkWidget* d = NewMessageDialog(owner_, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, prompt);
    SetDefault(d, GTK_RESPONSE_OK);
    Run(d, caption);
    Close(d);
    return kAnswerOk;
  }
  GtkWidget* d = NewMessageDialog(owner_, GTK_MESSAGE_OTHER, GTK_BUTTONS_YES_NO, prompt);
  // Without a default, focus starts on No and Enter would answer No.
  SetDefault(d, GTK_RESPONSE_YES);
  const bool yes = Run(d, caption) == GTK_RESPONSE_YES;
  Close(d);
  return yes ? kAnswerYes : kAnswerNo;
}

Text GtkDialogs::ShowInputBox(const Text& prompt, const Text& caption) {
  GtkWidget* d =
      gtk_dialog_new_with_buttons(nullptr, GTK_WINDOW(owner_), GTK_DIALOG_MODAL, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_OK", GTK_RESPONSE_OK, nullptr);
  SetDefault(d, GTK_RESPONSE_OK);
  GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(d));
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  gtk_box_set_spacing(GTK_BOX(box), 8);
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 40);
  gtk_box_pack_start(GTK_BOX(box), NewPromptLabel(prompt), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), entry, FALSE, FALSE, 0);
  gtk_widget_show_all(box);
  gtk_widget_grab_focus(entry);

  const bool accepted = Run(d, caption) == GTK_RESPONSE_OK;
  Text answer = accepted ? FromUtf8(gtk_entry_get_text(GTK_ENTRY(entry))) : Text();
  Close(d);
  return answer;
}

void GtkDialogs::ShowErrorReport(const Text& caption, const std::string& report) {
  GtkWidget* d = NewMessageDialog(owner_, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, FromUtf8(report));
  AddErrorIcon(d);
  SetDefault(d, GTK_RESPONSE_OK);
  Run(d, caption);
  Close(d);
}

}  // namespace lns

namespace {

std::string DisplayName() {
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::string(name) + "=" + value;
  }
  return "DISPLAY is not set";
}

}  // namespace

extern "C" __attribute__((visibility("default"))) lns::FrontEnd* lns_open_gtk_front_end_v1(
    std::string* error) {
  g_set_prgname("lns");
  if (!gtk_init_check(nullptr, nullptr)) {
    *error = "cannot open a display (" + DisplayName() + ")";
    return nullptr;
  }
  // GTK took the user's locale for its texts and input; numbers keep the full
  // stop whatever the locale says.
  std::setlocale(LC_NUMERIC, "C");
  return new lns::GtkDialogs();
}

// The loader looks the factory up by this type; a mismatch fails to compile here.
static_assert(std::is_same_v<decltype(&lns_open_gtk_front_end_v1), lns::GuiFactory>);

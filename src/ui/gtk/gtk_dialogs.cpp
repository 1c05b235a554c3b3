// The desktop front end on GTK 3, and the factory that the lns binary loads.
#include "ui/gtk/gtk_dialogs.h"

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include <gtk/gtk.h>

#include "base/messages.h"
#include "ui/gtk/gui_module.h"
#include "ui/gtk/script_chooser.h"
#include "ui/gtk/shown_report.h"

namespace lns {

namespace {

// Prompts wrap at this many characters, so that a long one makes a wide
// box of several lines rather than one line across the screen.
constexpr int kWrapChars = 60;

// A run of more than kLongRun characters without a break opportunity (a
// long word, a path) may be broken after every kBreakEvery characters past
// its first kLongRun. Pango takes about as long for each break opportunity
// as for four characters: a break between every two would double the time.
constexpr int kLongRun = 40;
constexpr int kBreakEvery = 4;

// No box is narrower than this, nor narrower than its caption and the
// title bar's buttons, which take about kTitleBarButtons.
constexpr int kMinBoxWidth = 300;
constexpr guint kStopLookMilliseconds = 50;  // how often an open box looks for a stop
constexpr int kTitleBarButtons = 120;

// A box takes at most this much of the screen's height; a prompt that
// would make it taller scrolls. kBoxRows is the room for the rest of the
// box: the buttons, the borders and the title bar.
constexpr double kMaxScreenShare = 0.8;
constexpr int kBoxRows = 120;
// Prompts of at most this many characters, each line break counted as a
// line's worth, take a few lines and never scroll.
constexpr size_t kScrollChars = 8 * kWrapChars;

// UTF-8 for a widget. GTK takes C strings, which cannot hold U+0000, so it is
// shown as its control picture; everything else is shown as it is.
std::string WidgetText(const Text& text) {
  Text copy = text;
  for (char32_t& c : copy) {
    if (c == 0) c = 0x2400;
  }
  return ToUtf8(copy);
}

// The prompt's length for kScrollChars.
size_t ScrollChars(const Text& prompt) {
  size_t chars = prompt.size();
  for (char32_t c : prompt) {
    if (c == U'\n' || c == U'\r' || c == 0x2028 || c == 0x2029) chars += kWrapChars;
  }
  return chars;
}

// The text with zero-width spaces (the box's break opportunities, which the
// shown report leaves out) in every long run that has none. Pango breaks such
// a run between characters by itself too, but rescans the rest of the run for
// every line it makes: minutes for the longest prompts.
std::string WithBreaksInLongRuns(const std::string& utf8) {
  const int chars = int(g_utf8_strlen(utf8.c_str(), -1));
  std::vector<PangoLogAttr> attrs(size_t(chars) + 1);
  pango_get_log_attrs(utf8.c_str(), int(utf8.size()), -1, pango_language_get_default(),
                      attrs.data(), chars + 1);
  std::string broken;
  broken.reserve(utf8.size());
  int run_start = 0;
  const char* p = utf8.c_str();
  for (int i = 0; i < chars; ++i) {
    if (attrs[size_t(i)].is_line_break) {
      run_start = i;
    } else if (attrs[size_t(i)].is_cursor_position && i - run_start >= kLongRun &&
               (i - run_start) % kBreakEvery == 0) {
      broken += kBoxBreak;
    }
    const char* next = g_utf8_next_char(p);
    broken.append(p, next);
    p = next;
  }
  return broken;
}

// Pixels the text takes on one line in the widget's font, as far as its
// first 2 * kWrapChars characters: more than that take the box's widest in
// all but texts of narrow letters, and measuring a long prompt whole would
// take as long as laying it out.
int TextWidth(GtkWidget* widget, const std::string& utf8) {
  const char* end = utf8.c_str();
  for (int i = 0; i < 2 * kWrapChars && *end; ++i) end = g_utf8_next_char(end);
  PangoLayout* layout = gtk_widget_create_pango_layout(widget, nullptr);
  pango_layout_set_text(layout, utf8.c_str(), int(end - utf8.c_str()));
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  return width;
}

// Pixels that kWrapChars average characters take in the widget's font.
int WrapWidth(GtkWidget* widget) {
  PangoContext* context = gtk_widget_get_pango_context(widget);
  PangoFontMetrics* metrics = pango_context_get_metrics(
      context, pango_context_get_font_description(context), pango_context_get_language(context));
  const int width =
      PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics)) * kWrapChars;
  pango_font_metrics_unref(metrics);
  return width;
}

// A text view drawn like a label: no background or frame of its own.
void DrawOnBoxBackground(GtkWidget* view) {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(
      css, "textview, textview text { background-color: @theme_bg_color; }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(view), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

// The work area of the monitor that the box will appear on.
GdkRectangle WorkArea(GtkWidget* widget) {
  GdkDisplay* display = gtk_widget_get_display(widget);
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  GdkRectangle area{0, 0, 1024, 768};
  if (monitor) gdk_monitor_get_workarea(monitor, &area);
  return area;
}

// A box's prompt: plain text (never read as markup), not editable, drawn on the box's own
// background like a label, wrapped between words or, for a long run without
// blanks such as Japanese, between characters. As wide as its longest line up
// to kWrapChars characters; a prompt too tall for the screen scrolls.
GtkWidget* NewPromptView(const Text& prompt) {
  GtkWidget* view = gtk_text_view_new();
  gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), FALSE);
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
  gtk_widget_set_can_focus(view, FALSE);
  DrawOnBoxBackground(view);
  const std::string text = WidgetText(prompt);
  // One more pixel than the text takes, so that a line that just fits is not wrapped.
  gtk_widget_set_size_request(view, std::min(TextWidth(view, text) + 1, WrapWidth(view)), -1);
  gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)),
                           WithBreaksInLongRuns(text).c_str(), -1);

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  // A scroll bar makes the box at least as tall as the bar can be, too tall
  // for a line or two: a prompt this short needs none on any screen.
  const bool may_scroll = ScrollChars(prompt) > kScrollChars;
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                 may_scroll ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER);
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scrolled), TRUE);
  // A bar that is always drawn, so that the user sees there is more to read.
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled), FALSE);
  // Focus stays where it was, on the buttons or the entry; the wheel scrolls.
  gtk_widget_set_can_focus(scrolled, FALSE);
  gtk_scrolled_window_set_max_content_height(
      GTK_SCROLLED_WINDOW(scrolled),
      std::max(int(WorkArea(view).height * kMaxScreenShare) - kBoxRows, kBoxRows));
  gtk_container_add(GTK_CONTAINER(scrolled), view);
  gtk_widget_show_all(scrolled);
  return scrolled;
}

// A message dialog without icon whose prompt is a prompt view in place of
// GTK's own label.
GtkWidget* NewMessageDialog(GtkWidget* owner, GtkMessageType type, GtkButtonsType buttons,
                            const Text& prompt) {
  GtkWidget* d =
      gtk_message_dialog_new(GTK_WINDOW(owner), GTK_DIALOG_MODAL, type, buttons, nullptr);
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(d));
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* c = children; c; c = c->next) gtk_widget_hide(GTK_WIDGET(c->data));
  g_list_free(children);
  gtk_box_pack_start(GTK_BOX(area), NewPromptView(prompt), TRUE, TRUE, 0);
  return d;
}

// Every box at least kMinBoxWidth wide and wide enough for its caption,
// though never wider than the screen.
void SetMinimumWidth(GtkWidget* dialog, const std::string& caption) {
  const int wanted = std::max(kMinBoxWidth, TextWidth(dialog, caption) + kTitleBarButtons);
  gtk_widget_set_size_request(dialog, std::min(wanted, WorkArea(dialog).width), -1);
}

// The button that Enter presses, drawn as the suggested action so that the
// user sees which one it is.
void SetDefault(GtkWidget* dialog, int response) {
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), response);
  GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
  if (button) gtk_style_context_add_class(gtk_widget_get_style_context(button), "suggested-action");
}

// The response of a box's Stop script button; GTK's own responses are negative.
constexpr int kStopResponse = 1;

// A script's box offers to end the script there: a button on the far side
// from the answers, which Ctrl+Q (the desktop's key for quitting) presses
// too. It stays out of the Tab order, so that Tab and Enter reach the box's
// own buttons as they always have.
void AddStopButton(GtkWidget* dialog) {
  GtkWidget* stop = gtk_dialog_add_button(GTK_DIALOG(dialog), Tr("Stop script"), kStopResponse);
  if (GtkWidget* area = gtk_widget_get_parent(stop); GTK_IS_BUTTON_BOX(area)) {
    gtk_button_box_set_child_secondary(GTK_BUTTON_BOX(area), stop, TRUE);
  }
  gtk_widget_set_can_focus(stop, FALSE);
  gtk_widget_set_tooltip_text(stop, Tr("End the script here (Ctrl+Q)"));
  GtkAccelGroup* keys = gtk_accel_group_new();
  gtk_window_add_accel_group(GTK_WINDOW(dialog), keys);
  gtk_widget_add_accelerator(stop, "clicked", keys, GDK_KEY_q, GDK_CONTROL_MASK, GTK_ACCEL_VISIBLE);
  g_object_unref(keys);
}

// A button's mnemonic (Alt+N for No) answers at once. GTK would first show
// the button pressed for a quarter of a second, as it does for Enter on an
// entry that activates the default.
void AnswerMnemonicsAtOnce(GtkWidget* dialog) {
  for (int response : {GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL, GTK_RESPONSE_YES, GTK_RESPONSE_NO}) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
    if (!button) continue;
    g_signal_connect(button, "mnemonic-activate",
                     G_CALLBACK(+[](GtkWidget* pressed, gboolean cycling) -> gboolean {
                       if (cycling) return FALSE;  // two buttons share the letter: GTK moves focus
                       gtk_button_clicked(GTK_BUTTON(pressed));
                       return TRUE;
                     }),
                     nullptr);
  }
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

GtkDialogs::GtkDialogs(std::atomic<int>& stop)
    : stop_(stop), owner_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {}

GtkDialogs::~GtkDialogs() {
  gtk_widget_destroy(owner_);
}

int GtkDialogs::Run(GtkWidget* dialog, const Text& caption) {
  const std::string title = WidgetText(caption);
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  SetMinimumWidth(dialog, title);
  // Centred again when it grows: a prompt of many lines is laid out a part
  // at a time, after the box is shown.
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ALWAYS);
  AnswerMnemonicsAtOnce(dialog);
  WatchShown(dialog);
  // A signal sets the stop from its handler, which can do nothing more: the
  // box looks at it while it waits and closes when it is set.
  struct Watch {
    GtkWidget* dialog;
    const std::atomic<int>& stop;
  } watch{dialog, stop_};
  const guint looks = g_timeout_add(
      kStopLookMilliseconds,
      +[](gpointer data) -> gboolean {
        const Watch& w = *static_cast<const Watch*>(data);
        if (w.stop.load(std::memory_order_relaxed) == 0) return G_SOURCE_CONTINUE;
        gtk_dialog_response(GTK_DIALOG(w.dialog), GTK_RESPONSE_DELETE_EVENT);
        return G_SOURCE_REMOVE;
      },
      &watch);
  const int response = gtk_dialog_run(GTK_DIALOG(dialog));
  if (GSource* source = g_main_context_find_source_by_id(nullptr, looks)) g_source_destroy(source);
  // The user ended the script as Ctrl+C would: the run stops at this box's line.
  if (response == kStopResponse) stop_.store(SIGINT, std::memory_order_relaxed);
  return response;
}

void GtkDialogs::Close(GtkWidget* dialog) {
  gtk_widget_destroy(dialog);
  // Let GTK finish unmapping before the run goes on to the next box.
  while (gtk_events_pending()) gtk_main_iteration();
}

int GtkDialogs::ShowMessageBox(const Text& prompt, int buttons, const Text& caption) {
  if (buttons != kButtonsYesNo) {
    GtkWidget* d = NewMessageDialog(owner_, GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, prompt);
    AddStopButton(d);
    SetDefault(d, GTK_RESPONSE_OK);
    Run(d, caption);
    Close(d);
    return kAnswerOk;
  }
  GtkWidget* d = NewMessageDialog(owner_, GTK_MESSAGE_OTHER, GTK_BUTTONS_YES_NO, prompt);
  AddStopButton(d);
  // Without a default, focus starts on No and Enter would answer No.
  SetDefault(d, GTK_RESPONSE_YES);
  const bool yes = Run(d, caption) == GTK_RESPONSE_YES;
  Close(d);
  return yes ? kAnswerYes : kAnswerNo;
}

Text GtkDialogs::ShowInputBox(const Text& prompt, const Text& caption) {
  GtkWidget* d =
      gtk_dialog_new_with_buttons(nullptr, GTK_WINDOW(owner_), GTK_DIALOG_MODAL, Tr("_Cancel"),
                                  GTK_RESPONSE_CANCEL, Tr("_OK"), GTK_RESPONSE_OK, nullptr);
  AddStopButton(d);
  SetDefault(d, GTK_RESPONSE_OK);
  GtkWidget* box = gtk_dialog_get_content_area(GTK_DIALOG(d));
  gtk_container_set_border_width(GTK_CONTAINER(box), 12);
  gtk_box_set_spacing(GTK_BOX(box), 8);
  GtkWidget* entry = gtk_entry_new();
  // Enter in the entry accepts at once. (Through the default button, as
  // gtk_entry_set_activates_default has it, GTK would first show the button
  // pressed for a quarter of a second.)
  g_signal_connect_swapped(
      entry, "activate",
      G_CALLBACK(+[](GtkDialog* dialog) { gtk_dialog_response(dialog, GTK_RESPONSE_OK); }), d);
  gtk_entry_set_width_chars(GTK_ENTRY(entry), 40);
  gtk_box_pack_start(GTK_BOX(box), NewPromptView(prompt), TRUE, TRUE, 0);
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

bool GtkDialogs::ShowStillRunning(const Text& caption, uint64_t lines_run) {
  return still_running_.Show(WidgetText(caption), lines_run);
}

void GtkDialogs::HideStillRunning() {
  still_running_.Hide();
}

std::optional<std::string> GtkDialogs::ChooseScript(const Text& title) {
  return ChooseScriptFile(GTK_WINDOW(owner_), WidgetText(title));
}

}  // namespace lns

namespace {

std::string DisplayName() {
  for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return std::string(name) + "=" + value;
  }
  return lns::Tr("DISPLAY is not set");
}

}  // namespace

extern "C" __attribute__((visibility("default"))) lns::FrontEnd* lns_open_gtk_front_end_v4(
    std::string* error, std::atomic<int>* stop) {
  g_set_prgname("lns");
  if (!gtk_init_check(nullptr, nullptr)) {
    *error = lns::Format(lns::Tr("cannot open a display ({1})"), DisplayName());
    return nullptr;
  }
  // GTK took the user's locale for its texts and input; numbers keep the full
  // stop whatever the locale says.
  std::setlocale(LC_NUMERIC, "C");
  return new lns::GtkDialogs(*stop);
}

// The loader looks the factory up by this type; a mismatch fails to compile here.
static_assert(std::is_same_v<decltype(&lns_open_gtk_front_end_v4), lns::GuiFactory>);

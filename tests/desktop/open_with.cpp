// open_with FILE...: for each file name, the content type that the desktop
// gives it by its name and the command line of the application that opens
// it, as a file manager sees them (XDG_DATA_DIRS says where to look).
#include <cstdio>

#include <gio/gio.h>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    gboolean uncertain = FALSE;
    char* type = g_content_type_guess(argv[i], nullptr, 0, &uncertain);
    GAppInfo* app = g_app_info_get_default_for_type(type, FALSE);
    std::printf("%s %s %s\n", argv[i], type, app ? g_app_info_get_commandline(app) : "(none)");
    if (app) g_object_unref(app);
    g_free(type);
  }
  return 0;
}

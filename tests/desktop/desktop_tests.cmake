# Tests that drive lns on a desktop of their own (Xvfb) and check which
# libraries runs load (label desktop: ctest -L desktop). They skip (status 77)
# when Xvfb or xdotool is missing.
set(LNS_DESKTOP_SHOTS ${CMAKE_CURRENT_BINARY_DIR}/desktop-shots)
set(LNS_HAS_GTK_MODULE $<IF:$<TARGET_EXISTS:lns_gtk>,1,0>)
# A window manager's close button, for the desktops of the tests, which have none.
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(X11_FOUND)
  add_executable(close_window desktop/close_window.cpp)
  target_link_libraries(close_window PRIVATE PkgConfig::X11)
  set(LNS_CLOSE_WINDOW $<TARGET_FILE:close_window>)
else()
  set(LNS_CLOSE_WINDOW none)
endif()
foreach(name dialogs libraries)
  add_test(NAME desktop.${name}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/desktop/${name}_test.sh
      $<TARGET_FILE:lns> $<TARGET_FILE:pack_lines> ${LNS_HAS_GTK_MODULE} ${LNS_DESKTOP_SHOTS}
      ${LNS_CLOSE_WINDOW})
  set_tests_properties(desktop.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS desktop
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/desktop/lsan.supp:print_suppressions=0")
endforeach()
# The longest test of all, mostly waiting for windows: started first, so that
# ctest -j does not end with it running alone.
set_tests_properties(desktop.dialogs PROPERTIES COST 1000)

pkg_check_modules(GIO IMPORTED_TARGET gio-2.0)
if(GIO_FOUND)
  add_executable(open_with desktop/open_with.cpp)
  target_link_libraries(open_with PRIVATE PkgConfig::GIO)
  add_test(NAME desktop.integration
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/desktop/integration_test.sh
      ${CMAKE_BINARY_DIR} $<TARGET_FILE:open_with>)
  set_tests_properties(desktop.integration PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS desktop
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/desktop/lsan.supp:print_suppressions=0")
endif()

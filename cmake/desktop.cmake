# The Linux desktop: the GTK front end as a module that lns loads only when a
# run chooses it, and the files that make scripts open with lns.

# lns finds the module from its own place (bin/../lib/lns), so that an
# install can be moved: the directory is the same under every prefix.
target_sources(lns_cli PRIVATE src/cli/desktop_front_end_module.cpp)
target_link_libraries(lns_cli PRIVATE ${CMAKE_DL_LIBS})

find_package(PkgConfig)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(GTK3 IMPORTED_TARGET gtk+-3.0)
endif()
if(GTK3_FOUND)
  # Self-contained: its own copy of the UTF-8 conversion, nothing exported but the factory.
  add_library(lns_gtk MODULE
    src/ui/gtk/gtk_dialogs.cpp
    src/ui/gtk/shown_report.cpp
    src/ui/gtk/still_running_window.cpp
    src/ui/gtk/script_chooser.cpp
    src/base/text.cpp
    src/base/messages.cpp
    src/base/messages_gettext.cpp
    src/base/mo_catalogue.cpp
  )
  set_target_properties(lns_gtk PROPERTIES
    OUTPUT_NAME lns-gtk PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(lns_gtk PRIVATE src)
  target_link_libraries(lns_gtk PRIVATE PkgConfig::GTK3 nlohmann_json::nlohmann_json)
  add_dependencies(lns lns_gtk)
  install(TARGETS lns_gtk LIBRARY DESTINATION lib/lns COMPONENT gtk)
else()
  message(STATUS "GTK 3 not found: lns is built without the desktop front end")
endif()

install(FILES desktop/lns.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/lns.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# Files that travel with the program: the help guides, the desktop entry and the theme icons.
#
# The program looks for its help guides beside its executable first, so the build copies them
# next to build/dayscape; an installed program finds them in ../share/dayscape from its own folder,
# whatever the prefix, and last in DAYSCAPE_DATA_DIR.

set(dayscape_help_names Orbe_GB.HLP Orbe_FR.HLP Orbe_SP.HLP)
set(dayscape_help_sources)
set(dayscape_help_copies)
foreach(name IN LISTS dayscape_help_names)
  set(source ${CMAKE_SOURCE_DIR}/assets/help/${name})
  set(copy ${CMAKE_BINARY_DIR}/${name})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${copy}
    DEPENDS ${source}
    COMMENT "Copying ${name} beside the program")
  list(APPEND dayscape_help_sources ${source})
  list(APPEND dayscape_help_copies ${copy})
endforeach()
add_custom_target(dayscape_help ALL DEPENDS ${dayscape_help_copies})
add_dependencies(dayscape dayscape_help)

target_compile_definitions(dayscape PRIVATE DAYSCAPE_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/dayscape/")

# The pictures are compiled into dayscape_qt, but a static library's resource object is only
# linked when some code names it; compiling them into the program as well makes sure they are
# always there (a Q_INIT_RESOURCE(assets) in the Qt layer then resolves to this copy).
target_sources(dayscape PRIVATE ${CMAKE_SOURCE_DIR}/assets/assets.qrc)

# The theme icons are rendered from the one scalable drawing at build time.
add_executable(dayscape_render_icon ${CMAKE_SOURCE_DIR}/tools/render_icon.cpp)
target_link_libraries(dayscape_render_icon PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(dayscape_render_icon PROPERTIES AUTOMOC OFF AUTORCC OFF)

set(dayscape_icon_svg ${CMAKE_SOURCE_DIR}/assets/icon_app.svg)
set(dayscape_icon_root ${CMAKE_BINARY_DIR}/icons/hicolor)
set(dayscape_icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  set(png ${dayscape_icon_root}/${size}x${size}/apps/dayscape.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:dayscape_render_icon> ${dayscape_icon_svg} ${png} ${size}
    DEPENDS dayscape_render_icon ${dayscape_icon_svg}
    COMMENT "Rendering the ${size}x${size} program icon"
    VERBATIM)
  list(APPEND dayscape_icon_pngs ${png})
endforeach()
add_custom_target(dayscape_icons ALL DEPENDS ${dayscape_icon_pngs})

install(TARGETS dayscape RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${dayscape_help_sources} DESTINATION ${CMAKE_INSTALL_DATADIR}/dayscape)
install(FILES ${CMAKE_SOURCE_DIR}/assets/dayscape.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dayscape_icon_svg}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME dayscape.svg)
install(DIRECTORY ${dayscape_icon_root} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_entry COMMAND ${DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/assets/dayscape.desktop)
endif()

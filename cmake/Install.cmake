# SPDX-License-Identifier: GPL-3.0-or-later
# Files that travel with the program: the help guides, the desktop entry, the AppStream metainfo and
# the theme icons, all named by the one application id, the manual page and the reminder's autostart
# entry.
#
# The program looks for its help guides beside its executable first, so the build copies them
# next to build/dayscape; an installed program finds them in ../share/dayscape from its own folder,
# whatever the prefix, and last in DAYSCAPE_DATA_DIR.

set(dayscape_app_id io.github.dayscape.Dayscape)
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

# The pictures are compiled into dayscape_platform_pictures, but a static library's resource object is only
# linked when some code names it; compiling them into the program as well makes sure they are
# always there (a Q_INIT_RESOURCE(assets) in a Qt wing then resolves to this copy).
target_sources(dayscape PRIVATE ${CMAKE_SOURCE_DIR}/assets/assets.qrc)

# The theme icons are rendered from the one scalable drawing at build time.
add_executable(dayscape_render_icon ${CMAKE_SOURCE_DIR}/tools/render_icon.cpp)
target_link_libraries(dayscape_render_icon PRIVATE Qt6::Gui Qt6::Svg)
set_target_properties(dayscape_render_icon PROPERTIES AUTOMOC OFF AUTORCC OFF)

set(dayscape_icon_svg ${CMAKE_SOURCE_DIR}/assets/icon_app.svg)
set(dayscape_icon_root ${CMAKE_BINARY_DIR}/icons/hicolor)
# Renders one SVG into a PNG of the given size at build time and adds the PNG to the list named.
function(dayscape_render_svg svg png size what list)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:dayscape_render_icon> ${svg} ${png} ${size}
    DEPENDS dayscape_render_icon ${svg}
    COMMENT "Rendering ${what}"
    VERBATIM)
  set(${list} ${${list}} ${png} PARENT_SCOPE)
endfunction()

set(dayscape_icon_pngs)
foreach(size 16 22 24 32 48 64 128 256)
  dayscape_render_svg(${dayscape_icon_svg} ${dayscape_icon_root}/${size}x${size}/apps/${dayscape_app_id}.png
                      ${size} "the ${size}x${size} program icon" dayscape_icon_pngs)
endforeach()
add_custom_target(dayscape_icons ALL DEPENDS ${dayscape_icon_pngs})

# The landscapes shown when the picture folder has none of the user's own, drawn at the picture
# panel's size (457 x 141) so that the start decodes them without scaling. The program finds them in
# pictures/ beside itself in the build tree, in ../share/dayscape/pictures once installed.
file(GLOB dayscape_picture_svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pictures/*.svg)
set(dayscape_picture_pngs)
foreach(svg IN LISTS dayscape_picture_svgs)
  get_filename_component(name ${svg} NAME_WE)
  dayscape_render_svg(${svg} ${CMAKE_BINARY_DIR}/pictures/${name}.png 457x141 "the ${name} landscape"
                      dayscape_picture_pngs)
endforeach()
add_custom_target(dayscape_pictures ALL DEPENDS ${dayscape_picture_pngs})
add_dependencies(dayscape dayscape_pictures)

install(TARGETS dayscape RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${dayscape_help_sources} DESTINATION ${CMAKE_INSTALL_DATADIR}/dayscape)
install(FILES ${CMAKE_SOURCE_DIR}/assets/${dayscape_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/assets/${dayscape_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${dayscape_icon_svg}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${dayscape_app_id}.svg)
install(DIRECTORY ${dayscape_icon_root} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${dayscape_picture_pngs} DESTINATION ${CMAKE_INSTALL_DATADIR}/dayscape/pictures)
install(FILES ${CMAKE_SOURCE_DIR}/docs/dayscape.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Not started by default: the README says how to turn the reminder on.
install(FILES ${CMAKE_SOURCE_DIR}/assets/dayscape-remind.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/dayscape)

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(BUILD_TESTING AND DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_entry COMMAND ${DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/assets/${dayscape_app_id}.desktop
                                      ${CMAKE_SOURCE_DIR}/assets/dayscape-remind.desktop)
endif()
# What a distribution checks before it ships the package.
if(BUILD_TESTING)
  add_test(NAME Packaging.MetainfoManPageAndApplicationId
           COMMAND ${CMAKE_SOURCE_DIR}/tests/packaging/check-package.sh ${CMAKE_SOURCE_DIR} $<TARGET_FILE:dayscape>)
  set_tests_properties(Packaging.MetainfoManPageAndApplicationId PROPERTIES
                       ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8" TIMEOUT 120)
endif()

# The installed game: programs in bin/, the generated data in share/kegton/
# (copied into each player's own folder by the game), the desktop entry,
# icon, AppStream metadata and manual pages; and the Debian package that
# `cpack -G DEB` makes of all of it.

# The icon is drawn by the data generator, in the hicolor theme's layout,
# and as the source of the running window's icon, which the game links.
find_package(ZLIB REQUIRED)
target_link_libraries(gendata PRIVATE ZLIB::ZLIB)
set(KEGTON_ICONS ${CMAKE_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${KEGTON_ICONS}/256x256/apps/kegton.png ${KEGTON_ICONS}/window_icon.cpp
  COMMAND gendata icon ${KEGTON_ICONS}
  DEPENDS gendata
  COMMENT "Drawing the desktop icon")
target_sources(kegton PRIVATE ${KEGTON_ICONS}/window_icon.cpp)

# Manual pages carry the project's version and are installed compressed, as
# Debian keeps them.
set(KEGTON_MAN_PAGES kegton.6 kegton-replay.1 kegton-render-music.1 kegton-solve.1)
set(compressed_pages "")
foreach(page ${KEGTON_MAN_PAGES})
  configure_file(${CMAKE_SOURCE_DIR}/data/man/${page} ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/man/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND compressed_pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
  string(REGEX REPLACE ".*\\." "" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(install_extras ALL DEPENDS ${KEGTON_ICONS}/256x256/apps/kegton.png ${compressed_pages})
# Drawn once, before the game needs its window icon.
add_dependencies(kegton install_extras)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS kegton kegton-replay kegton-render-music kegton-solve DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KDATA_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/kegton)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/kegton.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/kegton.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KEGTON_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kegton)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kegton developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hex-grid puzzle game of rolling barrels")
set(CPACK_PACKAGE_DESCRIPTION "Barrels roll from start points along path tiles to end points before their
countdowns run out; your one move is to swap the paths of two cells.
Several level lists with high-score tables, and a level editor with
play-test.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The library dependencies are read from the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

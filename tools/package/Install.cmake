# What `cmake --install` puts under the prefix, and the Debian package cpack
# builds from it:
#   bin/dazzle-duo                                the program
#   share/dazzle-duo/Resources/                   its pictures, sounds, fonts and property lists
#                                                 (the program finds them from its own place)
#   share/applications/dazzle-duo.desktop         the desktop entry
#   share/icons/hicolor/256x256/apps/dazzle-duo.png  its icon, made from the generated pictures
include(GNUInstallDirs)

install(TARGETS dazzle-duo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The folder's contents are copied; where the build's Resources is a link to an
# already generated folder, from that folder (a link would not travel).
if(DAZZLE_RESOURCES_DIR)
  get_filename_component(_dz_res_install "${DAZZLE_RESOURCES_DIR}" REALPATH)
else()
  set(_dz_res_install ${DAZZLE_RESOURCES_OUT})
endif()
install(DIRECTORY ${_dz_res_install}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/dazzle-duo/Resources)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/dazzle-duo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon is made from the pictures the build generates, or, when it
# generates none (DAZZLE_GENERATE_RESOURCES=OFF), from the folder it is given
# (DAZZLE_RESOURCES_DIR, else build/Resources as provided): a folder without
# them leaves the icon out, with one line, and the build goes on.
set(_dz_icon ${CMAKE_BINARY_DIR}/dazzle-duo.png)
if(DZ_ASSETGEN_PYTHON)
  set(_dz_icon_pictures ${_dz_res_install}/main_screen_bg.png ${_dz_res_install}/title.png)
  set(_dz_icon_depends "")
  if(DAZZLE_GENERATE_RESOURCES)
    set(_dz_icon_args ${DAZZLE_RESOURCES_OUT})
  else()
    set(_dz_icon_args --if-present ${_dz_res_install})
    foreach(_p ${_dz_icon_pictures})
      if(EXISTS ${_p})
        list(APPEND _dz_icon_depends ${_p})
      endif()
    endforeach()
  endif()
  add_custom_command(OUTPUT ${_dz_icon}
    COMMAND ${DZ_ASSETGEN_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_icon.py ${_dz_icon_args} ${_dz_icon}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_icon.py ${_dz_icon_depends}
    COMMENT "Making the desktop icon")
  add_custom_target(desktop_icon ALL DEPENDS ${_dz_icon})
  if(TARGET resources)
    add_dependencies(desktop_icon resources)
  endif()
  install(FILES ${_dz_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps OPTIONAL)
endif()

# cpack -G DEB: the libraries the program links come from dpkg-shlibdeps; the
# drivers SDL opens at run time (EGL/GL ES through Mesa) are named here.
set(CPACK_PACKAGE_NAME dazzle-duo)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Dazzle Duo")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Make-over game for children: a mother and her baby in a salon, spa, make-up table and wardrobe")
set(CPACK_PACKAGE_CONTACT "Dazzle Duo maintainers <maintainers@users.noreply.c-seed-fc3bac14.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libegl-mesa0, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
include(CPack)

if(DAZZLE_TESTS)
  add_test(NAME install_tree_runs
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${CMAKE_BINARY_DIR} /usr/bin/python3)
  set_tests_properties(install_tree_runs PROPERTIES TIMEOUT 300)
endif()

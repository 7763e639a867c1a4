# Checks of what a desktop user installs. The validators come from scripts/setup (desktop-file-utils,
# appstream); without them these tests are not defined, as the window test is not without Xvfb.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
find_program(DPKG_DEB dpkg-deb)
if(TARGET tacogol_docs AND DESKTOP_FILE_VALIDATE AND APPSTREAMCLI)
  add_test(NAME desktop_entry_valid
    COMMAND ${DESKTOP_FILE_VALIDATE} ${CMAKE_SOURCE_DIR}/desktop/tacogol.desktop)
  add_test(NAME metainfo_valid
    COMMAND ${APPSTREAMCLI} validate --no-net ${CMAKE_BINARY_DIR}/desktop/example.tacogol.TacoGol.metainfo.xml)
  if(DPKG_DEB)
    if(TARGET tacogol-server)
      set(with_server 1)
    else()
      set(with_server 0)
    endif()
    if(TG_SANITIZE)
      set(sanitized 1)
    else()
      set(sanitized 0)
    endif()
    add_test(NAME package_install
      COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_package ${CMAKE_BINARY_DIR} ${PROJECT_VERSION} ${with_server}
              ${sanitized})
    # Runs cpack (which installs the whole build) and lintian: no other test may rebuild meanwhile. The
    # first run of a day also makes the fresh Debian root (debootstrap), which takes a minute or two.
    set_tests_properties(package_install PROPERTIES TIMEOUT 600
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0;CPACK=${CMAKE_CPACK_COMMAND}")
  endif()
endif()

# The fresh root's archives are read from the machine's apt sources.
add_test(NAME apt_sources_read COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_apt_sources)

if(XVFB AND TARGET tacogol)
  add_test(NAME window_state_kept
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check_window_state $<TARGET_FILE:tacogol>)
  set_tests_properties(window_state_kept PROPERTIES TIMEOUT 300 RESOURCE_LOCK xvfb ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# What `cmake --install` puts under the prefix: the server module libtabvine.so, the shared
# runtime that hosts link and the module loads, the host program, the headers a host needs
# (ITabvine and ITabvineEvents with their identifiers, the platform types and calls they use),
# a CMake package (find_package(Tabvine) gives the imported target Tabvine::Tabvine and the
# module's path in Tabvine_MODULE) and a pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The headers that the given ones include, followed through the tree, the given ones among them.
function(tabvine_header_closure result)
  set(found)
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending header)
    if(header IN_LIST found OR NOT EXISTS ${CMAKE_SOURCE_DIR}/src/${header})
      continue()
    endif()
    list(APPEND found ${header})
    file(STRINGS ${CMAKE_SOURCE_DIR}/src/${header} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      list(APPEND pending ${included})
    endforeach()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# What a host includes: the control's interfaces and identifiers, activation and class
# information, creation through the registry, persistence, connection points and windows.
file(GLOB public_roots RELATIVE ${CMAKE_SOURCE_DIR}/src CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/control/itabvine.h ${CMAKE_SOURCE_DIR}/src/control/tabvine_ids.h
     ${CMAKE_SOURCE_DIR}/src/*/ole_activation.h ${CMAKE_SOURCE_DIR}/src/*/*/ole_activation.h
     ${CMAKE_SOURCE_DIR}/src/*/class_info.h ${CMAKE_SOURCE_DIR}/src/*/*/class_info.h
     ${CMAKE_SOURCE_DIR}/src/platform/com/class_table.h ${CMAKE_SOURCE_DIR}/src/platform/registry/registered_servers.h
     ${CMAKE_SOURCE_DIR}/src/platform/com/persist.h ${CMAKE_SOURCE_DIR}/src/platform/com/connection_point.h
     ${CMAKE_SOURCE_DIR}/src/platform/com/com_ptr.h ${CMAKE_SOURCE_DIR}/src/platform/ole/type_info.h
     ${CMAKE_SOURCE_DIR}/src/platform/win/window.h)
tabvine_header_closure(public_headers ${public_roots})
foreach(header IN LISTS public_headers)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/src/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tabvine/${folder})
endforeach()

set_target_properties(tabvine_runtime PROPERTIES EXPORT_NAME Tabvine)
target_include_directories(tabvine_runtime INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/tabvine>)
target_compile_features(tabvine_runtime INTERFACE cxx_std_20)
install(TARGETS tabvine_runtime EXPORT TabvineTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS tabvine LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
set_target_properties(tabvine-host PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS tabvine-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(config_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Tabvine)
install(EXPORT TabvineTargets NAMESPACE Tabvine:: DESTINATION ${config_folder})
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/TabvineConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/TabvineConfig.cmake INSTALL_DESTINATION ${config_folder}
                              PATH_VARS CMAKE_INSTALL_LIBDIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TabvineConfigVersion.cmake VERSION 15.0.0
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TabvineConfig.cmake ${CMAKE_BINARY_DIR}/TabvineConfigVersion.cmake
        DESTINATION ${config_folder})
# The prefix as seen from the pkg-config folder, so that the installed tree can move.
file(RELATIVE_PATH pc_prefix ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_prefix "${pc_prefix}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/tabvine.pc.in ${CMAKE_BINARY_DIR}/tabvine.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tabvine.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

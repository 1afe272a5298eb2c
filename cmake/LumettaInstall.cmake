# The libraries, their headers and the CMake and pkg-config packages.
include(CMakePackageConfigHelpers)

set(LUMETTA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Lumetta)
set(lumetta_layers markup)
if(LUMETTA_WITH_QT)
  list(APPEND lumetta_layers platform control)
endif()

# Only the public interface is installed: the control's header and the engine
# and Qt layer types it names, with what those include. Everything else is
# the libraries' own business, and a shared build exports none of it.
set(lumetta_public_headers_markup Canvas.h Font.h Images.h Types.h)
set(lumetta_public_headers_platform ControlTypes.h ImageList.h QtImageSource.h StringList.h SystemColors.h)
set(lumetta_public_headers_control Lumetta.h PopupListBox.h)

foreach(layer IN LISTS lumetta_layers)
  set(target lumetta_${layer})
  if(BUILD_SHARED_LIBS AND NOT target STREQUAL LUMETTA_SHARED_LIBRARY)
    set(target ${target}_interface)
  endif()
  install(TARGETS ${target} EXPORT LumettaTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  )
  list(TRANSFORM lumetta_public_headers_${layer} PREPEND ${layer}/include/lumetta/)
  install(FILES ${lumetta_public_headers_${layer}} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumetta)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/include/lumetta/LumettaVersion.h ${PROJECT_BINARY_DIR}/include/lumetta/LumettaExport.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/lumetta
)

install(EXPORT LumettaTargets NAMESPACE Lumetta:: DESTINATION ${LUMETTA_CMAKE_DIR})
# Static libraries pass on the engine's link to ICU; the shared one holds it.
if(BUILD_SHARED_LIBS)
  set(LUMETTA_STATIC FALSE)
  set(LUMETTA_PC_LIBS "-llumetta_control")
  set(LUMETTA_PC_CFLAGS "")
  set(LUMETTA_PC_REQUIRES "Qt6Widgets Qt6Gui Qt6Core")
else()
  set(LUMETTA_STATIC TRUE)
  set(LUMETTA_PC_LIBS "-llumetta_control -llumetta_platform -llumetta_markup")
  set(LUMETTA_PC_CFLAGS " -DLUMETTA_STATIC_DEFINE")
  set(LUMETTA_PC_REQUIRES "Qt6Widgets Qt6Gui Qt6Core icu-uc")
endif()
configure_package_config_file(cmake/LumettaConfig.cmake.in ${PROJECT_BINARY_DIR}/LumettaConfig.cmake
  INSTALL_DESTINATION ${LUMETTA_CMAKE_DIR}
)
# Until 1.0 a minor version may change the interface, so 0.3 accepts 0.3.x only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/LumettaConfigVersion.cmake
  COMPATIBILITY SameMinorVersion
)
install(FILES ${PROJECT_BINARY_DIR}/LumettaConfig.cmake ${PROJECT_BINARY_DIR}/LumettaConfigVersion.cmake
  DESTINATION ${LUMETTA_CMAKE_DIR}
)

if(LUMETTA_WITH_QT)
  # Found from where it lies, so the tree may be installed under any prefix.
  file(RELATIVE_PATH LUMETTA_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
  configure_file(cmake/lumetta.pc.in ${PROJECT_BINARY_DIR}/lumetta.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/lumetta.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endif()
